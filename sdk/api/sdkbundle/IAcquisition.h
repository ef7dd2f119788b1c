/*
 * Interface for tracking acquisition events, either with one parameter and its value or with an
 * optional map. A call with just the name resolves to the map overload, whose second argument has
 * a default.
 */
#pragma once
#include <optional>
#include <string>

#include "sdk/api/AdTypes.h"

namespace vorsk {

namespace Core::Api::SDKBundle {

class IAcquisition {
  public:
    virtual ~IAcquisition() = default;
    virtual void AcquisitionTrackEvent(const std::string& eventName, const std::string& parameter,
                                       const std::string& value) = 0;
    virtual void AcquisitionTrackEvent(
        const std::string& eventName,
        const std::optional<StringParameters>& eventParameters = std::nullopt) = 0;
};

}  // namespace Core::Api::SDKBundle

}  // namespace vorsk
