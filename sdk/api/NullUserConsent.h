/*
 * Consent fallback: Initialize just warns, and this class does not raise the acceptance event,
 * though subscribing to it works.
 */
#pragma once
#include "kit/NullDebug.h"
#include "sdk/api/IUserConsent.h"

namespace vorsk {

class NullUserConsent : public IUserConsent {
  public:
    void Initialize() override { NullDebug::LogWarning<NullUserConsent>(); }
    engine::Event<>& OnConsentLawAccepted() override { return _accepted; }

  private:
    engine::Event<> _accepted;
};

}  // namespace vorsk
