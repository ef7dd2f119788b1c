#pragma once
// The tracking-authorisation step. This platform has no permission prompt, so the answer is
// immediate: NOT_ENABLED with "no-idfa".
#include <cstdint>
#include <string>

#include "engine/assets/ConfigAsset.h"
#include "engine/core/Component.h"

namespace vorsk {

namespace OrvikSDK {

enum class AuthorizationStatus : int32_t {
    NOT_DETERMINED = 0,
    RESTRICTED = 1,
    DENIED = 2,
    AUTHORIZED = 3,
    NOT_ENABLED = 4,
};

class IIDFAInternal {
  public:
    virtual ~IIDFAInternal() = default;
    virtual void AuthorizationReceived(AuthorizationStatus status, const std::string& idfa) = 0;
};

class IDFATrackerFramework {
  public:
    static inline IIDFAInternal* handler = nullptr;
    static void SetDelegate(IIDFAInternal* h) { handler = h; }
    static std::string GetIDFA() { return "no-idfa"; }
    static void ShowIDFAPopup() {}
    static void RegisterAppForAdNetworkAttribution() {}
};

class IDFATrackerFeature : public engine::Component {
  public:
    IIDFAInternal* internal_handler = nullptr;
    bool trackingEnable = false;
    std::string idfa_open_playerpref_key = "FIRST_IDFA_POPUP_DISPLAY";
    std::string idfa_closed_playerpref_key = "IDFA_POPUP_CLOSED";
    std::string authorization_status_key = "AUTH_STATUS";

    void SetIDFAInternal(IIDFAInternal* handler);
    void EnableIDFATracking(bool enable = false);
    bool IsIDFAAvailable() const { return false; }
    std::string GetIDFA() const { return "no-idfa"; }
    bool IsATTRequired() const;
    void OnDestroy() override;
};

// The text of the operating system's tracking prompt where there is one; unused here.
class AppTransparencyHandler : public engine::ConfigAsset {
  public:
    std::string defaultPopupMessage = "Your data will be used to deliver you personalized and relevant ads";
};

}  // namespace OrvikSDK

}  // namespace vorsk
