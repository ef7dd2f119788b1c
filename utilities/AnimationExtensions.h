#pragma once
// Routines that wait for a sound to finish.
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Routine.h"

class AnimationExtensions {
public:
    // Waits at the end of each frame while the source plays a clip named clipName (the current
    // clip's name when empty), then calls audioComplete.
    static engine::Routine WhilePlaying(engine::Ref<engine::AudioSource> audio, std::function<void()> audioComplete,
                                        std::string clipName = {});
};
