/*
 * Interface that exposes a Firebase identifier and an event for Firebase's initialisation.
 */
#pragma once
#include <string>

#include "engine/core/Event.h"

namespace vorsk {

class IUtilitiesCallback {
  public:
    virtual ~IUtilitiesCallback() = default;
    virtual std::string FirebaseID() const = 0;
    virtual engine::Event<>& OnFirebaseInitialized() = 0;
};

}  // namespace vorsk
