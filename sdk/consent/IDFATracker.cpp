/*
 * Answers a tracking-authorisation request before EnableIDFATracking returns, through the handler
 * that SetIDFAInternal installed earlier; without a handler the request gets no answer.
 */
#include "sdk/consent/IDFATracker.h"

#include "engine/assets/Registry.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

void IDFATrackerFeature::SetIDFAInternal(IIDFAInternal* handler) {
    internal_handler = handler;
    IDFATrackerFramework::handler = handler;
}

void IDFATrackerFeature::EnableIDFATracking(bool enable) {
    trackingEnable = enable;
    OrvLog::Log("Not iOS, going into callback", OrvLogLevel::DEBUG);
    if (internal_handler)
        internal_handler->AuthorizationReceived(AuthorizationStatus::NOT_ENABLED, "no-idfa");
}

bool IDFATrackerFeature::IsATTRequired() const {
    OrvLog::Log("[IDFA] not an iOS Device", OrvLogLevel::DEBUG);
    return false;
}

void IDFATrackerFeature::OnDestroy() {
    // The static pointer is shared, so it is cleared only while it still equals this component's
    // handler. A different handler installed later stays in place.
    if (IDFATrackerFramework::handler == internal_handler) IDFATrackerFramework::handler = nullptr;
}

namespace {
const auto regFeature = engine::RegisterComponent<IDFATrackerFeature>("OrvikSDK.IDFATrackerFeature");
const auto regHandler = engine::RegisterConfigAsset<AppTransparencyHandler>(
    "OrvikSDK.AppTransparencyHandler",
    [](auto& f) { f.Field("defaultPopupMessage", &AppTransparencyHandler::defaultPopupMessage); });
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk
