/*
 * Does no window set-up; Initialize only logs a warning.
 */
#pragma once
#include "kit/NullDebug.h"
#include "ui/windows/IWindowService.h"

namespace vorsk {

class NullWindowService : public IWindowService {
  public:
    void Initialize() override { NullDebug::LogWarning<NullWindowService>(); }
};

}  // namespace vorsk
