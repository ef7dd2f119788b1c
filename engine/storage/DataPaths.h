#pragma once
// The data folder and every file and folder kept in it, named in one place. Saves, the consent
// record and the events file are read by other programs and earlier builds, so names never change.
#include <string>

namespace engine {

class DataPaths {
  public:
    static constexpr const char* kSavesFolder = "Saves";
    static constexpr const char* kConsentFolder = ".OrvikSDK";
    static constexpr const char* kConsentFile = "user_consent.save";
    static constexpr const char* kEventsFile = "sdk_events.jsonl";
    static constexpr const char* kPreferencesFile = "prefs.json";
    static constexpr const char* kLogFile = "vorsk.log";
    static constexpr const char* kDamagedFolder = "Damaged";
    static constexpr const char* kResetFolder = "Reset";

    // The data folder: the command line's, else Storage::DefaultDataPath(). Setting it drops
    // trailing separators and makes the preference store read its file again on next use.
    static const std::string& Root();
    static void SetRoot(std::string folder);

    // Built once per data folder; a returned reference follows later changes of the root.
    static const std::string& SavesFolder();      // <data>/Saves
    static const std::string& ConsentFolder();    // <data>/.OrvikSDK/ (the record's name is appended)
    static const std::string& ConsentFile();      // <data>/.OrvikSDK/user_consent.save
    static const std::string& EventsFile();       // <data>/sdk_events.jsonl
    static const std::string& PreferencesFile();  // <data>/prefs.json
    static const std::string& LogFile();          // <data>/vorsk.log
    static const std::string& DamagedFolder();    // <data>/Damaged, where damaged files are set aside
    static const std::string& ResetFolder();      // <data>/Reset, where a progress reset moves the saves
};

}  // namespace engine
