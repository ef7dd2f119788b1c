/*
 * Walks a character to a spot, runs the spot's job there as a coroutine and gives the character up
 * again. MoveToAction subscribes to the walker's completion signal, OnCompleteMoveToAction turns
 * the arrival into ActionStart, and ActionExit stops the job and clears the manager. The walker
 * being listened to is kept in _waitingOn, and StopWaiting ends that subscription.
 */
#include "game/world/ActionPoint.h"

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/world/BaseWalker.h"
#include "game/world/CharacterContext.h"
#include "tween/Shortcuts.h"

namespace vorsk {

void ActionPoint::SetManager(CharacterContext* manager) {
    _manager = engine::Ref<CharacterContext>(manager);
}

void ActionPoint::MoveToAction(CharacterContext* manager) {
    SetManager(manager);
    vorsk::Walker* w = manager ? manager->Walker() : nullptr;
    if (!w) {
        engine::Log::Error("ActionPoint '" + name() + "': the character has no walker");
        return;
    }
    if (auto* agent = w->agent.get()) agent->SetEnabled(true);
    StopWaiting();
    // Subscribed before MoveTo, so a walk that completed at once would still be heard. StopWaiting
    // ran first so that no earlier walker stays subscribed.
    w->CharacterStateSignals().OnCompleteState.AddListener(this, &ActionPoint::OnCompleteMoveToAction);
    _waitingOn = engine::Ref<engine::Component>(w);
    w->MoveTo(transform().position());
}

void ActionPoint::OnCompleteMoveToAction() {
    CharacterContext* manager = Manager();
    if (!manager || !manager->alive()) return;
    // The walker's states share OnCompleteState, so the subscription must end here, or the end of
    // a later animation would start the job again.
    StopWaiting();
    if (vorsk::Walker* w = manager->Walker()) w->Idle();
    ActionStart(manager);
}

void ActionPoint::ActionStart(CharacterContext* manager) {
    SetManager(manager);
    Using = true;
    // A second start while the routine runs keeps that routine instead of running two side by
    // side.
    if (!IsProcessing()) _processing = StartCoroutine(Processing());
    OnActionStart.Dispatch(this);
}

void ActionPoint::ActionExit() {
    // A walk still on its way here goes on, but its end no longer concerns this point.
    StopWaiting();
    Using = false;
    SetManager(nullptr);
    if (_processing) {
        StopCoroutine(_processing);
        _processing = {};
    }
}

bool ActionPoint::IsProcessing() const {
    auto* engine = engine::Engine::Current();
    // The handle stays set after the routine ends by itself, so the engine is asked whether it
    // still runs.
    return _processing && engine && engine->IsRoutineRunning(_processing);
}

void ActionPoint::StopWaiting() {
    if (auto* w = dynamic_cast<vorsk::Walker*>(_waitingOn.get()))
        w->CharacterStateSignals().OnCompleteState.RemoveListener(this, &ActionPoint::OnCompleteMoveToAction);
    _waitingOn.reset();
}

void ActionPoint::OnDestroy() {
    StopWaiting();
}

void ActionPoint::ResetModelRotation() {
    CharacterContext* manager = Manager();
    vorsk::Walker* w = manager ? manager->Walker() : nullptr;
    if (w && w->animator)
        tween::LocalRotateQuaternion(w->animator->transform(), engine::math::Identity(), 0.5f);
}

namespace {
const auto kActionPoint = engine::RegisterComponent<ActionPoint>("ActionPoint", [](auto& f) {
    f.Field("gizmoColor", &ActionPoint::gizmoColor);
    f.Field("showGizmo", &ActionPoint::showGizmo);
});
}  // namespace

}  // namespace vorsk
