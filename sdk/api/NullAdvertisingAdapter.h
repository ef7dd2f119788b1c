/*
 * Advertising fallback for the provider side; its warnings carry this class.
 */
#pragma once
#include "sdk/api/IAdvertisingAdapter.h"
#include "sdk/api/NullAdvertising.h"

namespace vorsk {

class NullAdvertisingAdapter : public NullAdvertisingOf<NullAdvertisingAdapter, IAdvertisingAdapter> {};

}  // namespace vorsk
