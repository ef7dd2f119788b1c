#pragma once
// The game's way into the SDK bundle: analytics tracking, acquisition tracking and the consent
// protocol. Created by the boot sequence; its post-construction step hands the consent protocol
// to the core, which starts consent processing.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "sdk/api/IAnalyticsAdapter.h"
#include "sdk/api/sdkbundle/IAcquisition.h"
#include "sdk/core/BundleTypes.h"

namespace vorsk {

namespace OrvikSDK {
class OrvikSDKCore;
}

class SDKBundleLiteService : public OrvikSDK::ConsentLawProtocol,
                             public ISDKInitialization,
                             public IAnalyticsAdapter,
                             public Core::Api::SDKBundle::IAcquisition {
  public:
    engine::Ref<OrvikSDK::OrvikSDKCore> _core;

    void PostConstruct() { Initialize(); }

    void ConsentLawAccepted() override {}
    void Initialize() override;

    void TrackEvent(const std::string& eventName,
                    const std::optional<ObjectParameters>& eventParameters = std::nullopt,
                    const std::optional<std::string>& specificNetwork = std::nullopt) override;
    void TrackLevelAchieved(int levelId) override;
    void TrackUnitUnlocked(int unitId) override;
    void TrackBonusDisplayed(const std::string& bonusId) override;
    void TrackBonusClicked(const std::string& bonusId) override;

    void AcquisitionTrackEvent(const std::string& eventName, const std::string& parameter,
                               const std::string& value) override;
    void AcquisitionTrackEvent(
        const std::string& eventName,
        const std::optional<StringParameters>& eventParameters = std::nullopt) override;
};

}  // namespace vorsk
