// Every kind of damaged record file: loading never throws and reports what it found; a file that
// is neither a readable wrapper nor a readable bare record is moved aside, and no other record is
// touched.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "SaveTestSupport.h"

using engine::LogLevel;

namespace {

struct Damaged {
    const char* name;
    std::string content;
    bool loads;         // TryToLoad's answer; a file that does not load is moved aside
    double coins;       // the record read, when it loads
    bool callback;      // the version callback is told the build that wrote it
    bool shapeWarning;  // the file is not a JSON object, so it was tried as a bare record
    bool oddWarning;    // a version member was of the wrong kind; the record was read all the same
};

// A wrapper with one member's text replaced.
std::string WrappedWith(const std::string& member, const std::string& replacement) {
    std::string text = Wrapped("{\"coinsAmount\":5.0}");
    return text.replace(text.find(member), member.size(), replacement);
}

const Damaged kCases[] = {
    {"Empty", "", false, 0, false, false, false},
    {"Whitespace", "  \n ", false, 0, false, false, false},
    {"Truncated", "{\"BuildVersionData\":{\"Version\":\"1.4\",\"Build", false, 0, false, false, false},
    {"CutAfter60Bytes", Wrapped("{\"coinsAmount\":2500.25,\"isFirstLaunch\":false}").substr(0, 60), false, 0,
     false, false, false},
    {"Garbage", "not json at all", false, 0, false, false, false},
    {"Binary", std::string("\x00\xff\x13\x37", 4), false, 0, false, false, false},
    {"TrailingJunk", "{\"coinsAmount\":1.0} }", false, 0, false, false, false},
    {"TopLevelArray", "[1,2,3]", false, 0, false, true, false},
    {"TopLevelNumber", "42", false, 0, false, true, false},
    {"TopLevelString", "\"hello\"", false, 0, false, true, false},
    {"TopLevelNull", "null", false, 0, false, true, false},
    {"EmptyObject", "{}", false, 0, false, false, false},
    // Version members of an unexpected kind: the wrapper's record is still read, with no build record.
    {"BuildNumberAText", WrappedWith("\"BuildNumber\":7", "\"BuildNumber\":\"1\""), true, 5, false, false,
     true},
    {"CounterAText", WrappedWith("\"SaveVersion\":0", "\"SaveVersion\":\"4\""), true, 5, false, false, true},
    {"BuildRecordAText", WrappedWith("{\"Version\":\"1.4\",\"BuildNumber\":7}", "\"x\""), true, 5, false,
     false, true},
    {"CounterTooLarge", WrappedWith("\"SaveVersion\":0", "\"SaveVersion\":99999999999999"), true, 5, false,
     false, true},
    {"BuildRecordANumber", WrappedWith("{\"Version\":\"1.4\",\"BuildNumber\":7}", "5"), true, 5, false, false,
     true},
    {"VersionNotAVersion", Wrapped("{\"coinsAmount\":5.0}", 0, "one.four"), true, 5, false, false, true},
    {"VersionOneComponent", Wrapped("{\"coinsAmount\":5.0}", 0, "1"), true, 5, false, false, true},
    // A wrapper whose record does not fit the record's type is no record at all.
    {"RecordValueOfWrongType", Wrapped("{\"coinsAmount\":\"lots\",\"isFirstLaunch\":false}"), false, 0, false,
     false, false},
    {"RecordFlagOfWrongType", Wrapped("{\"coinsAmount\":1.0,\"isFirstLaunch\":\"yes\"}"), false, 0, false,
     false, false},
    {"RecordNotAnObject", Wrapped("5"), false, 0, false, false, false},
    {"RecordNull", Wrapped("null"), false, 0, false, false, false},
    {"RecordMissing", "{\"BuildVersionData\":{\"Version\":\"1.4\",\"BuildNumber\":7},\"SaveVersion\":0}",
     false, 0, false, false, false},
    {"BareRecordOfWrongType", "{\"coinsAmount\":true}", false, 0, false, false, false},
    {"BareRecordOfOtherMembers", "{\"gems\":3,\"level\":2}", false, 0, false, false, false},
    // Readable oddities that are not damage.
    {"BareRecord", "{\"coinsAmount\":6.0}", true, 6, false, false, false},
    {"WrapperWithoutBuildRecord", "{\"SaveVersion\":2,\"Save\":{\"coinsAmount\":7.0}}", true, 7, false, false,
     false},
    {"ByteOrderMark", "\xEF\xBB\xBF" + Wrapped("{\"coinsAmount\":3.0}"), true, 3, true, false, false},
    {"ExtraMembers", Wrapped("{\"coinsAmount\":4.0,\"gems\":[1]}").insert(1, "\"$type\":\"X\","), true, 4,
     true, false, false},
    {"IntegerCoins", Wrapped("{\"coinsAmount\":300}"), true, 300, true, false, false},
};

class DamagedFileTest : public SaveFolderTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFileTest, IsReportedAndMovedAsideOrReadInPlace) {
    const Damaged& c = GetParam();
    engine::DamagedFiles::SetClock([] { return std::chrono::system_clock::from_time_t(1700000000); });
    const std::string other = Wrapped("{\"coinsAmount\":1.0,\"isFirstLaunch\":false}", 3);
    Write("PlayerModel.data", c.content);
    Write("Other.data", other);

