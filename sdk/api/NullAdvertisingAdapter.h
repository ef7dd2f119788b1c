#pragma once
#include "sdk/api/IAdvertisingAdapter.h"
#include "sdk/api/NullAdvertising.h"

class NullAdvertisingAdapter : public NullAdvertisingOf<NullAdvertisingAdapter, IAdvertisingAdapter> {};
