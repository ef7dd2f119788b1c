#pragma once
// Requests that arrived while another window was opening.
#include <vector>

#include "ui/windows/WindowTypes.h"

namespace vorsk {

class IWindowDelayService {
  public:
    virtual ~IWindowDelayService() = default;
    virtual void CheckDelayedWindows() = 0;
    virtual void AddDelayedWindows(const std::vector<OpenWindowRequestPtr>& requests) = 0;
    virtual void RemoveDelayedWindows(const std::vector<OpenWindowRequestPtr>& requests) = 0;
};

}  // namespace vorsk
