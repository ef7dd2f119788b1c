/*
 * User properties fallback: a set call logs a warning and the key and value are dropped.
 */
#pragma once
#include "kit/NullDebug.h"
#include "sdk/api/IUserProperties.h"

namespace vorsk {

class NullUserProperties : public IUserProperties {
  public:
    void SetUserProperties(const std::string&, const std::string&) override {
        NullDebug::LogWarning<NullUserProperties>();
    }
};

}  // namespace vorsk
