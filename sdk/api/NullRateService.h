/*
 * Rate service fallback: asking for the popup logs a warning and shows nothing.
 */
#pragma once
#include "kit/NullDebug.h"
#include "sdk/api/IRateService.h"

namespace vorsk {

class NullRateService : public IRateService {
  public:
    void ShowRatePopup() override { NullDebug::LogWarning<NullRateService>(); }
};

}  // namespace vorsk
