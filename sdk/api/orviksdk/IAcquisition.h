/*
 * Interface for tracking acquisition events with optional text-only parameters. Its namespace
 * separates it from the SDKBundle interface of the same name.
 */
#pragma once
#include <optional>
#include <string>

#include "sdk/api/AdTypes.h"

namespace vorsk {

namespace Core::Api::OrvikSDK::Acquisition {

class IAcquisition {
  public:
    virtual ~IAcquisition() = default;
    virtual void TrackEvent(const std::string& eventName,
                            const std::optional<StringParameters>& parameters = std::nullopt) = 0;
};

}  // namespace Core::Api::OrvikSDK::Acquisition

}  // namespace vorsk
