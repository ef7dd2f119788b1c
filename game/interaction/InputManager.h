#pragma once
// Classifies the first finger of a one-finger gesture into begin, hold and end events, drops
// touches over the user interface, and in a debug build watches for a three-finger hold.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class EventSystem;
}

namespace vorsk {

namespace Duskfield::Scripts::Managers {

class InputManager : public engine::Component {
  public:
    // A press held longer than this is no tap.
    static constexpr float kTapTime = 0.3f;
    static constexpr float kCheatHoldTime = 2.0f;

    // Scene data; the current event system when unset.
    engine::Ref<engine::EventSystem> _eventSystem;

    engine::Event<engine::Vector3> OnSingleTouchBegin;
    engine::Event<engine::Vector3> OnSingleTouchHold;
    engine::Event<engine::Vector3> OnSingleTouchEnded;
    engine::Event<float> OnPanZoom;  // for listeners; never raised here
    engine::Event<> OnCheatPanelCalled;

    void Update() override;

    // Whether the current pointer is over something a ray caster of the event system hits.
    bool IsPointerOverUI() const;

    float beginSingleTouchTime() const { return _beginSingleTouchTime; }
    int touchCount() const { return _touchCount; }
    // Counted in any build when set (tests); otherwise only in a debug build.
    bool forceCheatGesture = false;

  private:
    void ProcessSingleTouch();
    void ProcessCheatGesture();

    float _beginSingleTouchTime = 0;
    int _touchCount = 0;
    float _cheatPanelTimer = 0;
};

}  // namespace Duskfield::Scripts::Managers

using Duskfield::Scripts::Managers::InputManager;

}  // namespace vorsk
