#pragma once
// Base of every SDK module: a component on its own child object of the core.
#include <string>

#include "engine/core/Component.h"
#include "sdk/core/ClassRegistry.h"
#include "sdk/core/ModuleHost.h"

namespace vorsk {

namespace OrvikSDK {

class ModuleTemplate : public engine::Component {
  public:
    engine::Ref<ModuleHost> core;

    // The module's key in the consent record and in the core's optional modules.
    virtual std::string Identifier() const { return _identifier; }
    virtual void SetIdentifier(std::string value) { _identifier = std::move(value); }
    void SetBundleCore(ModuleHost* bundleCore);

  protected:
    std::string _identifier;
};

// A module that may only work with the user's consent.
class ModuleWithConsent : public ModuleTemplate {
  public:
    bool ConsentStatut() const { return _consentStatut; }
    void SetConsentStatut(bool value) { _consentStatut = value; }
    // Called by the consent feature each time the module's consent is decided.
    virtual void ConsentUpdate(bool status) = 0;

  protected:
    bool _consentStatut = false;
};

using ModuleRegistry = ClassRegistry<ModuleTemplate>;

}  // namespace OrvikSDK

}  // namespace vorsk
