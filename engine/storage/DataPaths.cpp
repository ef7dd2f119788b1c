/*
 * Derives every storage path from one root folder and hands out references to the results. All
 * getters read the same Layout, which is built from the default folder on first use and replaced
 * as a whole by SetRoot, so the paths always belong to the same root. SetRoot also tells the
 * preference store about the change.
 */
#include "engine/storage/DataPaths.h"

#include "engine/storage/Storage.h"

namespace engine {

// Defined in PlayerPrefs.cpp: the store forgets its contents when the folder changes.
void PlayerPrefsDataPathChanged();

namespace {

// The root and all paths derived from it, kept together so that they change in one step.
struct Layout {
    std::string root;
    std::string saves;
    std::string consentFolder;
    std::string consentFile;
    std::string events;
    std::string preferences;
    std::string log;
    std::string damaged;
    std::string reset;
};

Layout Build(std::string root) {
    Layout l;
    l.saves = Storage::Combine(root, DataPaths::kSavesFolder);
    // The trailing slash is part of the value, because the file name is appended directly to it
    // here.
    l.consentFolder = Storage::Combine(root, DataPaths::kConsentFolder) + "/";
    l.consentFile = l.consentFolder + DataPaths::kConsentFile;
    l.events = Storage::Combine(root, DataPaths::kEventsFile);
    l.preferences = Storage::Combine(root, DataPaths::kPreferencesFile);
    l.log = Storage::Combine(root, DataPaths::kLogFile);
    l.damaged = Storage::Combine(root, DataPaths::kDamagedFolder);
    l.reset = Storage::Combine(root, DataPaths::kResetFolder);
    // Moved last, since every line above still reads root.
    l.root = std::move(root);
    return l;
}

// Built on the first call rather than at program start, so it does not depend on the
// initialisation order of other files.
Layout& Current() {
    static Layout layout = Build(Storage::DefaultDataPath());
    return layout;
}

}  // namespace

const std::string& DataPaths::Root() {
    return Current().root;
}

// Trailing slashes are dropped so that two spellings of a folder compare equal, as "/tmp/data//"
// becomes "/tmp/data". A lone "/" is kept.
void DataPaths::SetRoot(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // Setting the same folder again must not make the preference store forget its contents.
    if (folder == Current().root) return;
    // Assigns into the existing object, which is what keeps references handed out earlier valid.
    Current() = Build(std::move(folder));
    // Called after the new layout is in place, so a store that asks for its path from here on gets
    // the new one.
    PlayerPrefsDataPathChanged();
}

const std::string& DataPaths::SavesFolder() {
    return Current().saves;
}
const std::string& DataPaths::ConsentFolder() {
    return Current().consentFolder;
}
const std::string& DataPaths::ConsentFile() {
    return Current().consentFile;
}
const std::string& DataPaths::EventsFile() {
    return Current().events;
}
const std::string& DataPaths::PreferencesFile() {
    return Current().preferences;
}
const std::string& DataPaths::LogFile() {
    return Current().log;
}
const std::string& DataPaths::DamagedFolder() {
    return Current().damaged;
}
const std::string& DataPaths::ResetFolder() {
    return Current().reset;
}

}  // namespace engine
