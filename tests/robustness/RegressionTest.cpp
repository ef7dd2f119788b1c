// Inputs that broke a reader once, kept so they stay fixed, with the message each must give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fuzz.h"
#include "Targets.h"
#include "app/lib/Script.h"
#include "engine/core/Log.h"
#include "ioc/InjectionBinder.h"
#include "persistence/LocalStorageSaveService.h"

using namespace vorsk;

namespace {

using ::testing::HasSubstr;

// Turns failures reported by the targets into test failures and captures the log. The tests feed
// an input and then look for the expected error text. GoogleTest builds a new fixture for each
// test, so the capture is new each time and needs clearing only between cases inside one test.
class Regression : public ::testing::Test {
  protected:
    void SetUp() override {
        robust::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { robust::SetFailureHandler(nullptr); }
    bool Logged(engine::LogLevel level, const std::string& fragment) const {
        return _log.Contains(level, fragment);
    }
    std::string AllLog() const {
        std::string out;
        for (auto& t : _log.AllTexts()) out += t + "\n";
        // Cut to 4000 characters, since a failing case could otherwise print a huge log.
        return out.substr(0, 4000);
    }
    engine::LogCapture _log;
};

TEST_F(Regression, PrefabsThatContainThemselvesAreCutAtTheFirstRepeat) {
    // Ten copies of itself per level used to build ten to the eighth objects before the depth limit.
    robust::SceneText(R"({"objects": [{"prefab": "Prefabs/Self", "id": "s"}]})");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Prefabs/Self")) << AllLog();
    robust::SceneText(R"({"objects": [{"prefab": "Prefabs/A", "id": "a"}]})");
    // The log still holds the first scene's error here; the check works because "Prefabs/Self"
    // does not contain "Prefabs/A".
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Prefabs/A")) << AllLog();
}

TEST_F(Regression, DeeplyNestedSceneDataIsAnErrorNotACrash) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case puts the depth in a different place: the object tree, one component field, and the
    // document itself, which isn't even an object.
    const Case cases[] = {
        {"children", "{\"objects\": [" + robust::Nested("{\"children\": [", "]}", 100000) + "]}"},
        {"field value", R"({"objects": [{"components": [{"type": "Sink", "v3": )" +
                            robust::Nested("[", "]", 100000) + "}]}]}"},
        {"document", robust::Nested("[", "]", 200000)},
    };
    for (const auto& c : cases) {
        // All cases expect the same text, so an earlier case's error would satisfy a later check
        // if it stayed in the log.
        _log.Clear();
        robust::SceneText(c.text);
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "Scenes/Fuzz.json")) << c.what << "\n" << AllLog();
    }
}

TEST_F(Regression, DeeplyNestedSaveFileIsUnreadableNotACrash) {
    // The fields around the nesting have an ordinary save's form, so the depth sits inside "Save";
    // the second input nests from the very first character.
    robust::SaveFileText(R"({"BuildVersionData":{"Version":"1.4","BuildNumber":7},"SaveVersion":1,"Save":)" +
                         robust::Nested("[", "]", 200000) + "}");
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Can't parse save data:")) << AllLog();
    _log.Clear();
    // Nested objects need a value at the centre, hence the "1"; nested arrays may end empty.
    robust::SaveFileText(robust::Nested("{\"a\":", "}", 200000, "1"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Can't parse save data:")) << AllLog();
}

TEST_F(Regression, ResourcePathsWithNulBytesStayInsideTheRoot) {
    // The explicit length keeps the zero byte and what follows it; built from the literal alone,
    // the string would stop at "..". The test has no expectation of its own, so a failure comes
    // from the target.
    robust::ResourcePath(std::string("..\0/outside", 11));
    robust::ResourcePath(std::string("Prefabs/..\0/../outside", 22));
}

TEST_F(Regression, SaveKeysThatLeaveTheSaveFolderAreRefused) {
    // "Folder/../../escape" goes one folder down and two up, so it ends outside although it starts
    // inside.
    for (const std::string& key : std::vector<std::string>{"../escape", "../../escape", "Folder/../../escape",
                                                           "../Saves/Elsewhere", std::string("../\0x", 4)}) {
        _log.Clear();
        robust::SaveKey(key);
        EXPECT_TRUE(Logged(engine::LogLevel::Error, key)) << key << "\n" << AllLog();
    }
}

TEST_F(Regression, DeleteSaveDoesNotReachOutsideTheSaveFolder) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / "vorsk-robust-delete";
    // Clears what an interrupted run may have left, so the test starts from a known folder.
    fs::remove_all(base);
    fs::create_directories(base / "Saves");
    // The file sits beside the save folder, exactly where "../prefs" with ".json" would lead. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // service starts.
    std::ofstream(base / "prefs.json") << "{}";
    LocalStorageSaveService service((base / "Saves").string());
    service.Initialize(BuildVersionData(VersionNumber(1, 4), 7));
    service.DeleteSave("../prefs", ".json");
    EXPECT_TRUE(fs::exists(base / "prefs.json"));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "leads outside the save folder")) << AllLog();
    fs::remove_all(base);
}

// The largest float is about 3.4e38, so 1e39 is too large while 3e38 still fits, as the last check
// confirms for both signs.
TEST_F(Regression, ScriptNumbersPastAFloatAreBadLines) {
    // Found by fuzz_script: the point became infinite and the drag moved the touch through NaN.
    for (const char* text : {"1 drag 10 10 2000000000000000000000000000000000000000000 200 0.5",
                             "0 tap 1e39 5", "0 touch-down 0 5 -1e300", "0 wheel 1e40"}) {
        app::ScriptParseResult parsed = app::ParseScript(text, "s.txt");
        // Stops the test here if there is no error, because the next lines read the first one.
        ASSERT_EQ(parsed.errors.size(), 1u) << text;
        EXPECT_THAT(parsed.errors[0], ::testing::StartsWith("s.txt:1: bad ")) << text;
        EXPECT_THAT(parsed.errors[0], HasSubstr("too large")) << text;
    }
    EXPECT_TRUE(app::ParseScript("0 tap 3e38 -3e38", "s.txt").ok());
}

// Declared ahead because the two types refer to each other.
struct Chicken;
struct Egg {
    ioc::Inject<Chicken> chicken;
};
struct Chicken {
    ioc::Inject<Egg> egg;
};

TEST_F(Regression, FactoryBindingsThatNeedThemselvesAreAnError) {
    // Each creation asked for the other without end and overflowed the stack.
    ioc::InjectionBinder binder;
    binder.Bind<Egg>();
    binder.Bind<Chicken>();
    auto egg = binder.GetInstance<Egg>();
    // The request must still give an Egg: the cycle Egg, Chicken, Egg is reported in the log, not
    // by a null result.
    ASSERT_NE(egg, nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "depends on itself")) << AllLog();
}

}  // namespace
