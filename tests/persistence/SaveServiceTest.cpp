/*
 * Runs the local save service against real files in a scratch folder and compares the exact text
 * on disk, the values read back and the log lines. A new run of the application is imitated by a
 * second service over the same folder, so the file is what carries state from one run to the next.
 * The tests cover the wrapper around a record, its save counter, loading of old and damaged files,
 * blocking, deletion and application events. The version parser and the null service are tested at
 * the end without the save folder.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "SaveTestSupport.h"
#include "persistence/NullSaveService.h"
#include "utilities/NullEventsProvider.h"

using namespace vorsk;

using engine::LogLevel;

using SaveServiceTest = SaveFolderTest;

TEST_F(SaveServiceTest, FirstRunFindsNothingAndWritesTheWrapperByteForByte) {
    auto saves = NewRun();
    std::optional<CoinsRecord> loaded;
    EXPECT_FALSE(saves->TryToLoad("PlayerModel", loaded));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "File doesn't exists: " + PathOf("PlayerModel.data")));

    saves->Save(CoinsRecord{}, "PlayerModel");
    // The whole text is compared, so key order, the absence of spaces and the form 10000.0 are
    // part of the file format. SaveVersion is 0 because nothing was read for this key before the
    // save.
    EXPECT_EQ(Read("PlayerModel.data"),
              "{\"BuildVersionData\":{\"Version\":\"1.4\",\"BuildNumber\":7},\"SaveVersion\":0,"
              "\"Save\":{\"coinsAmount\":10000.0,\"isFirstLaunch\":false}}");
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Saved: PlayerModel"));
    // The write goes through a temporary file; nothing of it is left next to the record.
    std::vector<std::string> names;
    // Listing the folder, rather than asking for one known name, catches a leftover whatever the
    // temporary file is called.
    for (const auto& e : std::filesystem::directory_iterator(_root))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"PlayerModel.data"});
}

TEST_F(SaveServiceTest, DoublesKeepAPointOrAnExponentAndReadBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers must gain a decimal point, as 10000 does in 10000.0, while a value written
    // with an exponent, such as 1e+21, needs none.
    const Case cases[] = {{10000, "10000.0"},         {0, "0.0"},         {0.1, "0.1"}, {1e21, "1e+21"},
                          {123456.789, "123456.789"}, {2.5e-7, "2.5e-07"}};
    for (const auto& c : cases) {
        auto saves = NewRun();
        saves->Save(CoinsRecord{c.value, true}, "PlayerModel");
        // The key in front and the comma behind fix both ends of the number, so 0.1 cannot match
        // the start of a longer number. The comma is there because isFirstLaunch follows
        // coinsAmount.
        EXPECT_NE(Read("PlayerModel.data").find(std::string("\"coinsAmount\":") + c.text + ","),
                  std::string::npos)
            << c.text << " in " << Read("PlayerModel.data");
        std::optional<CoinsRecord> back;
        // A second service does the reading, so the value comes from the file and not from
        // anything the writing service remembers. Equality is exact, without a tolerance.
        ASSERT_TRUE(NewRun()->TryToLoad("PlayerModel", back));
        EXPECT_EQ(back->coinsAmount, c.value);
        EXPECT_TRUE(back->isFirstLaunch);
    }
}

TEST_F(SaveServiceTest, SaveCounterIsOneMoreThanTheNumberReadForTheWholeRun) {
    // The file starts at 4. The run that reads it writes 5, and writes 5 again on its second save,
    // so the counter grows per run that loads the key and not per write.
    Write("PlayerModel.data", Wrapped("{\"coinsAmount\":12.5,\"isFirstLaunch\":false}", 4));
    {
        auto saves = NewRun();
        std::optional<CoinsRecord> loaded;
        ASSERT_TRUE(saves->TryToLoad("PlayerModel", loaded));
        EXPECT_EQ(loaded->coinsAmount, 12.5);
        EXPECT_TRUE(_log.Contains(LogLevel::Info, "Local save loaded: PlayerModel"));
        saves->Save(*loaded, "PlayerModel");
        EXPECT_NE(Read("PlayerModel.data").find("\"SaveVersion\":5,"), std::string::npos);
        saves->Save(*loaded, "PlayerModel");
        EXPECT_NE(Read("PlayerModel.data").find("\"SaveVersion\":5,"), std::string::npos);
        // A key never read in this run starts at 0.
        saves->Save(*loaded, "Other");
        EXPECT_NE(Read("Other.data").find("\"SaveVersion\":0,"), std::string::npos);
    }
    auto next = NewRun();
    std::optional<CoinsRecord> loaded;
    int seen = -1;
    // The callback receives the number found in the file, 5, although this run will write 6.
    ASSERT_TRUE(next->TryToLoad("PlayerModel", loaded,
                                [&](const LocalSaveVersionData& v) { seen = v.SaveVersion(); }));
    EXPECT_EQ(seen, 5);
    next->Save(*loaded, "PlayerModel");
    EXPECT_NE(Read("PlayerModel.data").find("\"SaveVersion\":6,"), std::string::npos);

    // The largest counter stays where it is.
    Write("Max.data", Wrapped("{\"coinsAmount\":1.0}", 2147483647));
    // 2147483647 is the largest 32-bit signed value, so adding one would overflow; the counter
    // must be written back unchanged.
    ASSERT_TRUE(next->TryToLoad("Max", loaded));
    next->Save(*loaded, "Max");
    EXPECT_NE(Read("Max.data").find("\"SaveVersion\":2147483647,"), std::string::npos) << Read("Max.data");
}

// A bare record is the save alone, without the build and counter around it. It loads without
// warnings or errors and is treated as if its counter were 1, so the next save writes the wrapper
// with 1 + 1 = 2.
TEST_F(SaveServiceTest, BareRecordLoadsThroughTheFallbackAndCountsAsSavedOnce) {
    Write("PlayerModel.data", "{\"coinsAmount\":250.5,\"isFirstLaunch\":true}");
    auto saves = NewRun();
    std::optional<CoinsRecord> loaded;
    bool called = false;
    ASSERT_TRUE(saves->TryToLoad("PlayerModel", loaded, [&](const LocalSaveVersionData&) { called = true; }));
    EXPECT_EQ(loaded->coinsAmount, 250.5);
    EXPECT_TRUE(loaded->isFirstLaunch);
    EXPECT_FALSE(called) << "a bare record has no build record to compare";
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
    saves->Save(*loaded, "PlayerModel");
    EXPECT_EQ(Read("PlayerModel.data"),
              "{\"BuildVersionData\":{\"Version\":\"1.4\",\"BuildNumber\":7},\"SaveVersion\":2,"
              "\"Save\":{\"coinsAmount\":250.5,\"isFirstLaunch\":true}}");
}

TEST_F(SaveServiceTest, KeyWithAFolderWritesIntoThatFolder) {
    auto saves = NewRun();
    saves->Save(CoinsRecord{42, false}, "Profiles/Main", false, ".data");
    ASSERT_TRUE(std::filesystem::is_directory(PathOf("Profiles")));
    EXPECT_TRUE(Exists("Profiles/Main.data"));
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "Saved: Profiles/Main"));
    std::optional<CoinsRecord> back;
    ASSERT_TRUE(saves->TryToLoad("Profiles/Main", back));
    EXPECT_EQ(back->coinsAmount, 42);
    // Another extension is another file.
    saves->Save(CoinsRecord{1, false}, "Profiles/Main", false, ".json");
    EXPECT_TRUE(Exists("Profiles/Main.json"));
    // The load names no extension and still returns 42, not the 1 just written to the .json file,
    // so .data is what it reads by default.
    ASSERT_TRUE(saves->TryToLoad("Profiles/Main", back));
    EXPECT_EQ(back->coinsAmount, 42);
}

// Each case stores one build in the file and runs the service as another. Versions and build
// numbers are compared separately: 1.4.2 build 7 against 1.4.2 build 8 gives equal versions and
// different builds.
TEST_F(SaveServiceTest, VersionCallbackComparesTheStoredBuildWithTheRunningOne) {
    struct Case {
        const char* stored;
        int storedBuild;
        VersionNumber running;
        int runningBuild;
        bool versionsEqual;
        bool buildsEqual;
    };
    const Case cases[] = {
        {"1.4", 7, {1, 4}, 7, true, true},
        {"1.4", 7, {1, 4, 0}, 7, false, true},  // an absent component differs from 0
        {"1.4.2", 7, {1, 4, 2}, 8, true, false},
        {"1.4.2.0", 3, {1, 4, 2}, 3, false, true},
        {"2.0.1.9", 3, {2, 0, 1, 9}, 3, true, true},
        {"1.5", 1, {1, 4}, 2, false, false},
    };
    for (const auto& c : cases) {
        Write("Tile.data", Wrapped("{\"coinsAmount\":1.0}", 3, c.stored, c.storedBuild));
        auto saves = NewRun({c.running, c.runningBuild});
        std::optional<CoinsRecord> loaded;
        // Copying the data out of the callback allows the checks to run after the load, and an
        // empty optional shows that the callback never ran.
        std::optional<LocalSaveVersionData> seen;
        ASSERT_TRUE(saves->TryToLoad("Tile", loaded, [&](const LocalSaveVersionData& v) { seen = v; }));
        ASSERT_TRUE(seen) << c.stored;
        EXPECT_EQ(seen->IsVersionsEquals(), c.versionsEqual) << c.stored << " vs " << c.running.ToString();
        EXPECT_EQ(seen->IsBuildNumbersEquals(), c.buildsEqual) << c.stored;
        // Mind the direction of the names: the Current data holds the build stored in the file,
        // and the Previous data holds the build that is running now.
        EXPECT_EQ(seen->CurrentBuildVersionData().Version().ToString(), c.stored);
        EXPECT_EQ(seen->CurrentBuildVersionData().BuildNumber(), c.storedBuild);
        EXPECT_EQ(seen->PreviousBuildVersionData(), BuildVersionData(c.running, c.runningBuild));
        EXPECT_EQ(seen->SaveVersion(), 3);
    }
    // No file: no callback.
    auto saves = NewRun();
    std::optional<CoinsRecord> loaded;
    bool called = false;
    EXPECT_FALSE(saves->TryToLoad("Missing", loaded, [&](const LocalSaveVersionData&) { called = true; }));
    EXPECT_FALSE(called);
}

TEST(VersionNumberTest, ParsesTwoToFourNumbers) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Two to four parts made of digits are accepted. Signs, leading spaces, empty parts and a
    // trailing point are refused, and so is 99999999999, which does not fit a 32-bit integer.
    const Case cases[] = {{"1.4", true},           {"1.4.2", true}, {"0.1.0.12", true}, {"1", false},
                          {"1.2.3.4.5", false},    {"", false},     {"1..2", false},    {"a.b", false},
                          {"-1.2", false},         {" 1.2", false}, {"1.2.", false},    {"1.+2", false},
                          {"99999999999.1", false}};
    for (const auto& c : cases) {
        auto v = VersionNumber::Parse(c.text);
        EXPECT_EQ(v.has_value(), c.valid) << '"' << c.text << '"';
        if (v) {
            // Accepted text must come back unchanged, so the number of parts is remembered: 1.4
            // does not turn into 1.4.0.
            EXPECT_EQ(v->ToString(), c.text);
        }
    }
    EXPECT_NE(*VersionNumber::Parse("1.4"), *VersionNumber::Parse("1.4.0"));
    EXPECT_NE(*VersionNumber::Parse("1.4.0"), *VersionNumber::Parse("1.4.0.0"));
}

// Of the five files only two produce items: the good one its record, and the corrupt one an empty
// optional along with an error in the log. The caller can thus tell that a file was damaged
// without losing the rest of the sequence.
TEST_F(SaveServiceTest, LoadAllYieldsRecordsAndAnEmptyItemForACorruptFile) {
    Write("Records/good.data", Wrapped("{\"coinsAmount\":5.0,\"isFirstLaunch\":true}"));
    Write("Records/corrupt.data", "{\"BuildVersionData\":{\"Vers");
    Write("Records/bare.data", "{\"coinsAmount\":9.0}");                     // no wrapped record: skipped
    Write("Records/nothing.data", "null");                                   // parses to nothing: skipped
    Write("Records/Deeper/ignored.data", Wrapped("{\"coinsAmount\":6.0}"));  // not recursive
    auto saves = NewRun();
    auto sequence = saves->LoadAll<CoinsRecord>("Records");
    ASSERT_TRUE(sequence);
    EXPECT_FALSE(_log.Contains("Couldn't load and parse")) << "nothing is read before iterating";
    std::vector<std::optional<CoinsRecord>> items(sequence->begin(), sequence->end());
    ASSERT_EQ(items.size(), 2u);
    // Directory order is not specified, so the good record is searched for instead of being
    // expected at index 0.
    auto good = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.has_value(); });
    ASSERT_NE(good, items.end());
    EXPECT_EQ((*good)->coinsAmount, 5.0);
    EXPECT_EQ(std::count(items.begin(), items.end(), std::nullopt), 1);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Couldn't load and parse: " + PathOf("Records/corrupt.data")));
    EXPECT_EQ(_log.Count(LogLevel::Error), 1);

    // A missing folder gives a sequence with no items, not an empty optional; the null service is
    // the one that returns no sequence.
    auto missing = saves->LoadAll<CoinsRecord>("NoSuchFolder");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->begin(), missing->end());
}

TEST_F(SaveServiceTest, LoadAllSkipsARecordOfTheWrongTypeWithTheFormatterWarnings) {
    Write("Records/wrong.data", Wrapped("{\"coinsAmount\":\"lots\"}"));
    // The service is a temporary and is gone when this statement ends, while reading starts only
    // with the iteration below. The sequence therefore has to work without the service that made
    // it.
    auto sequence = NewRun()->LoadAll<CoinsRecord>("Records");
    ASSERT_TRUE(sequence);
    // Valid JSON with a wrong field type is left out altogether and logged as a warning, unlike a
    // file that cannot be parsed, which yields an empty item and an error.
    EXPECT_EQ(sequence->begin(), sequence->end());
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "[Type Formatter] "));
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Unsupported type of reflection CoinsRecord"));
}

TEST_F(SaveServiceTest, BlockedSavingRefusesUntilForcedOnceAndStaysBlocked) {
    auto saves = NewRun();
    int fired = 0;
    // The handler saves its own call count as the coins, so the file later shows which call wrote
    // it: 1.0 after the first.
    saves->OnSaveAll().Add([&] {
        ++fired;
        saves->Save(CoinsRecord{fired * 1.0, false}, "PlayerModel");
    });
    saves->OnSaveAll().Add([&] { saves->Save(CoinsRecord{}, "Tiles/Hotel"); });
    EXPECT_TRUE(saves->IsSaveAllowed());
    saves->SetSaveState(false);
    EXPECT_FALSE(saves->IsSaveAllowed());

    // The refused Save and the refused SaveAll each log one warning, which gives the two equal
    // lines below. SaveAll stops before the handlers, so fired stays 0.
    saves->Save(CoinsRecord{}, "PlayerModel");
    saves->SaveAll(false);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(Exists("PlayerModel.data"));
    EXPECT_EQ(_log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Save isn't allowed", "Save isn't allowed"}));

    // Forcing has to reach the Save calls made inside the handlers too, otherwise they would be
    // refused and no file would appear. The block is back once SaveAll returns.
    saves->SaveAll(true);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(Exists("PlayerModel.data"));
    EXPECT_TRUE(Exists("Tiles/Hotel.data"));
    EXPECT_FALSE(saves->IsSaveAllowed());

    _log.Clear();
    // The refused 77 must leave the earlier file untouched, so 1.0 is still in it.
    saves->Save(CoinsRecord{77, false}, "PlayerModel");
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "Save isn't allowed"));
    EXPECT_NE(Read("PlayerModel.data").find("\"coinsAmount\":1.0"), std::string::npos);

    saves->SetSaveState(true);
    saves->SaveAll(false);
    EXPECT_EQ(fired, 2);
}

TEST_F(SaveServiceTest, LosingFocusPausingAndQuittingEachSaveEverything) {
    auto events = std::make_shared<NullEventsProvider>();
    // The service is built by hand because NewRun calls Initialize at once, and here the events
    // provider is set before that call.
    auto saves = std::make_unique<LocalStorageSaveService>(_root);
    saves->EventsProvider = events;
    saves->Initialize(BuildVersionData({1, 4}, 7));
    int fired = 0;
    saves->OnSaveAll().Add([&] { ++fired; });
    // Gaining focus and resuming from a pause are the harmless directions of the two events and
    // must not save.
    events->OnApplicationFocusEvent().Invoke(true);
    events->OnApplicationPauseEvent().Invoke(false);
    EXPECT_EQ(fired, 0);
    events->OnApplicationFocusEvent().Invoke(false);
    EXPECT_EQ(fired, 1);
    events->OnApplicationPauseEvent().Invoke(true);
    EXPECT_EQ(fired, 2);
    events->OnApplicationQuitEvent().Invoke();
    EXPECT_EQ(fired, 3);
    // The test still holds the provider, so the events can be raised after the service is gone. A
    // handler left behind would run on a destroyed object, hence the checks that the three lists
    // are empty.
    saves.reset();
    // A destroyed service is no longer listening.
    events->OnApplicationFocusEvent().Invoke(false);
    events->OnApplicationPauseEvent().Invoke(true);
    events->OnApplicationQuitEvent().Invoke();
    EXPECT_TRUE(events->OnApplicationFocusEvent().empty());
    EXPECT_TRUE(events->OnApplicationPauseEvent().empty());
    EXPECT_TRUE(events->OnApplicationQuitEvent().empty());
}

TEST_F(SaveServiceTest, DeleteSaveAndDeleteAllSaves) {
    auto saves = NewRun();
    saves->Save(CoinsRecord{}, "PlayerModel");
    saves->Save(CoinsRecord{}, "Hotel");
    saves->Save(CoinsRecord{}, "Folder/Inner");
    _log.Clear();

    // Deleting a key that has no file is silent: neither a warning nor an error.
    saves->DeleteSave("Nothing");
    EXPECT_TRUE(_log.lines().empty());
    saves->DeleteSave("Hotel");
    EXPECT_FALSE(Exists("Hotel.data"));
    EXPECT_EQ(_log.AllTexts(), std::vector<std::string>{"Save file " + PathOf("Hotel.data") + " deleted"});

    _log.Clear();
    saves->DeleteAllSaves();
    // The list is exact. Hotel is missing because it was deleted above, and Folder takes its inner
    // file along under a single line. The root itself remains, empty.
    EXPECT_EQ(_log.AllTexts(),
              (std::vector<std::string>{"Save file " + PathOf("PlayerModel.data") + " deleted",
                                        "Save directory " + PathOf("Folder") + " deleted with files.",
                                        "All Saves deleted"}));
    EXPECT_TRUE(std::filesystem::is_directory(_root));
    EXPECT_TRUE(std::filesystem::is_empty(_root));
}

TEST_F(SaveServiceTest, AFailedWriteIsReportedAndNotCountedAsSaved) {
    auto saves = NewRun();
    // A file named Blocker stands where the key needs a folder, so the record cannot be written.
    // The failure must show up as an error, without the Saved line, and leave Blocker as it was.
    Write("Blocker", "a file where a folder should be");
    saves->Save(CoinsRecord{}, "Blocker/PlayerModel");
    EXPECT_TRUE(
        _log.Contains(LogLevel::Error, "Can't write save data: " + PathOf("Blocker/PlayerModel.data")));
    EXPECT_FALSE(_log.Contains("Saved: Blocker/PlayerModel"));
    EXPECT_EQ(Read("Blocker"), "a file where a folder should be");
}

TEST(NullSaveServiceTest, AnswersNeutrallyAndWarns) {
    engine::LogCapture log;
    NullSaveService saves;
    EXPECT_FALSE(saves.IsSaveAllowed());
    int fired = 0;
    int id = saves.OnSaveAll().Add([&] { ++fired; });
    saves.Save(CoinsRecord{}, "PlayerModel");
    saves.SaveAll(true);
    saves.OnSaveChanged().Add([&] { ++fired; });
    saves.SaveChanged();
    saves.DeleteSave("PlayerModel");
    saves.DeleteAllSaves();
    saves.SetSaveState(true);
    // The optional starts filled so that the check proves the failed load empties it; an optional
    // that was empty from the start would pass either way. It is refilled before the second
    // overload for the same reason.
    std::optional<CoinsRecord> loaded = CoinsRecord{};
    EXPECT_FALSE(saves.TryToLoad("PlayerModel", loaded));
    EXPECT_FALSE(loaded);
    loaded = CoinsRecord{};
    EXPECT_FALSE(saves.TryToLoad("PlayerModel", loaded, [](const LocalSaveVersionData&) {}));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(saves.LoadAll<CoinsRecord>("Anything").has_value());
    EXPECT_EQ(fired, 0);
    // The count is exact, so adding or removing a call above changes it if that call warns.
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>(9, "NullSaveService is null class"));
    // Handlers are really stored and can be removed by their id, even though SaveAll never calls
    // them.
    saves.OnSaveAll().Remove(id);
    EXPECT_TRUE(saves.OnSaveAll().empty());
}
