/*
 * Joins an animator to a set of particle effects by two routes: linked action states switch the
 * effects' objects, and animation events replay them. The state link is dropped on disable and
 * renewed on enable, while the event subscription made in Start lasts until OnDestroy.
 */
#include "game/world/CharacterSMBBehaviour.h"

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "game/world/AnimationEventRelay.h"

namespace vorsk {

void CharacterSMBBehaviour::Start() {
    if (!animator) return;
    SceneLinkedSMB<CharacterSMBBehaviour>::Initialise(*animator, this);
    // Dropping the previous subscription first keeps this component at one, so a single event
    // cannot trigger the effects twice.
    _events.Dispose();
    _events = AnimationEventRelay::Stream(animator).Subscribe([this](const std::string&) { PlayEffects(); });
}

void CharacterSMBBehaviour::OnEnable() {
    if (animator) SceneLinkedSMB<CharacterSMBBehaviour>::Initialise(*animator, this);
}

void CharacterSMBBehaviour::OnDisable() {
    if (animator) SceneLinkedSMB<CharacterSMBBehaviour>::RemoveBehaviour(*animator, this);
}

void CharacterSMBBehaviour::OnDestroy() {
    _events.Dispose();
}

void CharacterSMBBehaviour::PlayEffects() {
    for (auto& ps : ShowObjects)
        if (ps) ps->Play(true);
}

void CharacterSMBBehaviour::ShowEffects(bool visible) {
    for (auto& ps : ShowObjects)
        if (ps) ps->gameObject().SetActive(visible);
}

void CharacterActionSMB::OnSLStatePostEnter(engine::Animator&, const Info&, int) {
    // The state behaviour holds no effects itself; it passes the switch to whichever components
    // are linked at that moment.
    for (auto* b : Linked()) b->ShowEffects(true);
}

void CharacterActionSMB::OnSLStatePreExit(engine::Animator&, const Info&, int) {
    for (auto* b : Linked()) b->ShowEffects(false);
}

namespace {
const auto kBehaviour =
    engine::RegisterComponent<CharacterSMBBehaviour>("CharacterSMBBehaviour", [](auto& f) {
        f.Field("animator", &CharacterSMBBehaviour::animator);
        f.Field("ShowObjects", &CharacterSMBBehaviour::ShowObjects);
    });
const bool kActionSMB = engine::RegisterStateMachineBehaviour<CharacterActionSMB>("CharacterActionSMB");
}  // namespace

}  // namespace vorsk
