#pragma once
#include "kit/NullDebug.h"
#include "ui/windows/IWindowService.h"

class NullWindowService : public IWindowService {
  public:
    void Initialize() override { NullDebug::LogWarning<NullWindowService>(); }
};
