#pragma once
// The game's language.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace vorsk {

class ILanguageService {
  public:
    virtual ~ILanguageService() = default;
    virtual engine::Event<std::string>& OnLanguageChanged() = 0;  // the language name
    virtual void SetLanguage(const std::string& language) = 0;
    virtual void SetLanguageByCode(const std::string& code) = 0;
    virtual std::vector<std::string> GetAllLanguages() = 0;
    virtual std::vector<std::string> GetAllLanguagesCode() = 0;
    virtual std::string GetCurrentLanguage() = 0;
    virtual std::string GetCurrentLanguageCode() = 0;
    virtual std::string GetCurrentLanguageRegion() = 0;
    virtual std::string GetCurrentLanguageRegionCode() = 0;
    // The culture name ("en-US" style, or the C++ locale name when that is all there is).
    virtual std::string GetCurrentLanguageCulture() = 0;
    virtual std::string GetCurrentOSLanguage() = 0;
};

}  // namespace vorsk
