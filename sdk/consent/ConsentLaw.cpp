/*
 * Opens the GDPR popups, giving each the law's update callback and the shared consent map, and
 * registers both law classes by name during static initialisation. When ShowPopup returns null,
 * nothing is set up and no consent is reported.
 */
#include "sdk/consent/ConsentLaw.h"

#include "sdk/consent/ConsentPopups.h"

namespace vorsk {

namespace OrvikSDK {

void GDPRConsentLaw::DisplayConsentPopup(std::shared_ptr<ConsentsMap> consents) {
    if (auto* popup = ShowPopup<GDPRConsentPopup>(kConsentPopup))
        popup->Init(updateCallback, std::move(consents));
}

void GDPRConsentLaw::DisplayOptOutPopup(std::shared_ptr<ConsentsMap> consents) {
    if (auto* popup = ShowPopup<GDPROptOutPopup>(kOptOutPopup))
        popup->Init(updateCallback, std::move(consents));
}

namespace {
const int regCcpa =
    ConsentLawRegistry::Register<CCPAConsentLaw>(ClassOrder::CCPAConsentLaw, "OrvikSDK.CCPAConsentLaw");
const int regGdpr =
    ConsentLawRegistry::Register<GDPRConsentLaw>(ClassOrder::GDPRConsentLaw, "OrvikSDK.GDPRConsentLaw");
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk
