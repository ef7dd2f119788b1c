/*
 * Turns raw touches into gesture events on each Update. Update first refreshes a finger count that
 * holds the highest number seen since the screen was last empty; both gesture handlers decide by
 * that count, so it has to be settled before they run.
 */
#include "game/interaction/InputManager.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/interaction/PointerPosition.h"

namespace vorsk {

namespace Duskfield::Scripts::Managers {

void InputManager::Update() {
    const int fingers = engine::Input::touchCount();
    // A peak, not the current number: when one of two fingers lifts, the count stays 2 until both
    // are up, so the finger left over is not taken for a single touch.
    if (fingers > _touchCount) _touchCount = fingers;
    if (fingers == 0) _touchCount = 0;
    ProcessSingleTouch();
    if (forceCheatGesture || engine::Engine::Get().application().isDebugBuild()) ProcessCheatGesture();
}

bool InputManager::IsPointerOverUI() const {
    engine::EventSystem* es = _eventSystem ? _eventSystem.get() : engine::EventSystem::current();
    if (!es) return false;
    engine::Vector3 p = interaction::PointerPosition();
    return es->IsPointOverGameObject({p.x, p.y});
}

void InputManager::ProcessSingleTouch() {
    if (_touchCount != 1 || IsPointerOverUI()) return;
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector3 position{touch.position.x, touch.position.y, 0};
    const float now = static_cast<float>(engine::Time::time());
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            _beginSingleTouchTime = now;
            OnSingleTouchBegin.Invoke(position);
            break;
        case engine::TouchPhase::Moved:
            OnSingleTouchHold.Invoke(position);
            break;
        case engine::TouchPhase::Ended:
            // A press begun at 10.0 s and lifted at 10.2 s raises the end event; lifted at 10.5 s
            // it exceeds kTapTime and raises none.
            if (_beginSingleTouchTime > 0 && now - _beginSingleTouchTime > kTapTime) break;
            _beginSingleTouchTime = 0;
            OnSingleTouchEnded.Invoke(position);
            break;
        default:
            break;
    }
}

void InputManager::ProcessCheatGesture() {
    if (_touchCount != 3) {
        _cheatPanelTimer = 0;
        return;
    }
    _cheatPanelTimer += static_cast<float>(engine::Time::deltaTime());
    // Zeroed on firing, so fingers that stay down raise the event again only after another full
    // hold.
    if (_cheatPanelTimer > kCheatHoldTime) {
        _cheatPanelTimer = 0;
        OnCheatPanelCalled.Invoke();
    }
}

}  // namespace Duskfield::Scripts::Managers

}  // namespace vorsk
