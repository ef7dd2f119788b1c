#pragma once
#include "sdk/api/NullAnalytics.h"

class NullAnalyticsService : public NullAnalyticsOf<NullAnalyticsService, IAnalyticsService> {};
