#pragma once
#include "sdk/api/IAdvertising.h"
#include "sdk/api/NullAdvertising.h"

class NullAdvertisingService : public NullAdvertisingOf<NullAdvertisingService, IAdvertising> {};
