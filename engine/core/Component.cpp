/*
 * Connects a component to its object and to the current engine. Names come from the object, while
 * enabling and routines are handed to the engine, which makes the callbacks.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::name() const {
    return _gameObject->name();
}
void Component::SetName(std::string name) {
    _gameObject->SetName(std::move(name));
}

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (_gameObject) Engine::Get().ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    // A queued Destroy makes this false at once, though the component itself exists until the
    // engine flushes its queue.
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && !_state.destroyQueued;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Get().StartRoutine(std::move(routine), this);
}
void Component::StopCoroutine(RoutineHandle handle) {
    Engine::Get().StopRoutine(handle);
}
void Component::StopAllCoroutines() {
    Engine::Get().StopRoutinesOf(this);
}

std::string Component::typeName() const {
    // typeid on the dereferenced object yields the derived type, not Component.
    return TypeNameOf(typeid(*this));
}

}  // namespace engine
