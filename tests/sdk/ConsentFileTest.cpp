/*
 * Pins down how the consent record is stored on disk, how a load merges it into memory, and what
 * happens when the stored file is damaged. Some tests call ConsentFileManager directly, while
 * others start a whole core and give it a protocol, so that load, fallback and rewrite run
 * together. The file, the damaged files' folder, the engine and the captured log are shared by the
 * steps of a test, so looping tests reset them before each case. A separate test covers
 * ConsentsMap, whose insertion order decides the order of the keys and values arrays.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/DamagedFiles.h"

#include "SdkTestSupport.h"

namespace sdktest {
namespace {

using engine::LogLevel;

class ConsentRecordFile : public SdkTest {};

TEST_F(ConsentRecordFile, ARecordReadsBackExactlyAsWrittenAndLeavesNoTemporaryFile) {
    ConsentData written;
    written.ApplicableLaw = "GDPR";
    written.ConsentStatus = Status::OPTOUT;
    // The names are deliberately out of alphabetical order, so a container that sorted its keys
    // would fail both the text check and the map check below.
    written.ModuleStatus = {{"Zeta", true}, {"Alpha", false}, {"Mid", true}};
    ASSERT_TRUE(ConsentFileManager::SaveConsent(written));
    // Compared as raw text rather than parsed JSON, so field order and spacing are fixed too. A
    // flag belongs to the key at the same index: Alpha is second in keys, and its false is second
    // in values.
    EXPECT_EQ(
        data.Read(".OrvikSDK/user_consent.save"),
        R"({"applicableLaw":"GDPR","consentStatus":"OPTOUT","keys":["Zeta","Alpha","Mid"],"values":[true,false,true]})");
    ConsentData read;
    ConsentFileManager::LoadConsent(read);
    EXPECT_EQ(read.ApplicableLaw, "GDPR");
    EXPECT_EQ(read.ConsentStatus, Status::OPTOUT);
    EXPECT_EQ(read.ModuleStatus, written.ModuleStatus);
    // The record should be the folder's one entry; a temporary file left behind by the save would
    // make the count 2.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.File(".OrvikSDK"))) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A save of the record the file already holds leaves the file itself alone (the same inode, not
// a fresh copy renamed over it); a changed record replaces it.
TEST_F(ConsentRecordFile, OnlyAChangedRecordIsWrittenAgain) {
    // Gives 0 when the file cannot be read by stat. That is why the first result is checked
    // against 0: two failed lookups would otherwise compare equal and pass as an untouched file.
    auto inode = [&] {
        struct stat st {};
        return ::stat(data.File(".OrvikSDK/user_consent.save").c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    ConsentData record;
    record.ApplicableLaw = "GDPR";
    record.ConsentStatus = Status::OPTIN;
    ASSERT_TRUE(ConsentFileManager::SaveConsent(record));
    const ino_t first = inode();
    ASSERT_NE(first, ino_t{0});
    ASSERT_TRUE(ConsentFileManager::SaveConsent(record));
    EXPECT_EQ(inode(), first) << "the same record was written again";
    record.ConsentStatus = Status::OPTOUT;
    ASSERT_TRUE(ConsentFileManager::SaveConsent(record));
    EXPECT_NE(inode(), first) << "a changed record was not written";
    // A different inode alone does not prove a good save, since a vanished file also differs by
    // giving 0. Reading the new status back settles it.
    ConsentData read;
    ConsentFileManager::LoadConsent(read);
    EXPECT_EQ(read.ConsentStatus, Status::OPTOUT);
}

TEST_F(ConsentRecordFile, LoadingUpdatesKnownModulesAppendsNewOnesAndKeepsTheRest) {
    WriteConsentFile(
        R"({"applicableLaw":"CCPA","consentStatus":"OPTIN","keys":["B","C"],"values":[false,true]})");
    // This local hides the fixture's data folder of the same name for the rest of the test.
    ConsentData data;
    data.ModuleStatus = {{"A", true}, {"B", true}};
    ConsentFileManager::LoadConsent(data);
    // A is not in the file and keeps true, B changes from true to false without losing its place,
    // and C is appended at the end. The comparison depends on order, so appending B again would
    // fail.
    EXPECT_EQ(data.ModuleStatus, (ConsentsMap{{"A", true}, {"B", false}, {"C", true}}));
    EXPECT_EQ(data.ApplicableLaw, "CCPA");
}

TEST_F(ConsentRecordFile, ABrokenFileIsReportedIgnoredAndReplacedAtTheNextSave) {
    struct Case {
        const char* name;
        const char* text;  // null: no file at all
        // Part of the expected warning, not the whole line.
        const char* warning;
        const char* lawAfter;
        const char* statusAfter;
        // Left out by the cases that expect a move. It is false where there is no file to move,
        // and where the lengths differ: that record still supplies its law and status, and just
        // its flags are dropped.
        bool movedAside = true;  // an unreadable file goes to the damaged files' folder first
    } cases[] = {
        {"missing", nullptr, "File user_consent.json does not exists", "NONE", "OPTIN", false},
        {"empty", "", "not valid JSON", "NONE", "OPTIN"},
        {"truncated", R"({"applicableLaw":"GDPR","consentSta)", "not valid JSON", "NONE", "OPTIN"},
        {"an array", "[1,2,3]", "not a JSON object", "NONE", "OPTIN"},
        {"no status", R"({"applicableLaw":"GDPR","keys":[],"values":[]})", "'consentStatus'", "NONE",
         "OPTIN"},
        {"unknown status", R"({"applicableLaw":"GDPR","consentStatus":"MAYBE","keys":[],"values":[]})",
         "unknown consent status", "NONE", "OPTIN"},
        {"flags not bools",
         R"({"applicableLaw":"GDPR","consentStatus":"OPTIN","keys":["Analytics"],"values":[1]})",
         "not true or false", "NONE", "OPTIN"},
        {"lengths differ",
         R"({"applicableLaw":"CCPA","consentStatus":"OPTOUT","keys":["Analytics","Acquisition"],"values":[false]})",
         "keys and values differ in length", "CCPA", "OPTOUT", false},
    };
    // The time stamp becomes part of the moved file's name, so the clock is fixed: 1700000000
    // seconds after the epoch is 2023-11-14 22:13:20 UTC, written as 20231114T221320Z.
    engine::DamagedFiles::SetClock([] { return std::chrono::system_clock::from_time_t(1700000000); });
    const std::string aside = data.File("Damaged/user_consent.save.20231114T221320Z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old engine is destroyed before the next is built. Assigning the new one directly
        // would construct it while the old one was still alive.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        std::filesystem::remove(ConsentFilePath());
        // With the clock fixed, each case would use the same name in this folder, so a file left
        // by the previous case could pass for this one's.
        std::filesystem::remove_all(data.File("Damaged"));
        // Null and the empty string are different cases: null leaves no file, while the empty
        // string writes a file of zero bytes.
        if (c.text) WriteConsentFile(c.text);
        // Cleared before the core exists, so that warnings from both its creation and SetProtocol
        // are caught, and none from the previous case.
        log.Clear();
        TestProtocol protocol;
        auto* core = MakeCore();
        core->SetProtocol(&protocol);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(std::filesystem::exists(aside), c.movedAside);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "moved to " + aside), c.movedAside);
        if (c.movedAside) {
            // Moving the file aside must keep its bytes as they were, including the zero-length
            // one.
            EXPECT_EQ(data.Read("Damaged/user_consent.save.20231114T221320Z"), c.text);
        }
        auto file = ConsentFile();
        ASSERT_TRUE(file.is_object()) << data.Read(".OrvikSDK/user_consent.save");
        EXPECT_EQ(file["applicableLaw"], c.lawAfter);
        EXPECT_EQ(file["consentStatus"], c.statusAfter);
        // Flags of a broken file never reach the modules: the in-memory (granted) ones stand.
        EXPECT_EQ(file["keys"], nlohmann::json::parse(R"(["Analytics","AdsMediationModule","Acquisition"])"));
        EXPECT_EQ(file["values"], nlohmann::json::parse("[true,true,true]"));
        // Holds even for the record with differing lengths, which says OPTOUT and lists Analytics
        // as false.
        EXPECT_TRUE(Analytics(core)->ConsentStatut());
    }
}

TEST_F(ConsentRecordFile, ADamagedFileThatCannotBeMovedAsideIsNeverSavedOver) {
    // The folder has to be gone first, because the next line puts a regular file under the same
    // name to block the move.
    std::filesystem::remove_all(data.File("Damaged"));
    data.Write("Damaged", "a file where the folder would go");
    WriteConsentFile(R"({"applicableLaw":"GDPR","consentSta)");
    ConsentData loaded;
    ConsentFileManager::LoadConsent(loaded);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be moved aside"));
    // The failed move is remembered from the load: the save returns false and the damaged text
    // stays as the only copy, which the next check confirms byte for byte.
    EXPECT_FALSE(ConsentFileManager::SaveConsent(loaded));
    EXPECT_EQ(data.Read(".OrvikSDK/user_consent.save"), R"({"applicableLaw":"GDPR","consentSta)");
    std::filesystem::remove(data.File("Damaged"));
    ConsentFileManager::LoadConsent(loaded);  // now it can go aside, and the next save writes
    EXPECT_TRUE(ConsentFileManager::SaveConsent(loaded));
}

TEST(ConsentsMapTest, KeepsInsertionOrderThroughUpdatesErasuresAndCopies) {
    using Entries = std::vector<ConsentsMap::Entry>;
    auto entries = [](const ConsentsMap& m) { return Entries(m.begin(), m.end()); };
    // The steps run in order on one map, so each expected list builds on the one before. A step
    // inserted or moved changes what the later ones must expect.
    struct Step {
        const char* name;
        std::function<void(ConsentsMap&)> apply;
        Entries expected;
    } steps[] = {
        {"appends new keys",
         [](ConsentsMap& m) {
             m.Set("C", true);
             m.Set("A", false);
             m.Set("B", true);
         },
         {{"C", true}, {"A", false}, {"B", true}}},
        {"an update keeps the place",
         [](ConsentsMap& m) { m.Set("C", false); },
         {{"C", false}, {"A", false}, {"B", true}}},
        {"erasing the middle",
         [](ConsentsMap& m) { EXPECT_TRUE(m.Erase("A")); },
         {{"C", false}, {"B", true}}},
        {"erasing a missing key",
         [](ConsentsMap& m) { EXPECT_FALSE(m.Erase("A")); },
         {{"C", false}, {"B", true}}},
        {"a key set again after erasing goes last",
         [](ConsentsMap& m) { m.Set("A", true); },
         {{"C", false}, {"B", true}, {"A", true}}},
        {"flags written through iteration",
         [](ConsentsMap& m) {
             // Iteration hands out the stored entries, so the flip must show up in later lookups
             // as well as in the order check.
             for (auto& e : m) e.second = !e.second;
         },
         {{"C", true}, {"B", false}, {"A", false}}},
        {"a copy finds its own entries",
         [](ConsentsMap& m) {
             // The original is emptied while the copy is still in use, so a copy that looked its
             // keys up in the original's storage would fail here. B goes from false to true and D
             // is added before the result is assigned back.
             ConsentsMap copy = m;
             m = ConsentsMap{};
             *copy.Find("B") = true;
             copy.Set("D", true);
             m = copy;
         },
         {{"C", true}, {"B", true}, {"A", false}, {"D", true}}},
    };
    ConsentsMap map;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply(map);
        EXPECT_EQ(entries(map), step.expected);
        EXPECT_EQ(map.size(), step.expected.size());
        // Lookup is checked apart from iteration because erasing moves entries: once A is gone, B
        // drops from position 2 to position 1 and must still be found by name.
        for (const auto& [key, value] : step.expected) {
            ASSERT_TRUE(map.Contains(key)) << key;
            EXPECT_EQ(*map.Find(key), value) << key;
        }
    }
    EXPECT_FALSE(map.Contains("E"));
    // Equal means the same entries in the same order.
    EXPECT_EQ((ConsentsMap{{"A", true}, {"B", false}}), (ConsentsMap{{"A", true}, {"B", false}}));
    EXPECT_NE((ConsentsMap{{"A", true}, {"B", false}}), (ConsentsMap{{"B", false}, {"A", true}}));
}

TEST_F(ConsentRecordFile, ManyModulesLoadInFileOrderAndSaveBackByteForByte) {
    std::string keys, values;
    ConsentsMap expected;
    for (int i = 0; i < 5000; ++i) {
        // Descending names, so any sorting would show.
        const std::string key = "Module_" + std::to_string(99999 - i);
        // A comma goes before each name but the first. The names run from Module_99999 down to
        // Module_95000, all with five digits, so sorting as text would reverse them.
        keys += (i ? "," : "") + ("\"" + key + "\"");
        // Flags follow the pattern false, true, true, so a shift between keys and values by one or
        // two places would show.
        values += (i ? "," : "") + std::string(i % 3 ? "true" : "false");
        expected.Set(key, i % 3 != 0);
    }
    const std::string text = R"({"applicableLaw":"GDPR","consentStatus":"OPTIN","keys":[)" + keys +
                             R"(],"values":[)" + values + "]}";
    WriteConsentFile(text);
    ConsentData read;
    ConsentFileManager::LoadConsent(read);
    EXPECT_EQ(read.ModuleStatus, expected);
    // A save of an unchanged record leaves the file alone, so without this removal the last check
    // would just read back the text the test wrote itself.
    std::filesystem::remove(ConsentFilePath());
    ASSERT_TRUE(ConsentFileManager::SaveConsent(read));
    EXPECT_EQ(data.Read(".OrvikSDK/user_consent.save"), text);
}

TEST_F(ConsentRecordFile, AFileOverOneMebibyteIsRefusedWithAnErrorAndMovedAside) {
    engine::DamagedFiles::SetClock([] { return std::chrono::system_clock::from_time_t(1700000000); });
    const std::string record = R"({"applicableLaw":"CCPA","consentStatus":"OPTOUT","keys":[],"values":[]})";
    const size_t cap = engine::DamagedFiles::kMaxStoredFileBytes;
    // Tests both sides of the limit: a file of exactly the cap is still read, and one more byte is
    // refused.
    for (size_t size : {cap, cap + 1}) {
        SCOPED_TRACE(size);
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        std::filesystem::remove_all(data.File("Damaged"));
        // JSON allows trailing spaces, so the padding changes the size and nothing else. Both
        // files hold the same valid record, which leaves size as the one reason for refusal.
        WriteConsentFile(record + std::string(size - record.size(), ' '));
        log.Clear();
        TestProtocol protocol;
        auto* core = MakeCore();
        core->SetProtocol(&protocol);
        const bool tooLarge = size > cap;
        // Logged as an error, unlike the broken contents tested earlier, which give warnings. The
        // number in the message is 1024 * 1024.
        EXPECT_EQ(log.Contains(LogLevel::Error, "more than the limit of 1048576"), tooLarge);
        EXPECT_EQ(std::filesystem::exists(data.File("Damaged/user_consent.save.20231114T221320Z")), tooLarge);
        // A record that was read keeps its law; a refused one is replaced by the new run's answer.
        EXPECT_EQ(ConsentFile()["applicableLaw"], tooLarge ? "NONE" : "CCPA");
    }
}

}  // namespace
}  // namespace sdktest
