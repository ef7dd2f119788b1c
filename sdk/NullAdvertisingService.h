/*
 * Instantiates NullAdvertisingOf for IAdvertising, passing itself as first argument.
 */
#pragma once
#include "sdk/IAdvertising.h"
#include "sdk/NullAdvertising.h"

class NullAdvertisingService : public NullAdvertisingOf<NullAdvertisingService, IAdvertising> {};
