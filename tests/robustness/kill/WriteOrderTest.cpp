// The atomic write path under a fault-injecting file layer: the data is written and synced to a
// temporary file beside the target before the rename, the folder is synced after it, and a
// failure at any step before the rename leaves the old file whole, no temporary file behind and
// the failure reported, never success. The three writers built on it report their failures too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "FileCalls.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "persistence/LocalStorageSaveService.h"
#include "sdk/consent/ConsentData.h"
#include "tests/support/ScratchDir.h"

using namespace vorsk;

namespace {

namespace fs = std::filesystem;
using filecalls::Call;
using filecalls::Event;
using ::testing::HasSubstr;

// Lists one level and includes entries of any kind, so a stray temporary file beside the record
// makes the comparison fail.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One fault scenario and the outcome it must have. The setup is a plain function pointer, which
// the lambdas in the table convert to because they capture nothing.
struct WriteCase {
    const char* name;
    void (*arrange)();
    bool succeeds;
    const char* error;  // part of the reason given when it fails
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class AtomicWrite : public ::testing::TestWithParam<WriteCase> {
  protected:
    // A failed ASSERT returns from the test before its own Stop call, and the fault layer is
    // shared by the process, so faults are lifted here as well.
    void TearDown() override { filecalls::Stop(); }
    test::ScratchDir _scratch{"write-order"};
};

TEST_P(AtomicWrite, SyncsBeforeTheRenameAndKeepsTheOldFileOnFailure) {
    const WriteCase& c = GetParam();
    const std::string target = _scratch.File("record.json");
    // The old and new contents differ in both length and characters, so a mix of the two cannot
    // pass for either.
    const std::string before(3000, 'o');
    std::string after;
    // Gives 8890 bytes: 20 for the one-digit numbers with their commas, then 270, 3600 and 5000.
    // That is long enough for the capped cases to need many writes.
    for (int i = 0; i < 2000; ++i) after += std::to_string(i) + ",";
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(target, before));

    // Watching starts after the first write, so the recorded events and the positions of the
    // injected faults count from the second one.
    filecalls::Watch(_scratch.path());
    c.arrange();
    std::string error;
    bool ok = engine::Storage::WriteFileAtomic(target, after, &error);
    std::vector<Event> events = filecalls::Events();
    // The faults are lifted before the checks below touch the folder again.
    filecalls::Stop();
    SCOPED_TRACE(filecalls::Describe(events));

    EXPECT_EQ(ok, c.succeeds) << error;
    EXPECT_EQ(_scratch.Read("record.json"), c.succeeds ? after : before);
    EXPECT_EQ(FilesIn(_scratch.path()), std::vector<std::string>{"record.json"}) << "a temporary file stayed";
    if (!c.succeeds) {
        EXPECT_THAT(error, HasSubstr(c.error));
    }

