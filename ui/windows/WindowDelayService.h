#pragma once
// The global list of requests that arrived while another window was opening.
#include <vector>

#include "ioc/Inject.h"
#include "ui/windows/IWindowDelayService.h"
#include "ui/windows/WindowSignals.h"

namespace vorsk {

class WindowDelayService : public IWindowDelayService {
  public:
    ioc::Inject<vorsk::OpenWindowSignal> OpenWindowSignal{"OpenWindowSignal"};

    void CheckDelayedWindows() override;
    void AddDelayedWindows(const std::vector<OpenWindowRequestPtr>& requests) override;
    void RemoveDelayedWindows(const std::vector<OpenWindowRequestPtr>& requests) override;

    const std::vector<OpenWindowRequestPtr>& delayedWindows() const { return _delayedWindows; }

  private:
    std::vector<OpenWindowRequestPtr> _delayedWindows;
};

}  // namespace vorsk
