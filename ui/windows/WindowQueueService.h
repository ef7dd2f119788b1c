/*
 * Declares the service that orders window requests within a layer. It reaches the rest of the
 * window system through injected signals and the delay service, and asks a windows model whether a
 * layer is busy. That model is set separately with SetWindowsModel, which has to happen before
 * busy layers can be recognized.
 */
#pragma once
// Per-layer queues of open requests and what a request does when its layer is busy.
#include <memory>
#include <utility>
#include <vector>

#include "ioc/Inject.h"
#include "ui/windows/IWindowDelayService.h"
#include "ui/windows/IWindowQueueService.h"
#include "ui/windows/IWindowsModel.h"
#include "ui/windows/WindowSignals.h"

namespace vorsk {

class WindowQueueService : public IWindowQueueService {
  public:
    ioc::Inject<IWindowDelayService> WindowDelayService{"WindowDelayService"};
    ioc::Inject<vorsk::OpenWindowSignal> OpenWindowSignal{"OpenWindowSignal"};
    ioc::Inject<vorsk::CloseWindowSignal> CloseWindowSignal{"CloseWindowSignal"};

    // The register of open windows (it holds this service, so it hands itself over).
    void SetWindowsModel(std::weak_ptr<IWindowsModel> model) { _windowsModel = std::move(model); }

    void AddOptionsToQueue(const OpenWindowRequestPtr& request, WindowLayers layer, bool addToEnd) override;
    void RemoveOptionsFromQueue(const OpenWindowRequestPtr& request, WindowLayers layer) override;
    OpenWindowRequestPtr GetWindowFromQueue(WindowLayers layer) override;
    std::optional<std::vector<OpenWindowRequestPtr>> GetWindowsFromQueue(WindowLayers layer) override;
    void CheckWindowQueue(WindowLayers layer, const OpenWindowRequestPtr& request) override;
    bool CheckQueueType(const OpenWindowRequestPtr& request, WindowLayers layer) override;
    bool IsWindowQueueUnique(WindowLayers layer, const OpenWindowRequestPtr& request) override;

    // Zero for a layer that has never queued anything.
    size_t QueueLength(WindowLayers layer) const;

  private:
    std::vector<OpenWindowRequestPtr>& List(WindowLayers layer);
    // Unlike List, this returns null for an unknown layer and adds no entry, so read-only queries
    // leave the queues unchanged.
    const std::vector<OpenWindowRequestPtr>* FindList(WindowLayers layer) const;
    // Weak because the model holds this service; a shared pointer back would keep both alive.
    std::weak_ptr<IWindowsModel> _windowsModel;
    // One entry per layer, in order of first use; the front of each inner list is the next request
    // to open.
    std::vector<std::pair<WindowLayers, std::vector<OpenWindowRequestPtr>>> _windowsQueue;
};

}  // namespace vorsk
