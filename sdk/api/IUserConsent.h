/*
 * Interface for starting the consent step and subscribing to its acceptance.
 */
#pragma once
#include "engine/core/Event.h"

namespace vorsk {

class IUserConsent {
  public:
    virtual ~IUserConsent() = default;
    virtual void Initialize() = 0;
    virtual engine::Event<>& OnConsentLawAccepted() = 0;
};

}  // namespace vorsk
