/*
 * Bridges animation events to an rx stream: the constructor registers Raise as the handler,
 * OnEvent creates the subject behind the stream, and Stream finds or adds the relay on another
 * component's object.
 */
#include "game/world/AnimationEventRelay.h"

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"

namespace vorsk {

AnimationEventRelay::AnimationEventRelay() {
    AddAnimationEventHandler(kFunctionName,
                             [this](const engine::AnimationEvent& e) { Raise(e.stringParameter); });
}

void AnimationEventRelay::Raise(const std::string& text) {
    if (_subject) _subject->OnNext(text);
}

rx::Observable<std::string> AnimationEventRelay::OnEvent() {
    if (!_subject) _subject.emplace();
    return _subject->AsObservable();
}

rx::Observable<std::string> AnimationEventRelay::Stream(const engine::Ref<engine::Component>& component) {
    // Checked first, because GetOrAddComponent would otherwise add a relay to an object already
    // queued for destruction.
    if (!component || component->gameObject().destroyQueued()) return {};
    return component->gameObject().GetOrAddComponent<AnimationEventRelay>()->OnEvent();
}

namespace {
const auto kRelay = engine::RegisterComponent<AnimationEventRelay>(
    "AnimationEventRelay", [](auto& f) { f.Method("Raise", &AnimationEventRelay::Raise); });
}  // namespace

}  // namespace vorsk
