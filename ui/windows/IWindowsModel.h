/*
 * Declares the record of opened and closed windows and the queries on it, by window class or by
 * layer. BaseWindowManager checks IsInitialized before it registers itself, and asks for its
 * layer's window when the back button is pressed.
 */
#pragma once
// Register of the open window of each layer.
#include <map>
#include <typeindex>
#include <vector>

#include "ui/windows/WindowTypes.h"

namespace vorsk {

class IWindowsModel {
  public:
    virtual ~IWindowsModel() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual std::vector<WindowLayers> GetWindowRegisterKeys() = 0;
    virtual bool IsWindowOpened(std::type_index windowClass) = 0;
    virtual std::map<std::type_index, bool> IsWindowOpened(
        const std::vector<std::type_index>& windowClasses) = 0;
    virtual bool TryGetOpenWindows(WindowLayers layer, IBaseWindow*& window) = 0;
    // BaseWindowManager takes null to mean that nothing is open on the layer, and then ignores the
    // back button.
    virtual IBaseWindow* GetOpenWindows(WindowLayers layer) = 0;
    virtual std::map<WindowLayers, IBaseWindow*> GetOpenWindows(const std::vector<WindowLayers>& layers) = 0;
    virtual int GetOpenWindowsCount(WindowLayers layer) = 0;
    virtual std::map<WindowLayers, int> GetOpenWindowsCount(const std::vector<WindowLayers>& layers) = 0;
    virtual bool IsWindowUnique(WindowLayers layer, const OpenWindowRequestPtr& request) = 0;
    virtual void RegisterWindowOpen(IBaseWindow* window, WindowLayers layer) = 0;
    virtual void RegisterWindowClosed(IBaseWindow* window, WindowLayers layer) = 0;
};

}  // namespace vorsk
