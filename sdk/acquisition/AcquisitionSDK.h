#pragma once
// One attribution SDK binding, and the one this game ships: TenjinSDK.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "sdk/api/AdTypes.h"
#include "sdk/core/ClassRegistry.h"
#include "sdk/core/IDHolders.h"

namespace vorsk {

namespace OrvikSDK {

class AcquisitionSDK {
  public:
    virtual ~AcquisitionSDK() = default;

    std::string sdk_key;
    std::string iosBundle;
    std::string androidBundle;
    engine::Ref<InternalIDHolder> IDHolder;

    virtual void InitSDK() = 0;
    virtual void OptOutSDK() = 0;
    virtual void InitBundleID(const std::string& pIosBundle, const std::string& pAndroidBundle);
    virtual void TrackEvent(const std::string& event_name,
                            const std::optional<StringParameters>& parameters = std::nullopt) = 0;
    void SetIDHolder(InternalIDHolder* pIDHolder) { IDHolder = pIDHolder; }
};

using AcquisitionSDKRegistry = ClassRegistry<AcquisitionSDK>;

class TenjinSDK : public AcquisitionSDK {
  public:
    std::string apiKey;

    void InitSDK() override;
    void OptOutSDK() override;
    void TrackEvent(const std::string& event_name,
                    const std::optional<StringParameters>& parameters = std::nullopt) override;
};

// Forwards ad impressions from a mediation SDK to attribution; nothing to forward here.
class TenjinMopubIntegration {
  public:
    template <class Callback>
    static void ListenForImpressions(Callback&&) {}
};

}  // namespace OrvikSDK

}  // namespace vorsk
