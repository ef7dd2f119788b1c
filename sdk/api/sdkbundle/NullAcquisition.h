/*
 * Acquisition fallback for the SDKBundle interface: both overloads drop the event and warn. Both
 * must be overridden, because leaving one out would keep the class abstract.
 */
#pragma once
#include "kit/NullDebug.h"
#include "sdk/api/sdkbundle/IAcquisition.h"

namespace vorsk {

namespace Core::Api::SDKBundle {

class NullAcquisition : public IAcquisition {
  public:
    void AcquisitionTrackEvent(const std::string&, const std::string&, const std::string&) override {
        Warn();
    }
    void AcquisitionTrackEvent(const std::string&, const std::optional<StringParameters>&) override {
        Warn();
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullAcquisition>(); }
};

}  // namespace Core::Api::SDKBundle

}  // namespace vorsk
