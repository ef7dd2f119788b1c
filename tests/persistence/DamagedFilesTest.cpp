// Every kind of damaged record file: loading never throws, reports what it found, and touches
// neither the damaged file nor any other record.
#include "SaveTestSupport.h"

using engine::LogLevel;

namespace {

struct Damaged {
    const char* name;
    std::string content;
    bool loads;         // TryToLoad's answer
    double coins;       // the record read, when it loads
    bool parseError;    // "Can't parse save data: <path>. Error ..." is logged
    bool shapeWarning;  // the wrapper did not fit and the whole text was read as the record
};

const Damaged kCases[] = {
    {"Empty", "", false, 0, true, false},
    {"Whitespace", "  \n ", false, 0, true, false},
    {"Truncated", "{\"BuildVersionData\":{\"Version\":\"1.4\",\"Build", false, 0, true, false},
    {"Garbage", "not json at all", false, 0, true, false},
    {"Binary", std::string("\x00\xff\x13\x37", 4), false, 0, true, false},
    {"TrailingJunk", "{\"coinsAmount\":1.0} }", false, 0, true, false},
    {"TopLevelArray", "[1,2,3]", false, 0, true, true},
    {"TopLevelNumber", "42", false, 0, true, true},
    {"TopLevelString", "\"hello\"", false, 0, true, true},
    {"TopLevelNull", "null", false, 0, true, true},
    // Well-formed but a wrapper member of the wrong kind: the whole text is read as the record,
    // which knows none of its members and so keeps its defaults.
    {"BuildRecordNotAnObject", "{\"BuildVersionData\":5,\"SaveVersion\":0,\"Save\":{\"coinsAmount\":5.0}}",
     true, 10000, false, true},
    {"CounterNotANumber",
     Wrapped("{\"coinsAmount\":5.0}")
         .replace(Wrapped("").find("\"SaveVersion\":0"), 15, "\"SaveVersion\":\"x\""),
     true, 10000, false, true},
    {"CounterTooLarge",
     Wrapped("{\"coinsAmount\":5.0}", 0)
         .replace(Wrapped("").find("\"SaveVersion\":0"), 15, "\"SaveVersion\":99999999999"),
     true, 10000, false, true},
    {"VersionNotAVersion", Wrapped("{\"coinsAmount\":5.0}", 0, "one.four"), true, 10000, false, true},
    {"VersionOneComponent", Wrapped("{\"coinsAmount\":5.0}", 0, "1"), true, 10000, false, true},
    // A wrapper whose record does not fit the record's type is no record at all.
    {"RecordValueOfWrongType", Wrapped("{\"coinsAmount\":\"lots\",\"isFirstLaunch\":false}"), false, 0, true,
     false},
    {"RecordFlagOfWrongType", Wrapped("{\"coinsAmount\":1.0,\"isFirstLaunch\":\"yes\"}"), false, 0, true,
     false},
    {"RecordNotAnObject", Wrapped("5"), false, 0, true, false},
    {"RecordMissing", "{\"BuildVersionData\":{\"Version\":\"1.4\",\"BuildNumber\":7},\"SaveVersion\":0}",
     false, 0, true, false},
    {"BareRecordOfWrongType", "{\"coinsAmount\":true}", false, 0, true, false},
    // Readable oddities that are not damage.
    {"ByteOrderMark", "\xEF\xBB\xBF" + Wrapped("{\"coinsAmount\":3.0}"), true, 3, false, false},
    {"ExtraMembers", Wrapped("{\"coinsAmount\":4.0,\"gems\":[1]}").insert(1, "\"$type\":\"X\","), true, 4,
     false, false},
    {"IntegerCoins", Wrapped("{\"coinsAmount\":300}"), true, 300, false, false},
};

class DamagedFileTest : public SaveFolderTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFileTest, IsReportedAndTouchesNothing) {
    const Damaged& c = GetParam();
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
    if (c.parseError) {
        auto errors = _log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Can't parse save data: " + PathOf("PlayerModel.data") + ". Error ", 0), 0u)
            << errors[0];
    } else {
        EXPECT_EQ(_log.Count(LogLevel::Error), 0);
    }
    EXPECT_EQ(_log.Contains(LogLevel::Warning, "is not a save wrapper"), c.shapeWarning);
    // Only a well-formed wrapper with a build record reaches the version callback.
    EXPECT_EQ(called, c.loads && !c.shapeWarning);

    EXPECT_EQ(Read("PlayerModel.data"), c.content);
    EXPECT_EQ(Read("Other.data"), other);
    std::optional<CoinsRecord> sibling;
    EXPECT_TRUE(saves->TryToLoad("Other", sibling));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
