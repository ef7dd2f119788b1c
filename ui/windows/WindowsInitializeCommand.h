#pragma once
// Boot command of the window package: reads the window list, subscribes the service, loads the
// templates and tells waiting window managers that the services are ready.
#include "ioc/Command.h"
#include "ioc/Inject.h"
#include "ui/windows/IWindowCacheModel.h"
#include "ui/windows/IWindowCacheService.h"
#include "ui/windows/IWindowService.h"
#include "ui/windows/WindowSignals.h"

namespace vorsk {

class WindowsInitializeCommand : public ioc::Command {
  public:
    ioc::Inject<IWindowCacheModel> WindowCacheModel{"WindowCacheModel"};
    ioc::Inject<IWindowService> WindowService{"WindowService"};
    ioc::Inject<IWindowCacheService> WindowCacheService{"WindowCacheService"};
    ioc::Inject<vorsk::WindowServiceInitializedSignal> WindowServiceInitializedSignal{
        "WindowServiceInitializedSignal"};

    void Execute() override;
};

}  // namespace vorsk
