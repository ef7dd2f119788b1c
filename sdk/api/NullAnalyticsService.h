/*
 * Analytics fallback for the game-facing side; its warnings carry this class.
 */
#pragma once
#include "sdk/api/NullAnalytics.h"

namespace vorsk {

class NullAnalyticsService : public NullAnalyticsOf<NullAnalyticsService, IAnalyticsService> {};

}  // namespace vorsk
