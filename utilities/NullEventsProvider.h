/*
 * Returns references to events this object owns, so subscribing works without a null check; the
 * references stay valid only as long as the object lives.
 */
#pragma once
// Keeps listeners but never raises; no warnings.
#include "utilities/ILumenEventsProvider.h"

namespace vorsk {

class NullEventsProvider : public ILumenEventsProvider {
  public:
    engine::Event<bool>& OnApplicationFocusEvent() override { return _focus; }
    engine::Event<bool>& OnApplicationPauseEvent() override { return _pause; }
    engine::Event<>& OnApplicationQuitEvent() override { return _quit; }

  private:
    engine::Event<bool> _focus;
    engine::Event<bool> _pause;
    engine::Event<> _quit;
};

}  // namespace vorsk
