#pragma once
// Provider-side advertising: the same operations and events as IAdvertising.
#include "sdk/api/IAdvertising.h"

namespace vorsk {

class IAdvertisingAdapter : public IAdvertisingBase {};

}  // namespace vorsk
