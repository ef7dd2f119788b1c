/*
 * Instantiates NullAnalyticsOf for IAnalyticsAdapter, passing itself as first argument.
 */
#pragma once
#include "sdk/IAnalyticsAdapter.h"
#include "sdk/NullAnalytics.h"

class NullAnalyticsAdapter : public NullAnalyticsOf<NullAnalyticsAdapter, IAnalyticsAdapter> {};