    auto saves = NewRun();
    std::optional<CoinsRecord> loaded;
    bool called = false;
    bool result = false;
    EXPECT_NO_THROW(result = saves->TryToLoad("PlayerModel", loaded,
                                              [&](const LocalSaveVersionData&) { called = true; }));
    EXPECT_EQ(result, c.loads);
    EXPECT_EQ(loaded.has_value(), c.loads);
    if (c.loads && loaded) {
        EXPECT_EQ(loaded->coinsAmount, c.coins);
    }
    const std::string aside = _damaged->File("PlayerModel.data.20231114T221320Z");
    if (!c.loads) {
        auto errors = _log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Can't parse save data: " + PathOf("PlayerModel.data") + ". Error ", 0), 0u)
            << errors[0];
        // Moved before the caller writes its default, and the log says where.
        EXPECT_FALSE(Exists("PlayerModel.data"));
        EXPECT_EQ(DamagedNames(), std::vector<std::string>{"PlayerModel.data.20231114T221320Z"});
        EXPECT_EQ(_damaged->Read("PlayerModel.data.20231114T221320Z"), c.content);
        EXPECT_TRUE(_log.Contains(LogLevel::Warning, "was moved to " + aside));
    } else {
        EXPECT_EQ(_log.Count(LogLevel::Error), 0);
        EXPECT_EQ(Read("PlayerModel.data"), c.content);
        EXPECT_TRUE(DamagedNames().empty());
    }
    EXPECT_EQ(_log.Contains(LogLevel::Warning, "is not a save wrapper"), c.shapeWarning);
    EXPECT_EQ(_log.Contains(LogLevel::Warning, "has a version member of the wrong kind"), c.oddWarning);
    EXPECT_EQ(called, c.callback);

