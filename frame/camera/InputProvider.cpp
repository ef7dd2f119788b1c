/*
 * Turns raw touches or mouse state into begin, hold, end and pinch gestures. Update first settles
 * how many fingers the gesture has, then runs the single-touch and the pinch step of the concrete
 * provider. The touch provider uses that count to keep the two kinds of gesture apart.
 */
#include "frame/camera/InputProvider.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace vorsk {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

void InputProvider::Update() {
    int touches = Input::touchCount();
    // Holds the highest count until every finger is up. When a pinch loses one finger the count
    // stays 2 while one touch remains, so neither step runs and the leftover finger does not start
    // a drag.
    if (touches > _touchCount) _touchCount = touches;
    if (touches == 0) _touchCount = 0;
    SingleTouchProcessing();
    PanZoomProcessing();
}

bool InputProvider::IsOverUI(Vector2 screen) const {
    engine::EventSystem* es = _eventSystem.get();
    return es && es->IsPointOverGameObject(screen);
}

void MobileInputProvider::SingleTouchProcessing() {
    if (_touchCount != 1 || Input::touchCount() != _touchCount) return;
    engine::Touch touch = Input::GetTouch(0);
    // Tested for every phase, so a finger that moves onto the interface stops producing events
    // while it is there.
    if (IsOverUI(touch.position)) return;
    switch (touch.phase) {
        case TouchPhase::Began:
            _beginSingleTouchTime = engine::Time::time();
            OnSingleTouchBegin(touch.position);
            break;
        case TouchPhase::Moved:
            OnSingleTouchHold(touch.position);
            break;
        case TouchPhase::Ended:
            // A touch held longer than kLongPress ends silently, so it is not taken for a tap. The
            // next begin overwrites the stored time.
            if (_beginSingleTouchTime > 0 && engine::Time::time() - _beginSingleTouchTime > kLongPress) break;
            _beginSingleTouchTime = 0;
            OnSingleTouchEnded(touch.position);
            break;
        default:
            break;
    }
}

void MobileInputProvider::PanZoomProcessing() {
    if (_touchCount != 2 || Input::touchCount() != 2) return;
    engine::Touch a = Input::GetTouch(0);
    engine::Touch b = Input::GetTouch(1);
    // Both fingers must have moved in this frame; a pinch with one finger resting gives no zoom.
    if (a.phase != TouchPhase::Moved || b.phase != TouchPhase::Moved) return;
    // Taking off each finger's delta gives the gap one frame earlier. A gap growing from 200 to
    // 240 yields 40 * 0.05 = 2; closing fingers give a negative value.
    float previous = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    float current = glm::length(a.position - b.position);
    OnPanZoom((current - previous) * 0.05f);
}

void EditorInputProvider::SingleTouchProcessing() {
    Vector2 mouse(Input::mousePosition());
    if (Input::GetMouseButtonDown(0)) {
        _beginSingleTouchTime = engine::Time::time();
        OnSingleTouchBegin(mouse);
    } else if (Input::GetMouseButton(0)) {
        // Runs in every frame the button is down, even with the mouse still, while the touch
        // provider reports a hold on movement alone.
        OnSingleTouchHold(mouse);
    } else if (Input::GetMouseButtonUp(0)) {
        if (_beginSingleTouchTime > 0 && engine::Time::time() - _beginSingleTouchTime > kLongPress) return;
        _beginSingleTouchTime = 0;
        OnSingleTouchEnded(mouse);
    }
}

void EditorInputProvider::PanZoomProcessing() {
    WheelZoom(*this, Input::mouseScrollDelta().y);
}

// Static and given its target, so that CameraInput can feed the wheel into a touch provider as
// well. Tiny axis values are dropped, so a resting wheel raises no event.
void EditorInputProvider::WheelZoom(InputProvider& provider, float axis) {
    if (std::fabs(axis) > 0.001f) provider.OnPanZoom(axis * kWheelFactor);
}

}  // namespace vorsk
