#pragma once
// The analytics module: its networks are created when analytics consent is granted; every
// tracked event goes to all of them, or to one named network.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsSDK.h"
#include "sdk/core/ModuleTemplate.h"

namespace vorsk {

namespace OrvikSDK {

class AnalyticsModule : public ModuleWithConsent {
  public:
    std::vector<std::unique_ptr<AnalyticsSDK>> networks;

    std::string Identifier() const override { return "Analytics"; }
    void SetIdentifier(std::string) override {}

    void ConsentUpdate(bool status) override;
    void Init();
    void TrackEvent(const std::string& eventName, const OptionalObjectParameters& eventParam = std::nullopt,
                    const std::optional<std::string>& specificNetwork = std::nullopt);
};

}  // namespace OrvikSDK

}  // namespace vorsk