    EXPECT_EQ(Read("Other.data"), other);
    std::optional<CoinsRecord> sibling;
    EXPECT_TRUE(saves->TryToLoad("Other", sibling));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counter of a wrapper whose version members are odd: its own when it is a 32-bit integer,
// else 1, so the next save writes one more.
TEST_F(SaveFolderTest, OddVersionMembersKeepTheirRecordAndCountFromOne) {
    struct Case {
        std::string member, replacement;
        int nextSaveVersion;
    };
    const Case cases[] = {
        {"\"BuildNumber\":7", "\"BuildNumber\":\"1\"", 4},
        {"\"SaveVersion\":3", "\"SaveVersion\":\"4\"", 2},
        {"{\"Version\":\"1.4\",\"BuildNumber\":7}", "\"x\"", 4},
        {"\"SaveVersion\":3", "\"SaveVersion\":99999999999999", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        std::string text = Wrapped("{\"coinsAmount\":42.0,\"isFirstLaunch\":true}", 3);
        text.replace(text.find(c.member), c.member.size(), c.replacement);
        Write("PlayerModel.data", text);
        auto saves = NewRun();
        std::optional<CoinsRecord> loaded;
        ASSERT_TRUE(saves->TryToLoad("PlayerModel", loaded));
        EXPECT_EQ(loaded->coinsAmount, 42);
        EXPECT_TRUE(loaded->isFirstLaunch);
        EXPECT_EQ(Read("PlayerModel.data"), text);
        saves->Save(*loaded, "PlayerModel");
        EXPECT_NE(Read("PlayerModel.data").find("\"SaveVersion\":" + std::to_string(c.nextSaveVersion) + ","),
                  std::string::npos)
            << Read("PlayerModel.data");
    }
    EXPECT_TRUE(DamagedNames().empty());
}

TEST_F(SaveFolderTest, TheNewestThreeDamagedCopiesOfAKeyAreKept) {
    auto when = std::make_shared<std::time_t>(1700000000);
    engine::DamagedFiles::SetClock([when] { return std::chrono::system_clock::from_time_t(*when); });
    struct Step {
        const char* key;
        std::time_t at;
        std::vector<std::string> kept;  // the key's copies afterwards
    };
    const Step steps[] = {
        {"Hotel", 1700000000, {"Hotel.data.20231114T221320Z"}},
        {"Hotel", 1700000000, {"Hotel.data.20231114T221320Z", "Hotel.data.20231114T221320Z-2"}},
        {"Hotel",
         1700000061,
         {"Hotel.data.20231114T221320Z", "Hotel.data.20231114T221320Z-2", "Hotel.data.20231114T221421Z"}},
        {"Hotel",
         1800000000,
         {"Hotel.data.20231114T221320Z-2", "Hotel.data.20231114T221421Z", "Hotel.data.20270115T080000Z"}},
        // Another key's copies do not count against this one's.
        {"Hotel_pool", 1800000000, {"Hotel_pool.data.20270115T080000Z"}},
        {"Hotel",
         1800000001,
         {"Hotel.data.20231114T221421Z", "Hotel.data.20270115T080000Z", "Hotel.data.20270115T080001Z"}},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(n));
        *when = step.at;
        Write(std::string(step.key) + ".data", "cut " + std::to_string(n++));
        std::optional<CoinsRecord> loaded;
        EXPECT_FALSE(NewRun()->TryToLoad(step.key, loaded));
        std::vector<std::string> kept;
        for (const auto& name : DamagedNames())
            if (name.rfind(std::string(step.key) + ".data.", 0) == 0) kept.push_back(name);
        EXPECT_EQ(kept, step.kept);
    }
    // The newest copy holds the last damaged text.
    EXPECT_EQ(_damaged->Read("Hotel.data.20270115T080001Z"), "cut 5");
}

TEST_F(SaveFolderTest, DamagedCopiesLieOutsideTheSaveRootAndKeepTheirFolders) {
    engine::DamagedFiles::SetClock([] { return std::chrono::system_clock::from_time_t(1700000000); });
    // The service's own layout: "Damaged" beside the save root.
    const std::string root = _scratch->File("Saves");
    Write("Saves/Tiles/Hotel.data", "{\"coinsAmount\":");
    Write("Saves/Tiles/Reactor.data", Wrapped("{\"coinsAmount\":2.0}"));
    LocalStorageSaveService saves(root);
    saves.Initialize(BuildVersionData(VersionNumber(1, 4), 7));
    EXPECT_EQ(saves.DamagedFolder(), _scratch->File("Damaged"));
    std::optional<CoinsRecord> loaded;
    EXPECT_FALSE(saves.TryToLoad("Tiles/Hotel", loaded));
    EXPECT_EQ(Read("Damaged/Tiles/Hotel.data.20231114T221320Z"), "{\"coinsAmount\":");

    std::vector<double> listed;
    auto all = saves.LoadAll<CoinsRecord>("Tiles");
    ASSERT_TRUE(all.has_value());
    for (const auto& item : *all) listed.push_back(item ? item->coinsAmount : -1);
    EXPECT_EQ(listed, std::vector<double>{2.0});
    saves.DeleteAllSaves();
    EXPECT_FALSE(Exists("Saves/Tiles/Reactor.data"));
    EXPECT_TRUE(Exists("Damaged/Tiles/Hotel.data.20231114T221320Z"));
}

TEST_F(SaveFolderTest, AStoredFileOverOneMebibyteIsRefusedAndMovedAside) {
    engine::DamagedFiles::SetClock([] { return std::chrono::system_clock::from_time_t(1700000000); });
    const size_t cap = engine::DamagedFiles::kMaxStoredFileBytes;
    const std::string record = Wrapped("{\"coinsAmount\":8.0}");
    struct Case {
        size_t size;
        bool loads;
    };
    const Case cases[] = {{cap - 1, true}, {cap, true}, {cap + 1, false}, {100 * cap, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        _log.Clear();
        Write("PlayerModel.data", record + std::string(c.size - record.size(), ' '));
        auto saves = NewRun();
        std::optional<CoinsRecord> loaded;
        EXPECT_EQ(saves->TryToLoad("PlayerModel", loaded), c.loads);
        EXPECT_EQ(Exists("PlayerModel.data"), c.loads);
        EXPECT_EQ(_log.Contains(LogLevel::Error, "more than the limit of 1048576"), !c.loads);
        if (!c.loads) {
            EXPECT_TRUE(_log.Contains(LogLevel::Warning, "was moved to " + _damaged->path()));
            std::error_code ec;
            std::filesystem::remove_all(_damaged->path(), ec);
        }
    }
}

}  // namespace

namespace {

// When the damaged file cannot be moved aside (its folder cannot be made), the record is not
// written over it either: the player's file stays as it was until it is deleted on purpose.
TEST_F(SaveFolderTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    Write("Blocked", "a file where the damaged folder would go");
    Write("PlayerModel.data", "{\"coinsAmount\":12");
    LocalStorageSaveService saves(_root, PathOf("Blocked/Damaged"));
    saves.Initialize(BuildVersionData(VersionNumber(1, 4), 7));
    std::optional<CoinsRecord> loaded;
    EXPECT_FALSE(saves.TryToLoad("PlayerModel", loaded));
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Can't move the unreadable save data"));
    saves.Save(CoinsRecord{10000}, "PlayerModel");
    EXPECT_EQ(Read("PlayerModel.data"), "{\"coinsAmount\":12");
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "could not be moved aside, so it is kept as it is"));
    saves.Save(CoinsRecord{5}, "OtherModel");  // other records save as usual
    EXPECT_TRUE(Exists("OtherModel.data"));

    saves.DeleteSave("PlayerModel");
    saves.Save(CoinsRecord{10000}, "PlayerModel");
    EXPECT_NE(Read("PlayerModel.data").find("10000"), std::string::npos);
}

}  // namespace
