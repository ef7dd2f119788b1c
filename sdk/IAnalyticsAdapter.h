/*
 * Gives IAnalyticsBase a distinct derived type, adding no members.
 */
#pragma once
#include "sdk/IAnalyticsService.h"

class IAnalyticsAdapter : public IAnalyticsBase {};
