/*
 * Maps ids to tap receivers and passes a tap on to the one registered under its id. The map holds
 * plain pointers and owns nothing, so a receiver must be removed before it is destroyed, while
 * Id() still returns the registered value.
 */
#include "game/economy/InteractionManager.h"

#include <string>

#include "engine/core/Log.h"

namespace vorsk {

void InteractionManager::Register(IClickReceiver& receiver) {
    int id = receiver.Id();
    // emplace leaves an existing entry untouched and reports false.
    if (!_clickReceiversMap.emplace(id, &receiver).second)
        engine::Log::Error("An item with the same key has already been added. Key: " + std::to_string(id));
}

// An unknown id is ignored without a log entry.
void InteractionManager::Invoke(int id) {
    auto it = _clickReceiversMap.find(id);
    if (it != _clickReceiversMap.end() && it->second) it->second->Clicked();
}

void InteractionManager::Remove(IClickReceiver& receiver) {
    auto it = _clickReceiversMap.find(receiver.Id());
    // Only the receiver that holds the id takes it out.
    if (it != _clickReceiversMap.end() && it->second == &receiver) _clickReceiversMap.erase(it);
}

IClickReceiver* InteractionManager::Find(int id) const {
    auto it = _clickReceiversMap.find(id);
    return it == _clickReceiversMap.end() ? nullptr : it->second;
}

}  // namespace vorsk
