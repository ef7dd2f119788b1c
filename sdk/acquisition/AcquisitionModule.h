#pragma once
// The acquisition module: starts its attribution SDK once acquisition consent is granted,
// sends events only while consent holds and opts the SDK out when consent is withdrawn.
#include <memory>
#include <optional>
#include <string>

#include "sdk/acquisition/AcquisitionSDK.h"
#include "sdk/core/ModuleTemplate.h"

namespace vorsk {

namespace OrvikSDK {

class AcquisitionModule : public ModuleWithConsent {
  public:
    std::unique_ptr<AcquisitionSDK> acquisitionSDK;
    bool isInit = false;

    void Awake() override;
    void ConsentUpdate(bool status) override;
    void TrackEvent(const std::string& event_name,
                    const std::optional<StringParameters>& paramater = std::nullopt);

  private:
    void TryInitialize();
};

}  // namespace OrvikSDK

}  // namespace vorsk
