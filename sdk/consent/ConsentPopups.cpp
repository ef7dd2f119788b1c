/*
 * Creates the consent popups from prefabs and turns the player's choices into consent flags. Init
 * hands a popup its callback and the consent map, and has to come before Start, where the opt-out
 * popup builds its rows from that map. The validating methods edit the flags in place where
 * needed, report through ConcludeOptInContent or ConcludeOptOutContent, and then close the popup.
 * The callback receives that same map together with OPTIN or OPTOUT.
 */
#include "sdk/consent/ConsentPopups.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SpriteAsset.h"
#include "sdk/consent/SDKSettings.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

// Returns null when the template is missing or can't be instantiated, so callers have to test the
// result.
engine::GameObject* InstantiatePopup(const std::string& templatePath) {
    auto prefab = engine::Resources::Load<engine::Prefab>(templatePath);
    if (!prefab) {
        OrvLog::Log("Consent popup template " + templatePath + " not found", OrvLogLevel::ERROR);
        return nullptr;
    }
    engine::GameObject* go =
        engine::Instantiate(*prefab, engine::Vector3(0, 0, 0), engine::Quaternion(1, 0, 0, 0));
    if (!go) return nullptr;
    // The popup outlives scene changes, so it stays until Close destroys it.
    engine::Engine::Get().DontDestroyOnLoad(go);
    go->transform().SetAsLastSibling();
    // Taps must reach the popup even before the game scene brings its own event system.
    if (!engine::EventSystem::current()) go->AddComponent<engine::EventSystem>();
    return go;
}

void ConsentLawPopup::Init(ConsentsUpdatedCallback popupCallback, std::shared_ptr<ConsentsMap> consents) {
    callback = std::move(popupCallback);
    moduleConsents = std::move(consents);
    // A null map is replaced by an empty one, so the Conclude methods still reach the callback
    // when there are no modules.
    if (!moduleConsents) moduleConsents = std::make_shared<ConsentsMap>();
}

void ConsentLawPopup::ConcludeOptInContent() {
    if (callback && moduleConsents) callback(*moduleConsents, ConsentData::Status::OPTIN);
}

void ConsentLawPopup::ConcludeOptOutContent() {
    if (callback && moduleConsents) callback(*moduleConsents, ConsentData::Status::OPTOUT);
}

void ConsentLawPopup::Close() {
    // Destroys the topmost object of the hierarchy, not just the object carrying this component,
    // so nothing of the popup's canvas stays behind.
    engine::Engine::Get().Destroy(&transform().root()->gameObject());
}

void ConsentLawPopup::AdaptScaling(engine::RectTransform* popupTransform, engine::CanvasScaler* canvasScaler,
                                   engine::GameObject& popup) {
    if (!popupTransform) return;
    const float width = popupTransform->rect().width;
    // Only widths between 0 and 1125 are adapted; excluding 0 also avoids a division by zero. A
    // width of 750 gives a reference resolution of 1125 by 1125 / 750 * 2000 = 3000.
    if (width < 1125 && width > 0) {
        if (canvasScaler) canvasScaler->referenceResolution = engine::Vector2(1125, 1125 / width * 2000);
        popup.SetActive(false);
        popup.SetActive(true);
    }
}

void GDPRConsentPopup::Start() {
    if (auto* button = validateBtn.get()) {
        // The listener keeps a Ref and tests it on each click instead of capturing `this`, so a
        // click does nothing once the Ref yields null.
        engine::Ref<GDPRConsentPopup> self(this);
        _validateListener = button->onClick.AddListener([self] {
            if (auto* p = self.get()) p->Validate();
        });
    }
    // Brings the fills, the warning and the button into line with the sliders' starting values,
    // before the player has moved anything. The argument is ignored.
    OnValueChange(0);
    AdaptScaling(popupTransform.get(), canvasScaler.get(), gameObject());
}

void GDPRConsentPopup::OnSliderClick(engine::Slider* slider) {
    if (!slider) return;
    // Flips between the two ends: exactly 1 goes to 0, and any other value, such as 0.4, goes to
    // 1.
    slider->SetValue(slider->value() == 1 ? 0.0f : 1.0f);
}

