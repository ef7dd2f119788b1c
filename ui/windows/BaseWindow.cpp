/*
 * Ties the close button to Hide, which raises the start-hide event with the window's layer and
 * leaves the object active. The listener is added on enable and removed by Hide, so the window
 * must be enabled again before its button can close it once more.
 */
#include "ui/windows/BaseWindow.h"

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"

namespace vorsk {

BaseWindow::BaseWindow() = default;

BaseWindow::~BaseWindow() {
    RemoveCloseListener();
}

engine::RectTransform* BaseWindow::WindowRect() {
    if (!_windowRect) _windowRect = dynamic_cast<engine::RectTransform*>(&transform());
    return _windowRect.get();
}

void BaseWindow::EnableWindow() {
    gameObject().SetActive(true);
}

void BaseWindow::DisableWindow() {
    gameObject().SetActive(false);
    _isWindowInitialized = false;
}

void BaseWindow::OnEnable() {
    AddCloseListener();
}

void BaseWindow::Hide() {
    // DisableWindow clears this flag, so hiding a window that is already closed raises no event.
    if (!_isWindowInitialized) return;
    RemoveCloseListener();
    if (_startHideEvent) _startHideEvent->Invoke(WindowLayer());
}

void BaseWindow::AddCloseListener() {
    engine::Button* button = CloseButton.get();
    if (!button) return;
    if (_closeListenerId != 0 && _listenedButton.get() == button) return;
    RemoveCloseListener();
    _listenedButton = button;
    _closeListenerId = button->onClick.AddListener([this] { Hide(); });
}

void BaseWindow::RemoveCloseListener() {
    if (_closeListenerId == 0) return;
    // Uses the remembered button, because the public CloseButton may have been pointed at another
    // one since the listener was added.
    if (engine::Button* button = _listenedButton.get()) button->onClick.RemoveListener(_closeListenerId);
    _closeListenerId = 0;
    _listenedButton.reset();
}

namespace {
const auto regBaseWindow =
    engine::RegisterComponent<BaseWindow>("OrvikCore.WindowsManager.BaseWindow", [](auto& f) {
        f.Field("CloseButton", &BaseWindow::CloseButton);
        f.Field("IsClosable", &BaseWindow::_isClosable);
    });
}  // namespace

}  // namespace vorsk
