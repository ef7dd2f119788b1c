/*
 * Gives the analytics provider a type distinct from the game-facing service.
 */
#pragma once
#include "sdk/api/IAnalyticsService.h"

namespace vorsk {

class IAnalyticsAdapter : public IAnalyticsBase {};

}  // namespace vorsk
