/*
 * Creates a touch provider on waking unless one was set before, gives it an event system, and then
 * drives it every frame.
 */
#include "frame/camera/CameraInput.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace vorsk {

void CameraInput::Awake() {
    if (!_eventSystem) _eventSystem = engine::EventSystem::current();
    if (!_inputProvider) _inputProvider = std::make_unique<MobileInputProvider>(_eventSystem.get());
}

void CameraInput::Start() {
    if (_eventSystem) return;
    _eventSystem = engine::EventSystem::current();
    // Passes on an event system that did not exist yet in Awake, without replacing one the
    // provider already has.
    if (_inputProvider && !_inputProvider->EventSystem()) _inputProvider->SetEventSystem(_eventSystem.get());
}

void CameraInput::Update() {
    if (!_inputProvider) return;
    _inputProvider->Update();
    // The mouse provider reads the wheel in its own Update, so adding it here would count each
    // notch twice.
    if (useMouseWheel && !dynamic_cast<EditorInputProvider*>(_inputProvider.get()))
        EditorInputProvider::WheelZoom(*_inputProvider, engine::Input::mouseScrollDelta().y);
}

}  // namespace vorsk
