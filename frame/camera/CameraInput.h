#pragma once
// The scene's source of camera gestures: owns the input provider and updates it once per frame.
// The touch provider serves phones and the desktop alike (the left mouse button is touch 0
// there); the wheel is added as a pinch (axis x 3) when `useMouseWheel` is set.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "frame/camera/InputProvider.h"

namespace vorsk {

class CameraInput : public engine::Component {
  public:
    // Serialised. Without an event system set, the current one when started is used (an event
    // system later in the scene file is enabled by then).
    engine::Ref<engine::EventSystem> _eventSystem;
    bool useMouseWheel = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Null before the component has woken.
    InputProvider* Provider() const { return _inputProvider.get(); }
    // Replaces the provider (the mouse provider for a desktop build); handlers subscribed to the
    // old one are not moved.
    void SetProvider(std::unique_ptr<InputProvider> provider) { _inputProvider = std::move(provider); }

  private:
    std::unique_ptr<InputProvider> _inputProvider;
};

}  // namespace vorsk
