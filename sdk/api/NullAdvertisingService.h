/*
 * Advertising fallback for the game-facing side; its warnings carry this class.
 */
#pragma once
#include "sdk/api/IAdvertising.h"
#include "sdk/api/NullAdvertising.h"

namespace vorsk {

class NullAdvertisingService : public NullAdvertisingOf<NullAdvertisingService, IAdvertising> {};

}  // namespace vorsk