// Both sliders must stand at exactly 1; 0.99 counts as off. A slider that is not assigned counts
// as off too, which keeps the button disabled.
bool GDPRConsentPopup::CanValidate() const {
    auto on = [](const engine::Ref<engine::Slider>& s) { return s && s->value() == 1; };
    return on(confirmSlider) && on(consentSlider);
}

// Works from both sliders' current values rather than from the argument, so one handler can serve
// either slider.
void GDPRConsentPopup::OnValueChange(float) {
    auto fill = [](const engine::Ref<engine::Slider>& s, const engine::Ref<engine::Image>& image) {
        if (image) image->SetFillAmount(s && s->value() == 1 ? 1.0f : 0.0f);
    };
    fill(confirmSlider, confirmSliderFill);
    fill(consentSlider, consentSliderFill);
    const bool can = CanValidate();
    if (auto* text = warningText.get()) text->SetAlpha(can ? 0.0f : 1.0f);
    if (auto* button = validateBtn.get()) {
        const char* imagePath = can ? kOkImage : kGreyImage;
        auto* image = dynamic_cast<engine::Image*>(button->targetGraphic.get());
        // Used when the button has no target graphic or when that graphic is not an Image.
        if (!image) image = button->GetComponent<engine::Image>();
        // Without this image resource the button keeps its present sprite; whether it can be
        // pressed is still updated below.
        if (image && engine::Resources::Exists(imagePath)) {
            image->sprite = engine::LoadSprite(imagePath);
        }
        button->SetInteractable(can);
    }
}

void GDPRConsentPopup::OpenPrivacyPolicy() {
    const std::string url = SDKSettings::Get()->privacyPolicyUrl;
    // The address comes from the settings, so anything but http or https is logged and not handed
    // to the system.
    if (!SDKSettings::IsWebAddress(url)) {
        OrvLog::Log("Privacy policy address '" + url + "' is not an http or https address; not opened",
                    OrvLogLevel::WARNING);
        return;
    }
    engine::Engine::Get().application().OpenURL(url);
}

void GDPRConsentPopup::Validate() {
    // This popup offers no choice per module, so accepting grants all of them. The flags are set
    // before ConcludeOptInContent because the callback is given this very map.
    if (moduleConsents)
        for (auto& entry : *moduleConsents) entry.second = true;
    ConcludeOptInContent();
    if (protocol) protocol->ConsentLawAccepted();
    Close();
}

void ConsentSliderController::SetModuleName(const std::string& name) {
    if (auto* text = moduleName.get()) text->SetText(name);
}

void ConsentSliderController::SetSliderValue(bool value) {
    if (auto* slider = consentSlider.get()) slider->SetValue(value ? 1.0f : 0.0f);
}

// A row without a slider reads as 0, which the opt-out popup takes as consent refused.
float ConsentSliderController::GetSliderValue() const {
    auto* slider = consentSlider.get();
    return slider ? slider->value() : 0.0f;
}

void ConsentSliderController::OnSliderClick() {
    if (auto* slider = consentSlider.get()) slider->SetValue(slider->value() == 1 ? 0.0f : 1.0f);
}

void GDPROptOutPopup::Start() {
    auto row = engine::Resources::Load<engine::Prefab>(kRow);
    if (moduleConsents && row) {
        // Rows go under sliderZone, or directly under the popup when no zone is assigned.
        engine::Transform* zone = sliderZone.get() ? sliderZone.get() : &transform();
        for (const auto& [module, flag] : *moduleConsents) {
            engine::GameObject* go = engine::Instantiate(*row, zone);
            auto* controller = go ? go->GetComponentInChildren<ConsentSliderController>(true) : nullptr;
            // A module whose row has no controller is left out of sliderList, and Validate then
            // sets its flag to false.
            if (!controller) continue;
            go->SetName(module);
            controller->SetModuleName(module);
            controller->SetSliderValue(flag);
            // Validate finds the row again by module name, so this key must equal the key in the
            // consent map.
            sliderList[module] = controller;
        }
    } else if (!row) {
        OrvLog::Log(std::string("Consent row template ") + kRow + " not found", OrvLogLevel::ERROR);
    }
    AdaptScaling(popupTransform.get(), canvasScaler.get(), gameObject());
}

