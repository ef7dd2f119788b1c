#include "game/world/SquadManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/ActionArea.h"
#include "game/world/CharacterContext.h"

namespace vorsk {

// Linked on awake for the areas that start with the squad, and again on start for characters
// set after the squad was created.
void SquadManager::LinkCharacters() {
    for (auto& c : characters)
        if (c) c->SetSquadGroup(this);
}
void SquadManager::Awake() {
    LinkCharacters();
}
void SquadManager::Start() {
    LinkCharacters();
}

void SquadManager::SetBaseArea(ActionArea* area) {
    _baseArea = engine::Ref<ActionArea>(area);
}
void SquadManager::SetCurrentArea(ActionArea* area) {
    _currentArea = engine::Ref<ActionArea>(area);
}

std::vector<CharacterContext*> SquadManager::Characters() const {
    std::vector<CharacterContext*> out;
    out.reserve(characters.size());
    for (auto& c : characters)
        if (c) out.push_back(c.get());
    return out;
}

void SquadManager::ReturnToHomeArea() {
    if (!_baseArea) {
        engine::Log::Warning("SquadManager '" + gameObject().name() + "' has no home area");
        return;
    }
    _baseArea->Enter(this);
}

void SquadManager::Apply(const std::function<void(CharacterContext*)>& action) {
    if (!action) return;
    for (auto& c : characters) action(c.get());
}

}  // namespace vorsk
