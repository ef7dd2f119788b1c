#pragma once
// Window managers by layer; the first manager of a layer wins.
#include <utility>
#include <vector>

#include "ioc/Inject.h"
#include "ui/windows/IWindowCacheService.h"
#include "ui/windows/IWindowManagerService.h"

namespace vorsk {

class WindowManagerService : public IWindowManagerService {
  public:
    ioc::Inject<IWindowCacheService> WindowCacheService{"WindowCacheService"};

    void RegisterWindowManager(IWindowManager* manager) override;
    void RemoveWindowManager(IWindowManager* manager) override;
    bool TryGetWindowManager(WindowLayers layer, IWindowManager*& manager) override;

    // Registered layers in registration order.
    std::vector<WindowLayers> Layers() const;

  private:
    std::vector<std::pair<WindowLayers, IWindowManager*>> _windowManagers;
};

}  // namespace vorsk
