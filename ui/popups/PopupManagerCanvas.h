#pragma once
// The game scene's window manager; the Popup layer unless the scene says otherwise.
#include "ui/windows/BaseWindowManager.h"

namespace vorsk {

class PopupManagerCanvas : public BaseWindowManager {
  public:
    WindowLayers _windowLayer = WindowLayers::Popup;
    WindowLayers WindowLayer() const override { return _windowLayer; }
};

}  // namespace vorsk
