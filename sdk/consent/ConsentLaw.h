#pragma once
// A privacy law the bundle manages; the class for law name L is L + "ConsentLaw".
#include <memory>
#include <string>

#include "sdk/consent/ConsentData.h"
#include "sdk/core/ClassRegistry.h"

namespace vorsk {

namespace OrvikSDK {

class ConsentLaw {
  public:
    virtual ~ConsentLaw() = default;
    ConsentsUpdatedCallback updateCallback;
    void SetCallback(ConsentsUpdatedCallback callback) { updateCallback = std::move(callback); }

    virtual void GrantConsent() {}
    virtual void UpdateConsent() {}
    // `consents` is the record's own map: popups edit it in place.
    virtual void DisplayConsentPopup(std::shared_ptr<ConsentsMap> consents) = 0;
    virtual void DisplayOptOutPopup(std::shared_ptr<ConsentsMap> consents) = 0;
    // Whether DisplayOptOutPopup shows anything the player can choose in.
    virtual bool HasOptOutPopup() const { return false; }
};

class GDPRConsentLaw : public ConsentLaw {
  public:
    static constexpr const char* kConsentPopup = "UserConsent/GDPR/GDPRCanvas";
    static constexpr const char* kOptOutPopup = "UserConsent/GDPR/GDPROptOutCanvas";
    void DisplayConsentPopup(std::shared_ptr<ConsentsMap> consents) override;
    void DisplayOptOutPopup(std::shared_ptr<ConsentsMap> consents) override;
    bool HasOptOutPopup() const override { return true; }
};

class CCPAConsentLaw : public ConsentLaw {
  public:
    void DisplayConsentPopup(std::shared_ptr<ConsentsMap>) override {}
    void DisplayOptOutPopup(std::shared_ptr<ConsentsMap>) override {}
};

using ConsentLawRegistry = ClassRegistry<ConsentLaw>;

}  // namespace OrvikSDK

}  // namespace vorsk
