/*
 * Treats every term as untranslated, warning on each call and returning empty text.
 */
#pragma once
#include "kit/NullDebug.h"
#include "services/ILocalization.h"

namespace vorsk {

class NullLocalization : public ILocalization {
  public:
    bool TryGetTranslation(const std::string&, std::string& translation) override {
        Warn();
        // Cleared so that a string reused by the caller does not keep an earlier translation.
        translation.clear();
        return false;
    }
    std::string GetTranslation(const std::string&) override {
        Warn();
        return {};
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullLocalization>(); }
};

}  // namespace vorsk
