/*
 * Acquisition fallback for the interface in the OrvikSDK namespace: a tracked event is dropped and
 * a warning is logged under this class.
 */
#pragma once
#include "kit/NullDebug.h"
#include "sdk/api/orviksdk/IAcquisition.h"

namespace vorsk {

namespace Core::Api::OrvikSDK::Acquisition {

class NullAcquisition : public IAcquisition {
  public:
    void TrackEvent(const std::string&, const std::optional<StringParameters>&) override {
        NullDebug::LogWarning<NullAcquisition>();
    }
};

}  // namespace Core::Api::OrvikSDK::Acquisition

}  // namespace vorsk
