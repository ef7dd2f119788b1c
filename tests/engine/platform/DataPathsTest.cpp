/*
 * Pins the file and folder names that DataPaths derives from its root, and checks that they follow
 * the root whether it is set through DataPaths or through Storage. The root is shared static
 * state, so the fixture saves it before a test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/DataPaths.h"
#include "engine/storage/Storage.h"

using engine::DataPaths;

namespace {

class DataPathsTest : public ::testing::Test {
  protected:
    void SetUp() override { _previous = DataPaths::Root(); }
    void TearDown() override { DataPaths::SetRoot(_previous); }

  private:
    std::string _previous;
};

// Other programs and earlier builds read these files, so every name is pinned byte for byte.
TEST_F(DataPathsTest, EveryPathIsItsFixedNameInTheDataFolder) {
    struct Case {
        const char* what;
        // A getter instead of a stored value, so that the path is fetched again after the loop
        // below has changed the root.
        const std::string& (*path)();
        const char* expected;
    };
    const Case cases[] = {
        {"saves", &DataPaths::SavesFolder, "/tmp/vorsk-data/Saves"},
        {"consent folder", &DataPaths::ConsentFolder, "/tmp/vorsk-data/.OrvikSDK/"},
        {"consent record", &DataPaths::ConsentFile, "/tmp/vorsk-data/.OrvikSDK/user_consent.save"},
        {"events", &DataPaths::EventsFile, "/tmp/vorsk-data/sdk_events.jsonl"},
        {"preferences", &DataPaths::PreferencesFile, "/tmp/vorsk-data/prefs.json"},
        {"log", &DataPaths::LogFile, "/tmp/vorsk-data/vorsk.log"},
        {"damaged files", &DataPaths::DamagedFolder, "/tmp/vorsk-data/Damaged"},
    };
    // A trailing separator names the same folder and is not doubled in any path.
    for (const char* root : {"/tmp/vorsk-data", "/tmp/vorsk-data//"}) {
        DataPaths::SetRoot(root);
        EXPECT_EQ(DataPaths::Root(), "/tmp/vorsk-data") << root;
        for (const Case& c : cases) EXPECT_EQ(c.path(), c.expected) << c.what << " under " << root;
    }
}

TEST_F(DataPathsTest, PathsFollowTheRootHoweverItIsSet) {
    // The reference must show the new text after a root change, so the string behind it has to be
    // updated in place, not replaced by another object.
    const std::string& saves = DataPaths::SavesFolder();  // held across the changes
    DataPaths::SetRoot("/tmp/first");
    EXPECT_EQ(engine::Storage::persistentDataPath(), "/tmp/first");
    EXPECT_EQ(saves, "/tmp/first/Saves");
    engine::Storage::SetPersistentDataPath("/tmp/second/");
    EXPECT_EQ(DataPaths::Root(), "/tmp/second");
    EXPECT_EQ(saves, "/tmp/second/Saves");
    EXPECT_EQ(DataPaths::ConsentFile(), "/tmp/second/.OrvikSDK/user_consent.save");
}

}  // namespace
