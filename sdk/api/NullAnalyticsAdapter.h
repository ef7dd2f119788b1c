/*
 * Analytics fallback for the provider side; its warnings carry this class.
 */
#pragma once
#include "sdk/api/IAnalyticsAdapter.h"
#include "sdk/api/NullAnalytics.h"

namespace vorsk {

class NullAnalyticsAdapter : public NullAnalyticsOf<NullAnalyticsAdapter, IAnalyticsAdapter> {};

}  // namespace vorsk
