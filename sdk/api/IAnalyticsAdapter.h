#pragma once
#include "sdk/api/IAnalyticsService.h"

class IAnalyticsAdapter : public IAnalyticsBase {};
