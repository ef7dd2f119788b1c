#pragma once
#include "sdk/api/IAnalyticsAdapter.h"
#include "sdk/api/NullAnalytics.h"

class NullAnalyticsAdapter : public NullAnalyticsOf<NullAnalyticsAdapter, IAnalyticsAdapter> {};
