#pragma once
// The consent popups, built from the templates under "UserConsent/". They are shown over the
// game outside the window services and edit the consent record's module map in place.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "sdk/consent/ConsentData.h"
#include "sdk/core/BundleTypes.h"

namespace vorsk {

namespace OrvikSDK {

class ConsentLawPopup : public engine::Component {
  public:
    ConsentsUpdatedCallback callback;
    std::shared_ptr<ConsentsMap> moduleConsents;
    ConsentLawProtocol* protocol = nullptr;  // the system never sets it

    virtual void Init(ConsentsUpdatedCallback popupCallback, std::shared_ptr<ConsentsMap> consents);
    void ConcludeOptInContent();
    void ConcludeOptOutContent();

  protected:
    void Close();
    // Applies the template's scaling rule: a rectangle narrower than 1125 units gets the
    // reference resolution (1125, 1125 / width × 2000).
    static void AdaptScaling(engine::RectTransform* popupTransform, engine::CanvasScaler* canvasScaler,
                             engine::GameObject& popup);
};

class GDPRConsentPopup : public ConsentLawPopup {
  public:
    static constexpr const char* kOkImage = "UserConsent/GDPR/btn_gdpr_ok";
    static constexpr const char* kGreyImage = "UserConsent/GDPR/btn_gdpr_ok_grey";

    engine::Ref<engine::Slider> confirmSlider;
    engine::Ref<engine::Slider> consentSlider;
    engine::Ref<engine::Image> confirmSliderFill;
    engine::Ref<engine::Image> consentSliderFill;
    engine::Ref<engine::Text> warningText;
    engine::Ref<engine::Button> privatePolicyLink;
    engine::Ref<engine::Button> validateBtn;
    engine::Ref<engine::RectTransform> popupTransform;
    engine::Ref<engine::CanvasScaler> canvasScaler;

    void Start() override;
    // Bound in the template.
    void OnSliderClick(engine::Slider* slider);
    void OnValueChange(float value);
    void OpenPrivacyPolicy();
    void Validate();

    bool CanValidate() const;

  private:
    int _validateListener = 0;
};

class ConsentSliderController : public engine::Component {
  public:
    engine::Ref<engine::Slider> consentSlider;
    engine::Ref<engine::Text> moduleName;

    void SetModuleName(const std::string& name);
    void SetSliderValue(bool value);
    float GetSliderValue() const;
    // Bound in the template: a click flips the slider between 0 and 1.
    void OnSliderClick();
};

class GDPROptOutPopup : public ConsentLawPopup {
  public:
    static constexpr const char* kRow = "UserConsent/GDPR/ModuleConsentSlider";

    engine::Ref<engine::Button> validateBtn;
    engine::Ref<engine::RectTransform> popupTransform;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::Transform> sliderZone;
    std::map<std::string, engine::Ref<ConsentSliderController>> sliderList;

    void Start() override;
    void Validate();
};

class CCPAConsentPopup : public ConsentLawPopup {
  public:
    void ChangeCurrentConsent(bool enabled);
    void ValidateClick();
};

class OptoutPopup : public engine::Component {};

// Makes a popup from its template at the origin, kept across scene loads and in front of
// everything on its surface. Null (logged) when the template is missing or has no T.
template <class T>
T* ShowPopup(const std::string& templatePath);
engine::GameObject* InstantiatePopup(const std::string& templatePath);

template <class T>
T* ShowPopup(const std::string& templatePath) {
    engine::GameObject* go = InstantiatePopup(templatePath);
    if (!go) return nullptr;
    T* popup = go->GetComponentInChildren<T>(true);
    if (!popup) {
        engine::Log::Error(templatePath + " has no " + engine::TypeName<T>());
        engine::Engine::Get().Destroy(go);
    }
    return popup;
}

}  // namespace OrvikSDK

}  // namespace vorsk
