/*
 * Lets code that needs a language service run without a real one: setters change nothing and
 * queries return at once with neutral results. Each operation passes through Warn, while
 * subscribing to the event does not.
 */
#pragma once
// Keeps listeners but never raises; every operation warns; empty lists and texts; the culture is
// the process's current one.
#include <locale>

#include "kit/NullDebug.h"
#include "services/ILanguageService.h"

namespace vorsk {

class NullLanguageService : public ILanguageService {
  public:
    // A real event object, so listeners can be added and removed as usual; the reference is valid
    // only while this service lives.
    engine::Event<std::string>& OnLanguageChanged() override { return _changed; }
    void SetLanguage(const std::string&) override { Warn(); }
    void SetLanguageByCode(const std::string&) override { Warn(); }
    // The comma operator runs Warn first and then yields the empty list as the returned value.
    std::vector<std::string> GetAllLanguages() override { return Warn(), std::vector<std::string>{}; }
    std::vector<std::string> GetAllLanguagesCode() override { return Warn(), std::vector<std::string>{}; }
    std::string GetCurrentLanguage() override { return Warn(), std::string{}; }
    std::string GetCurrentLanguageCode() override { return Warn(), std::string{}; }
    std::string GetCurrentLanguageRegion() override { return Warn(), std::string{}; }
    std::string GetCurrentLanguageRegionCode() override { return Warn(), std::string{}; }
    std::string GetCurrentLanguageCulture() override {
        Warn();
        // A default-constructed std::locale copies the global one, whose name is "C" until the
        // program sets another.
        return std::locale().name();
    }
    std::string GetCurrentOSLanguage() override { return Warn(), std::string{}; }

  private:
    static void Warn() { NullDebug::LogWarning<NullLanguageService>(); }
    engine::Event<std::string> _changed;
};

}  // namespace vorsk