void GDPROptOutPopup::Validate() {
    if (moduleConsents)
        for (auto& [module, flag] : *moduleConsents) {
            auto it = sliderList.find(module);
            // A flag is true only if the module has a row whose slider stands at exactly 1. With a
            // at 1, b at 0 and c without a row, the result is a=true, b=false, c=false.
            flag = it != sliderList.end() && it->second && it->second->GetSliderValue() == 1;
        }
    // The status is OPTOUT even if the player left all sliders on; the choice per module is in the
    // flags.
    ConcludeOptOutContent();
    Close();
}

// Changes the shared map at once but calls no callback; ValidateClick does the reporting.
void CCPAConsentPopup::ChangeCurrentConsent(bool enabled) {
    if (moduleConsents)
        for (auto& entry : *moduleConsents) entry.second = enabled;
}

void CCPAConsentPopup::ValidateClick() {
    // Reports OPTIN whatever the flags are, so a refusal made through ChangeCurrentConsent shows
    // in the flags alone.
    ConcludeOptInContent();
    Close();
}

namespace {
const auto regPopup = engine::RegisterComponent<ConsentLawPopup>("OrvikSDK.ConsentLawPopup");
// Fields and methods are registered under string names separate from the C++ names. When renaming
// a member, keep its string for as long as popup assets refer to it.
const auto regGdpr =
    engine::RegisterComponent<GDPRConsentPopup, ConsentLawPopup>("OrvikSDK.GDPRConsentPopup", [](auto& f) {
        f.Field("confirmSlider", &GDPRConsentPopup::confirmSlider);
        f.Field("consentSlider", &GDPRConsentPopup::consentSlider);
        f.Field("confirmSliderFill", &GDPRConsentPopup::confirmSliderFill);
        f.Field("consentSliderFill", &GDPRConsentPopup::consentSliderFill);
        f.Field("warningText", &GDPRConsentPopup::warningText);
        f.Field("privatePolicyLink", &GDPRConsentPopup::privatePolicyLink);
        f.Field("validateBtn", &GDPRConsentPopup::validateBtn);
        f.Field("popupTransform", &GDPRConsentPopup::popupTransform);
        f.Field("canvasScaler", &GDPRConsentPopup::canvasScaler);
        f.Method("OnSliderClick", &GDPRConsentPopup::OnSliderClick);
        f.Method("OnValueChange", &GDPRConsentPopup::OnValueChange);
        f.Method("OpenPrivacyPolicy", &GDPRConsentPopup::OpenPrivacyPolicy);
        f.Method("Validate", &GDPRConsentPopup::Validate);
    });
const auto regRow =
    engine::RegisterComponent<ConsentSliderController>("OrvikSDK.ConsentSliderController", [](auto& f) {
        f.Field("consentSlider", &ConsentSliderController::consentSlider);
        f.Field("moduleName", &ConsentSliderController::moduleName);
        f.Method("OnSliderClick", &ConsentSliderController::OnSliderClick);
    });
const auto regOptOut =
    engine::RegisterComponent<GDPROptOutPopup, ConsentLawPopup>("OrvikSDK.GDPROptOutPopup", [](auto& f) {
        f.Field("validateBtn", &GDPROptOutPopup::validateBtn);
        f.Field("popupTransform", &GDPROptOutPopup::popupTransform);
        f.Field("canvasScaler", &GDPROptOutPopup::canvasScaler);
        f.Field("sliderZone", &GDPROptOutPopup::sliderZone);
        f.Method("Validate", &GDPROptOutPopup::Validate);
    });
const auto regCcpa = engine::RegisterComponent<CCPAConsentPopup, ConsentLawPopup>(
    "OrvikSDK.CCPAConsentPopup",
    [](auto& f) { f.Method("ValidateClick", &CCPAConsentPopup::ValidateClick); });
const auto regOptoutPopup = engine::RegisterComponent<OptoutPopup>("OrvikSDK.OptoutPopup");
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk
