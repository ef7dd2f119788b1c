/*
 * Ties four request signals, each matched by a method taking the same payload, to six injected
 * collaborators and three Handle signals that carry a window pointer. The boot command calls
 * Initialize after the cache model is initialised and before the window cache is updated. The
 * class itself keeps just two flags and a snapshot key; which window is open in which layer is
 * recorded in WindowsModel, and requests wait in the queue service.
 */
#pragma once
// The window front door: opens windows on OpenWindowSignal (through the delay list, the tutorial
// block, the blacklist, the cache and the layer's queue) and closes layers on CloseWindowSignal.
#include <vector>

#include "engine/core/Snapshot.h"
#include "ioc/Inject.h"
#include "ui/windows/IWindowCacheService.h"
#include "ui/windows/IWindowDelayService.h"
#include "ui/windows/IWindowManagerService.h"
#include "ui/windows/IWindowQueueService.h"
#include "ui/windows/IWindowService.h"
#include "ui/windows/IWindowsModel.h"
#include "ui/windows/IWindowsTutorialModel.h"
#include "ui/windows/WindowSignals.h"

namespace vorsk {

class WindowService : public IWindowService {
  public:
    // The signal members share their names with the signal types, so the types are written with
    // vorsk::. Unqualified, the name would mean the member from its declaration on and the class
    // would be ill-formed.
    ioc::Inject<vorsk::OpenWindowSignal> OpenWindowSignal{"OpenWindowSignal"};
    ioc::Inject<vorsk::OpenMultipleWindowsSignal> OpenMultipleWindowsSignal{"OpenMultipleWindowsSignal"};
    ioc::Inject<vorsk::CloseWindowSignal> CloseWindowSignal{"CloseWindowSignal"};
    ioc::Inject<vorsk::CloseMultipleWindowsSignal> CloseMultipleWindowsSignal{"CloseMultipleWindowsSignal"};
    ioc::Inject<vorsk::HandleOpenWindowBeforeInitSignal> HandleOpenWindowBeforeInitSignal{
        "HandleOpenWindowBeforeInitSignal"};
    ioc::Inject<vorsk::HandleOpenWindowSignal> HandleOpenWindowSignal{"HandleOpenWindowSignal"};
    ioc::Inject<vorsk::HandleCloseWindowSignal> HandleCloseWindowSignal{"HandleCloseWindowSignal"};
    ioc::Inject<IWindowQueueService> WindowQueueService{"WindowQueueService"};
    ioc::Inject<IWindowManagerService> WindowManagerService{"WindowManagerService"};
    ioc::Inject<IWindowCacheService> WindowCacheService{"WindowCacheService"};
    ioc::Inject<IWindowDelayService> WindowDelayService{"WindowDelayService"};
    ioc::Inject<IWindowsModel> WindowsModel{"WindowsModel"};
    ioc::Inject<IWindowsTutorialModel> WindowsTutorialModel{"WindowsTutorialModel"};

    ~WindowService() override;

    void Initialize() override;

    // Pass on the same shared_ptr and not a copy of the request: WindowsModel::IsWindowUnique
    // recognises a request by pointer, so a copy with equal fields counts as a different one.
    void OpenWindow(OpenWindowRequestPtr request);
    void OpenMultipleWindows(std::vector<OpenWindowRequestPtr> requests);
    void CloseWindow(WindowLayers layer);
    void CloseMultipleWindows(std::vector<WindowLayers> layers);

    bool isWindowOpening() const { return _isWindowOpening; }
    bool isBlackListEnabled() const { return _isBlackListEnabled; }

    // The "windows" key of the state snapshot: {LAYER: {window, queue, rect}} per manager layer.
    nlohmann::json SnapshotState();

  private:
    void InitializeWindow(IBaseWindow* window, const OpenWindowRequestPtr& request);
    void CloseAllWindows();
    void CloseSceneWindow(WindowLayers layer);

    bool _isWindowOpening = false;
    bool _isBlackListEnabled = false;
    engine::SnapshotKey _snapshot;
};

}  // namespace vorsk
