/*
 * Instantiates NullAnalyticsOf for IAnalyticsService, passing itself as first argument.
 */
#pragma once
#include "sdk/NullAnalytics.h"

class NullAnalyticsService : public NullAnalyticsOf<NullAnalyticsService, IAnalyticsService> {};
