// What a write killed before its rename leaves behind (a temporary file beside the record, torn or
// whole) is never read as a record, and the loaders clear it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "persistence/LocalStorageSaveService.h"
#include "sdk/consent/ConsentData.h"
#include "tests/support/ScratchDir.h"

using namespace vorsk;

namespace {

namespace fs = std::filesystem;

// Paths come back relative to the folder with forward slashes, so the expected lists read the same
// on each platform. Directories are passed over, so an empty folder left behind would not show.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) names.push_back(fs::relative(it->path(), folder).generic_string());
    // Directory iteration has no fixed order; sorting lets the result be compared with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Points the storage at a scratch folder where a test needs it and puts the old path back
// afterwards. The path is process-wide, so a test that left it changed would affect the next one.
class LeftoverFiles : public ::testing::Test {
  protected:
    void SetUp() override { _previous = engine::Storage::persistentDataPath(); }
    void TearDown() override {
        engine::Storage::SetPersistentDataPath(_previous);
        // Must follow the path change, so the preferences held in memory no longer come from the
        // scratch folder.
        engine::PlayerPrefs::Reload();
    }
    // Text a kill cut off halfway.
    static std::string Torn(const std::string& whole) { return whole.substr(0, whole.size() / 2); }
    test::ScratchDir _scratch{"leftovers"};
    std::string _previous;
    engine::LogCapture _log;
};

// Builds by hand the envelope the save service reads, so a record can be put on disk without going
// through the service's own write path.
std::string Wrapped(const std::string& record) {
    return R"({"BuildVersionData":{"Version":"1.0","BuildNumber":1},"SaveVersion":0,"Save":)" + record + "}";
}

TEST_F(LeftoverFiles, SaveServiceListsOnlyRecordsAndItsBootClearsTheRest) {
    const std::string root = _scratch.File("Saves");
    _scratch.Write("Saves/Tiles/Hotel.data", Wrapped(R"({"level":2})"));
    _scratch.Write("Saves/Tiles/Hotel.data.tmp-a1B2c3", Torn(Wrapped(R"({"level":3})")));
    // A whole record that never got its name: the save it belonged to did not happen.
    _scratch.Write("Saves/Tiles/Reactor.data.tmp-Zz9Yy8", Wrapped(R"({"level":5})"));
    _scratch.Write("Saves/Player.data.tmp-000000", "{");
    // Names that only look alike are records of their own.
    _scratch.Write("Saves/Tiles/Wheel.tmp-abcdef.data", Wrapped(R"({"level":7})"));
    // The suffix here has three characters where the real leftovers have six, so it is not taken
    // for one. In the Wheel name above, the marker has six but does not end the name.
    _scratch.Write("Saves/Tiles/Mill.data.tmp-abc", Wrapped(R"({"level":8})"));

    // This service is never initialized, so the listing itself has to skip the leftovers; no
    // cleanup at boot has removed them yet.
    LocalStorageSaveService reader(root);
    std::vector<int> levels;
    auto all = reader.LoadAll<nlohmann::json>("Tiles");
    ASSERT_TRUE(all);
    for (const auto& item : *all) {
        ASSERT_TRUE(item) << "a file could not be read";
        levels.push_back(item->at("level").get<int>());
    }
    // The order of the loaded records is not part of the contract, so the levels are sorted before
    // the comparison.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<int>{2, 7, 8}));
    std::optional<nlohmann::json> reactor;
    EXPECT_FALSE(reader.TryToLoad("Tiles/Reactor", reactor));
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0) << ::testing::PrintToString(_log.AllTexts());

    LocalStorageSaveService boot(root);
    boot.Initialize(BuildVersionData(VersionNumber(1, 0), 1));
    EXPECT_EQ(FilesUnder(root), (std::vector<std::string>{"Tiles/Hotel.data", "Tiles/Mill.data.tmp-abc",
                                                          "Tiles/Wheel.tmp-abcdef.data"}));
    // The three are the Hotel, Reactor and Player leftovers.
    EXPECT_TRUE(_log.Contains(engine::LogLevel::Info, "Removed 3 unfinished save file(s)"));
}

TEST_F(LeftoverFiles, PreferencesReadTheFileAndClearTheirOwnLeftovers) {
    engine::Storage::SetPersistentDataPath(_scratch.path());
    _scratch.Write("prefs.json", R"({"volume": 3})");
    // The text has 25 characters and the half that is kept has 12, ending right after the 9.
    // Reading it by mistake could not give valid JSON.
    _scratch.Write("prefs.json.tmp-QwErTy", Torn(R"({"volume": 9, "music": 1})"));
    _scratch.Write("other.json.tmp-QwErTy", "someone else's");
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("volume"), 3);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("music"));
    // Clearing a leftover is routine here, so not even an information line is expected.
    EXPECT_EQ(_log.lines().size(), 0u) << ::testing::PrintToString(_log.AllTexts());
    // The other file has a leftover's name but belongs to a different record, so the preferences
    // must leave it alone.
    EXPECT_EQ(FilesUnder(_scratch.path()), (std::vector<std::string>{"other.json.tmp-QwErTy", "prefs.json"}));
}

TEST_F(LeftoverFiles, ConsentReadsTheFileAndClearsItsLeftovers) {
    using OrvikSDK::ConsentData;
    engine::Storage::SetPersistentDataPath(_scratch.path());
    const std::string whole =
        R"({"applicableLaw":"GDPR","consentStatus":"OPTIN","keys":["ads"],"values":[true]})";
    _scratch.Write(".OrvikSDK/user_consent.save", whole);
    _scratch.Write(".OrvikSDK/user_consent.save.tmp-7hG2kL", Torn(whole));
    // A complete copy is still a leftover, because its name decides and not its content.
    _scratch.Write(".OrvikSDK/user_consent.save.tmp-Pp0Oo9", whole);
    ConsentData loaded;
    OrvikSDK::ConsentFileManager::LoadConsent(loaded);
    EXPECT_EQ(loaded.ApplicableLaw, "GDPR");
    EXPECT_EQ(loaded.ConsentStatus, ConsentData::Status::OPTIN);
    EXPECT_TRUE(loaded.GetModuleConsent("ads"));
    EXPECT_EQ(_log.Count(engine::LogLevel::Warning) + _log.Count(engine::LogLevel::Error), 0)
        << ::testing::PrintToString(_log.AllTexts());
    EXPECT_EQ(FilesUnder(_scratch.path()), std::vector<std::string>{".OrvikSDK/user_consent.save"});
}

}  // namespace
