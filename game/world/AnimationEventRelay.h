#pragma once
// Receives the animation events of the clips played by the animator on its object (handler
// "Raise", the event's text argument) and pushes their texts into a stream.
#include <optional>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "rx/Observable.h"

namespace vorsk {

class AnimationEventRelay : public engine::Component, public engine::AnimationEventReceiver {
  public:
    static constexpr const char* kFunctionName = "Raise";

    AnimationEventRelay();

    // The target clips' events call. Texts raised before anyone asked for the stream are dropped.
    void Raise(const std::string& text);
    // Created on the first request.
    rx::Observable<std::string> OnEvent();

    // The stream of the relay on `component`'s object (added when missing); empty when the
    // component or its object is gone.
    static rx::Observable<std::string> Stream(const engine::Ref<engine::Component>& component);

  private:
    std::optional<rx::Subject<std::string>> _subject;
};

}  // namespace vorsk