    // The order every outcome keeps: writes, then the file's sync, then the rename, then the
    // folder's sync; each step only after the one before it went through.
    const std::string canonicalTarget = fs::weakly_canonical(target).string();
    // The recorded paths are canonical, so both expected paths are made canonical too; a symbolic
    // link in the scratch path would otherwise break the comparison.
    const std::string folder = fs::weakly_canonical(_scratch.path()).string();
    std::string temp;
    size_t i = 0;
    // The data may take one write or over a thousand, so the loop consumes the whole run of them
    // and i ends on the first event of another kind.
    for (; i < events.size() && events[i].call == Call::Write; ++i) {
        if (temp.empty()) temp = events[i].path;
        EXPECT_EQ(events[i].path, temp) << "the data went to two files";
    }
    ASSERT_FALSE(temp.empty()) << "nothing was written";
    EXPECT_EQ(fs::path(temp).parent_path().string(), folder) << "the temporary file is not beside the target";
    EXPECT_NE(temp, canonicalTarget) << "the target was written in place";
    // Loaders know it for what it is when a kill leaves it behind.
    EXPECT_TRUE(engine::Storage::IsTemporaryFile(fs::path(temp).filename().string())) << temp;
    // The last write decides. An interrupted write that was tried again has another write after it
    // and does not count as the end of the attempt.
    bool writesFailed = i > 0 && events[i - 1].failed && events[i - 1].call == Call::Write;
    if (writesFailed) {
        // With the third write failing, i is 3 and there must be exactly three events: no sync and
        // no rename may follow.
        EXPECT_EQ(i, events.size()) << "went on after a failed write";
        return;
    }
    ASSERT_LT(i, events.size());
    EXPECT_EQ(events[i].call, Call::Fsync);
    EXPECT_EQ(events[i].path, temp) << "the temporary file was not synced before the rename";
    // The increment happens whether or not the sync failed, so i is then the number of events
    // consumed. On failure it must equal the total, which proves that no rename was tried.
    if (events[i++].failed) {
        EXPECT_EQ(i, events.size()) << "went on after a failed sync";
        return;
    }
    ASSERT_LT(i, events.size());
    EXPECT_EQ(events[i].call, Call::Rename);
    EXPECT_EQ(events[i].path, temp);
    EXPECT_EQ(events[i].to, canonicalTarget);
    // From a successful rename on, the new content is in place and the call can no longer promise
    // the old file.
    if (events[i++].failed) {
        EXPECT_EQ(i, events.size()) << "went on after a failed rename";
        return;
    }
    ASSERT_LT(i, events.size()) << "the folder was not synced after the rename";
    EXPECT_EQ(events[i].call, Call::Fsync);
    EXPECT_EQ(events[i].path, folder);
    // Whether the folder's sync itself failed is not checked here; the outcome expected for that
    // case stands in its row of the table.
    EXPECT_EQ(i + 1, events.size());
}

// Each row runs as a test of its own, named by the generator at the end, so the names must be
// unique and made of letters and digits. The number in an injected fault picks which call of that
// kind fails, counted from one.
INSTANTIATE_TEST_SUITE_P(
    Faults, AtomicWrite,
    ::testing::Values(WriteCase{"Clean", [] {}, true, ""},
                      WriteCase{"ShortWrites", [] { filecalls::CapWrites(7); }, true, ""},
                      WriteCase{"InterruptedWrite", [] { filecalls::InterruptNextWrite(); }, true, ""},
                      WriteCase{"DiskFull",
                                [] {
                                    // The very first write fails, so the temporary file exists
                                    // with nothing of the record in it.
                                    filecalls::Inject({Call::Write, 1, ENOSPC});
                                },
                                false, "cannot write"},
                      WriteCase{"DiskFullLater",
                                [] {
                                    // At 1000 bytes a write, the third one fails with 2000 of the
                                    // 8890 bytes already in the temporary file. This covers the
                                    // cleanup of a partly written file.
                                    filecalls::CapWrites(1000);
                                    filecalls::Inject({Call::Write, 3, ENOSPC});
                                },
                                false, "cannot write"},
                      WriteCase{"FileSyncFails",
                                [] {
                                    // The first sync is the temporary file's; the second, used in
                                    // the last row, is the folder's.
                                    filecalls::Inject({Call::Fsync, 1, EIO});
                                },
                                false, "cannot sync"},
                      WriteCase{"RenameFails",
                                [] {
                                    filecalls::Inject({Call::Rename, 1, EACCES});
                                },
                                false, "cannot replace"},
                      // The record is in place by then; only its survival of a power cut is in doubt.
                      WriteCase{"FolderSyncFails",
                                [] {
                                    filecalls::Inject({Call::Fsync, 2, EIO});
                                },
                                true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// New folders are synced into their parents, so a record synced inside one cannot lose its
// folder; folders that exist already cost nothing.
TEST(NewFolders, AreSyncedIntoTheirParents) {
    test::ScratchDir scratch("new-folders");
    // Canonical for the same reason as in the test above: the expected paths are compared with
    // recorded ones as plain text.
    const std::string base = fs::weakly_canonical(scratch.path()).string();
    filecalls::Watch(base);
    ASSERT_TRUE(engine::Storage::EnsureDirectory(base + "/Saves/Tiles"));
    std::vector<Event> made = filecalls::Events();
    ASSERT_TRUE(engine::Storage::EnsureDirectory(base + "/Saves/Tiles"));
    // Events pile up from the call to Watch, so this list includes those of the first call. Equal
    // sizes mean the second call added none.
    std::vector<Event> again = filecalls::Events();
    filecalls::Stop();
    std::vector<std::string> synced;
    for (const Event& e : made) {
        EXPECT_EQ(e.call, Call::Fsync);
        synced.push_back(e.path);
    }
    // Creating Saves syncs the base folder, and creating Tiles then syncs Saves. The order runs
    // from the outside in, so each parent is durable before something is hung below it.
    EXPECT_EQ(synced, (std::vector<std::string>{base, base + "/Saves"}));
    EXPECT_EQ(again.size(), made.size());
}

// ---- the writers built on it -----------------------------------------------------------------

class WritersUnderFaults : public ::testing::Test {
  protected:
    void SetUp() override { _previous = engine::Storage::persistentDataPath(); }
    void TearDown() override {
        // Faults go first, so that the reload below does not run under them.
        filecalls::Stop();
        engine::Storage::SetPersistentDataPath(_previous);
        engine::PlayerPrefs::Reload();
    }
    test::ScratchDir _scratch{"writers"};
    std::string _previous;
    engine::LogCapture _log;
};

// The smallest record with a value to compare. The two conversion functions must stay in the same
// namespace, because the JSON library finds them by argument lookup.
struct Coins {
    double coins = 0;
};
// Writing goes through the ordered JSON type and reading through the plain one, so each direction
// needs its own signature.
void to_json(nlohmann::ordered_json& j, const Coins& c) {
    j["coins"] = c.coins;
}
void from_json(const nlohmann::json& j, Coins& c) {
    c.coins = j.at("coins").get<double>();
}

TEST_F(WritersUnderFaults, AFailedSaveKeepsTheRecordAndSaysSo) {
    LocalStorageSaveService service(_scratch.File("Saves"));
    service.Initialize(BuildVersionData(VersionNumber(1, 0), 1));
    // The good record that each failed save below must leave untouched.
    service.Save(Coins{250}, "Player");
    for (Call call : {Call::Write, Call::Fsync, Call::Rename}) {
        // Drops the lines of the save before, whose success message would otherwise break the
        // check that nothing was reported as saved.
        _log.Clear();
        filecalls::Watch(_scratch.path());
        filecalls::Inject({call, 1, EIO});
        // The same value is saved in each round. If a failed save were remembered as written, the
        // second round would be skipped as unchanged and no error would be logged.
        service.Save(Coins{4000}, "Player");
        filecalls::Stop();
        EXPECT_TRUE(_log.Contains(engine::LogLevel::Error, "Can't write save data"))
            << static_cast<int>(call);
        EXPECT_FALSE(_log.Contains("Saved: Player")) << static_cast<int>(call);
        std::optional<Coins> loaded;
        ASSERT_TRUE(service.TryToLoad("Player", loaded));
        EXPECT_EQ(loaded->coins, 250);
        EXPECT_EQ(FilesIn(_scratch.File("Saves")), std::vector<std::string>{"Player.data"});
    }
}

// A save-all replaces each record as its listener saves it (temporary file, then rename: whole on
// disk against a kill), then syncs once for all of them: the file system, then every folder
// written into. Where the file system cannot be synced each file is; a failed sync is reported,
// and the same bytes are written again by the next save-all.
TEST_F(WritersUnderFaults, ASaveAllSyncsOnceAfterReplacingEveryRecord) {
    LocalStorageSaveService service(_scratch.File("Saves"));
    service.Initialize(BuildVersionData(VersionNumber(1, 0), 1));
    // The listeners capture this by reference and their key by value. Each save-all therefore
    // writes the value of the moment: 1 at first, 2 in the clean round and 3 in the failing one.
    double coins = 1;
    const std::vector<std::string> keys = {"Player", "Tiles/Hotel", "Tiles/Reactor"};
    for (const auto& key : keys) service.OnSaveAll().Add([&, key] { service.Save(Coins{coins}, key); });
    // Creates the folders before anything is watched, so the syncs that new folders need do not
    // mix with the events checked below.
    service.SaveAll(false);
    const std::string saves = fs::weakly_canonical(_scratch.File("Saves")).string();
    for (bool syncFails : {false, true}) {
        SCOPED_TRACE(syncFails ? "sync fails" : "clean");
        coins += 1;
        _log.Clear();
        filecalls::Watch(_scratch.path());
        if (syncFails) {
            // Failing both makes the service fall back to syncing file by file and then fail on
            // the first of those files, too.
            filecalls::Inject({Call::Syncfs, 1, EIO});
            filecalls::Inject({Call::Fsync, 1, EIO});
        }
        service.SaveAll(false);
        std::vector<Event> events = filecalls::Events();
        filecalls::Stop();
        SCOPED_TRACE(filecalls::Describe(events));
        size_t i = 0;
        std::vector<std::string> renamed;
        // Everything before the first sync of either kind belongs to the replacing phase. Its
        // temporary files are not synced one by one, unlike those of a single atomic write.
        for (; i < events.size() && events[i].call != Call::Syncfs && events[i].call != Call::Fsync; ++i) {
            if (events[i].call == Call::Rename) renamed.push_back(events[i].to);
            EXPECT_FALSE(events[i].failed);
        }
        EXPECT_EQ(renamed, (std::vector<std::string>{saves + "/Player.data", saves + "/Tiles/Hotel.data",
                                                     saves + "/Tiles/Reactor.data"}));
        std::vector<std::string> synced;
        for (; i < events.size(); ++i) {
            EXPECT_NE(events[i].call, Call::Write) << "written after the syncs began";
            EXPECT_NE(events[i].call, Call::Rename) << "renamed after the syncs began";
            synced.push_back((events[i].call == Call::Syncfs ? "syncfs " : "fsync ") + events[i].path);
        }
        // One record stands for the whole file system, here the first one replaced. The clean
        // round expects three syncs in all and the failing round six, because the remaining files
        // and folders are still synced after the first file fails.
        std::vector<std::string> expected = {"syncfs " + renamed[0]};
        if (syncFails)
            for (const auto& file : renamed) expected.push_back("fsync " + file);
        expected.push_back("fsync " + saves);
        expected.push_back("fsync " + saves + "/Tiles");
        EXPECT_EQ(synced, expected);
        EXPECT_EQ(_log.Contains(engine::LogLevel::Error, "Can't make the saved data durable"), syncFails);
        // The records are readable and reported as saved in both rounds; a failed sync puts in
        // doubt only whether they outlast a power cut.
        for (const auto& key : keys) {
            EXPECT_TRUE(_log.Contains("Saved: " + key)) << key;
            std::optional<Coins> loaded;
            ASSERT_TRUE(service.TryToLoad(key, loaded));
            EXPECT_EQ(loaded->coins, coins);
        }
    }
    // After the failed sync, the same bytes are not taken as safely written.
    filecalls::Watch(_scratch.path());
    // The value is still 3, so the bytes match those on disk. Three renames show that the service
    // did not skip them.
    service.SaveAll(false);
    std::vector<Event> events = filecalls::Events();
    filecalls::Stop();
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(), [](const Event& e) { return e.call == Call::Rename; }),
        3);
    // And unchanged records after a good sync cost nothing.
    filecalls::Watch(_scratch.path());
    // The save-all just before synced without faults, so now the unchanged records may be skipped,
    // along with the syncs.
    service.SaveAll(false);
    EXPECT_EQ(filecalls::Events().size(), 0u) << filecalls::Describe(filecalls::Events());
    filecalls::Stop();
}

TEST_F(WritersUnderFaults, AFailedPreferenceSaveKeepsTheFileAndSaysSo) {
    engine::Storage::SetPersistentDataPath(_scratch.path());
    // Loads from the scratch folder, which has no preferences yet, so values from the old path do
    // not end up in the saved file.
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::SetInt("volume", 3);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::SetInt("volume", 9);
    filecalls::Watch(_scratch.path());
    filecalls::Inject({Call::Fsync, 1, EIO});
    // At this point memory holds 9 and the file holds 3.
    EXPECT_FALSE(engine::PlayerPrefs::Save());
    filecalls::Stop();
    EXPECT_TRUE(_log.Contains(engine::LogLevel::Error, "PlayerPrefs: cannot save"));
    // Throws away the value in memory, so the 3 read next can only have come from the file.
    engine::PlayerPrefs::Reload();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("volume"), 3);
    EXPECT_EQ(FilesIn(_scratch.path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(WritersUnderFaults, AFailedConsentSaveKeepsTheFileAndSaysSo) {
    using OrvikSDK::ConsentData;
    using OrvikSDK::ConsentFileManager;
    engine::Storage::SetPersistentDataPath(_scratch.path());
    ConsentData given;
    given.ApplicableLaw = "GDPR";
    given.ConsentStatus = ConsentData::Status::OPTIN;
    given.ModuleStatus.Set("analytics", true);
    ASSERT_TRUE(ConsentFileManager::SaveConsent(given));
    // Differs from the saved consent in the status alone, so the status read back tells which of
    // the two is on disk.
    ConsentData changed = given;
    changed.ConsentStatus = ConsentData::Status::OPTOUT;
    filecalls::Watch(_scratch.path());
    // Fails the last step before the new file would take effect, when the temporary file is
    // already complete; it must still be removed.
    filecalls::Inject({Call::Rename, 1, EACCES});
    EXPECT_FALSE(ConsentFileManager::SaveConsent(changed));
    filecalls::Stop();
    EXPECT_TRUE(_log.Contains(engine::LogLevel::Error, "Can't save the consent"));
    ConsentData loaded;
    ConsentFileManager::LoadConsent(loaded);
    EXPECT_EQ(loaded.ConsentStatus, ConsentData::Status::OPTIN);
    EXPECT_EQ(FilesIn(_scratch.File(".OrvikSDK")), std::vector<std::string>{"user_consent.save"});
}

}  // namespace
