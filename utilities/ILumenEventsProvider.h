#pragma once
// Application focus, pause and quit notifications for objects that are not components.
#include "engine/core/Event.h"

namespace vorsk {

class ILumenEventsProvider {
  public:
    virtual ~ILumenEventsProvider() = default;
    // hasFocus: true when the application gained input focus, false when it lost it.
    virtual engine::Event<bool>& OnApplicationFocusEvent() = 0;
    // pauseStatus: true when paused, false when resumed.
    virtual engine::Event<bool>& OnApplicationPauseEvent() = 0;
    virtual engine::Event<>& OnApplicationQuitEvent() = 0;
};

}  // namespace vorsk
