/*
 * Instantiates NullAdvertisingOf for IAdvertisingAdapter, passing itself as first argument.
 */
#pragma once
#include "sdk/IAdvertisingAdapter.h"
#include "sdk/NullAdvertising.h"

class NullAdvertisingAdapter : public NullAdvertisingOf<NullAdvertisingAdapter, IAdvertisingAdapter> {};
