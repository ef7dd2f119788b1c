#pragma once
// Routines that wait for an animation or a sound to finish.
#include <functional>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Routine.h"

namespace vorsk {

class AnimationExtensions {
  public:
    // Waits at the end of each frame until the animation no longer plays clipName (or anything,
    // when empty), then calls animationComplete once.
    static engine::Routine WhilePlaying(engine::Ref<engine::Animation> animation,
                                        std::function<void()> animationComplete, std::string clipName = {});
    // Waits at the end of each frame while the source plays a clip named clipName (the current
    // clip's name when empty), then calls audioComplete.
    static engine::Routine WhilePlaying(engine::Ref<engine::AudioSource> audio,
                                        std::function<void()> audioComplete, std::string clipName = {});
};

}  // namespace vorsk
