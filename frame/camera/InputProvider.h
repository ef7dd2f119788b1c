#pragma once
// Turns the frame's touches (or the mouse) into the camera's gestures: one finger begin / hold /
// end at a screen point, and a pinch amount.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace vorsk {

class InputProvider {
  public:
    explicit InputProvider(engine::EventSystem* eventSystem) : _eventSystem(eventSystem) {}
    virtual ~InputProvider() = default;

    engine::Event<engine::Vector2> OnSingleTouchBegin;
    engine::Event<engine::Vector2> OnSingleTouchHold;
    engine::Event<engine::Vector2> OnSingleTouchEnded;
    engine::Event<float> OnPanZoom;

    // Once per frame.
    virtual void Update();
    int TouchCount() const { return _touchCount; }
    engine::EventSystem* EventSystem() const { return _eventSystem.get(); }
    void SetEventSystem(engine::EventSystem* eventSystem) { _eventSystem = eventSystem; }

    // A press held longer than this does not count as ending a pan.
    static constexpr double kLongPress = 0.3;

  protected:
    virtual void SingleTouchProcessing() = 0;
    virtual void PanZoomProcessing() = 0;
    // Whether a ray caster of the event system hits something at the point; false without one.
    bool IsOverUI(engine::Vector2 screen) const;

    engine::Ref<engine::EventSystem> _eventSystem;
    int _touchCount = 0;
    double _beginSingleTouchTime = 0;
};

class MobileInputProvider : public InputProvider {
  public:
    using InputProvider::InputProvider;

  protected:
    void SingleTouchProcessing() override;
    void PanZoomProcessing() override;
};

class EditorInputProvider : public InputProvider {
  public:
    using InputProvider::InputProvider;

    static constexpr float kWheelFactor = 3.0f;
    // The wheel rule: an axis above 0.001 in magnitude raises a pinch of axis x 3.
    static void WheelZoom(InputProvider& provider, float axis);

  protected:
    void SingleTouchProcessing() override;
    void PanZoomProcessing() override;
};

}  // namespace vorsk
