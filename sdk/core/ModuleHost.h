#pragma once
// What a module sees of the core that made it. The core derives from it, so modules build on
// core/ without naming the core, which names every module.
#include "engine/core/Component.h"
#include "sdk/core/IDHolders.h"

namespace vorsk {

namespace OrvikSDK {

class ModuleHost : public engine::Component {
  public:
    // Serialised on the core.
    engine::Ref<InternalIDHolder> iDHolder;
};

}  // namespace OrvikSDK

}  // namespace vorsk
