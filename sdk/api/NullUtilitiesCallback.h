/*
 * Fallback with an empty Firebase identifier and an event that this class does not raise; neither
 * accessor logs.
 */
#pragma once
#include "sdk/api/IUtilitiesCallback.h"

namespace vorsk {

class NullUtilitiesCallback : public IUtilitiesCallback {
  public:
    std::string FirebaseID() const override { return {}; }
    engine::Event<>& OnFirebaseInitialized() override { return _initialized; }

  private:
    engine::Event<> _initialized;
};

}  // namespace vorsk
