#pragma once
// Register of the open window of each layer; layers stay in the order first registered.
#include <memory>
#include <utility>
#include <vector>

#include "ioc/Inject.h"
#include "ui/windows/IBaseWindow.h"
#include "ui/windows/IWindowQueueService.h"
#include "ui/windows/IWindowsModel.h"

namespace vorsk {

class WindowsModel : public IWindowsModel, public std::enable_shared_from_this<WindowsModel> {
  public:
    ioc::Inject<IWindowQueueService> WindowQueueService{"WindowQueueService"};

    // The queue service asks this model whether a layer is busy; it is handed the model here
    // because the two depend on each other.
    void PostConstruct();

    bool IsInitialized() const override { return _isInitialized; }
    void Initialize() override { _isInitialized = true; }
    std::vector<WindowLayers> GetWindowRegisterKeys() override;
    bool IsWindowOpened(std::type_index windowClass) override;
    std::map<std::type_index, bool> IsWindowOpened(
        const std::vector<std::type_index>& windowClasses) override;
    bool TryGetOpenWindows(WindowLayers layer, IBaseWindow*& window) override;
    IBaseWindow* GetOpenWindows(WindowLayers layer) override;
    std::map<WindowLayers, IBaseWindow*> GetOpenWindows(const std::vector<WindowLayers>& layers) override;
    int GetOpenWindowsCount(WindowLayers layer) override;
    std::map<WindowLayers, int> GetOpenWindowsCount(const std::vector<WindowLayers>& layers) override;
    bool IsWindowUnique(WindowLayers layer, const OpenWindowRequestPtr& request) override;
    void RegisterWindowOpen(IBaseWindow* window, WindowLayers layer) override;
    void RegisterWindowClosed(IBaseWindow* window, WindowLayers layer) override;

  private:
    WindowRef& Entry(WindowLayers layer);
    bool _isInitialized = false;
    std::vector<std::pair<WindowLayers, WindowRef>> _openWindowsRegister;
};

}  // namespace vorsk
