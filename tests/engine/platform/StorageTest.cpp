/*
 * Checks the storage layer on real files in a temporary folder: PlayerPrefs saving and loading,
 * the handling of damaged or oversized preference files, and atomic writes that must leave the old
 * file whole when they fail. PlayerPrefs and the data path are static and outlive an Engine, so
 * tests call Reload to make values come from disk and not from memory. Many tests plant bytes
 * directly, reload, and then compare the values, the log and the files left behind. The last tests
 * cover the default folder and the joining of paths.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DamagedFiles.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads through Storage itself and records a test failure if that fails, whereas ReadRaw goes
// around Storage and gives an empty string for a missing file.
std::string ReadAll(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(Storage::ReadFile(p.string(), s)) << p;
    return s;
}

// Writes in place without Storage, so a test can plant content that PlayerPrefs would not produce.
void WriteRaw(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string ReadRaw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files in `dir` other than the given names: leftovers of a failed write.
std::vector<std::string> Leftovers(const fs::path& dir, std::vector<std::string> expected) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), n) == expected.end()) out.push_back(n);
    }
    return out;
}

// Points the data path at a "data" folder inside a fresh temporary one. That folder is not created
// here: saving has to create it, and tests that plant a file create it first.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vorsk-storage-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        previous = Storage::persistentDataPath();
        Storage::SetPersistentDataPath((dir / "data").string());
    }
    void TearDown() override {
        Storage::SetPersistentDataPath(previous);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path data() const { return dir / "data"; }
    fs::path prefsFile() const { return data() / "prefs.json"; }

    fs::path dir;
    std::string previous;
};

TEST_F(StorageTest, PreferencesSurviveANewEngine) {
    {
        Engine engine;
        PlayerPrefs::SetInt("level", 7);
        // The smallest int is spelled as a subtraction because 2147483648 alone does not fit an
        // int.
        PlayerPrefs::SetInt("negative", -2147483647 - 1);
        PlayerPrefs::SetFloat("volume", 0.1f);
        PlayerPrefs::SetString("name", "Zoë \"the\" tester\n");
        PlayerPrefs::SetString("empty", "");
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    Engine engine;
    // The store is static, so without this the values could come from memory and the file would
    // not be tested.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);  // exactly the same float
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë \"the\" tester\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    // The file is plain JSON of the values.
    auto doc = nlohmann::json::parse(ReadAll(prefsFile()));
    EXPECT_EQ(doc["level"], 7);
    // Widening 0.1f to double gives about 0.1000000015, which is not equal to 0.1. The file must
    // therefore hold the short decimal that reads back as the same float, not the widened value.
    EXPECT_EQ(doc["volume"].get<double>(), 0.1);
}

TEST_F(StorageTest, DefaultsTypesAndDeletion) {
    Engine engine;
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "x"), "x");

    // A key holds one type; reading it as another gives the default.
    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("k", 3), 3);
    // Setting a key again replaces its type along with its value, so the string read below falls
    // back to its default.
    PlayerPrefs::SetInt("k", 5);
    EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // Reading back from disk shows that the deletion itself was saved; a key left in the file
    // would reappear here.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    // Deleting everything leaves a file with an empty object, not a missing file.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(prefsFile())), nlohmann::json::object());
}

TEST_F(StorageTest, UnsavedChangesAreLostOnReloadButSavedOnQuit) {
    {
        Engine engine;
        PlayerPrefs::SetInt("kept", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::SetInt("dropped", 2);
    }  // the engine goes without quitting: nothing more is written
    {
        Engine engine;
        PlayerPrefs::Reload();
        EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
        EXPECT_FALSE(PlayerPrefs::HasKey("dropped"));
        // This engine is hooked afresh, though the store was already loaded.
        PlayerPrefs::SetInt("atQuit", 3);
        // Quitting saves pending changes without a call to Save, which is how "atQuit" reaches the
        // file that the next engine reads.
        engine.application().NotifyQuit();
    }
    Engine engine;
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("atQuit"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
}

TEST_F(StorageTest, ChangingTheDataFolderReadsTheNewFile) {
    Engine engine;
    PlayerPrefs::SetInt("where", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Storage::SetPersistentDataPath((dir / "other").string());
    // No Reload is called: changing the folder is enough to make the next read use the file there,
    // and this folder has none.
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    EXPECT_EQ(PlayerPrefs::filePath(), (dir / "other" / "prefs.json").string());
    Storage::SetPersistentDataPath(data().string() + "/");  // a trailing slash is the same folder
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

TEST_F(StorageTest, DamagedFileLogsOneWarningIsMovedAsideAndStartsEmpty) {
    // Covers JSON that breaks off, an empty file, bytes that are not JSON, and valid JSON whose
    // top level is an array or a number and not an object.
    const std::vector<std::string> damaged = {"{\"level\": 3", "", "[1, 2, 3]", "\x01\xff\xfe garbage", "42"};
    std::time_t now = 1700000000;
    // The clock captures now by reference, so the test moves time by changing that variable.
    DamagedFiles::SetClock([&now] { return std::chrono::system_clock::from_time_t(now); });
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        Engine engine;
        fs::create_directories(data());
        WriteRaw(prefsFile(), bytes);
        LogCapture log;
        // A later time gives each damaged file a name of its own. The clock then stands still, so
        // the Stamp() call below yields the same suffix that the move used.
        now += 60;
        PlayerPrefs::Reload();
        EXPECT_FALSE(PlayerPrefs::HasKey("level"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // Set aside before anything is written over it, and the warning names where.
        const fs::path aside = data() / "Damaged" / ("prefs.json." + DamagedFiles::Stamp());
        EXPECT_FALSE(fs::exists(prefsFile()));
        EXPECT_EQ(ReadRaw(aside), bytes);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved to " + aside.string()));
        // Reading again does not warn again, and saving replaces the damaged file.
        PlayerPrefs::GetInt("level");
        PlayerPrefs::SetInt("level", 4);
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    }
    // Five damaged files, the newest three kept.
    size_t kept = 0;
    // is_regular_file() adds 1 or 0, so this counts files and ignores folders.
    for (const auto& entry : fs::directory_iterator(data() / "Damaged")) kept += entry.is_regular_file();
    EXPECT_EQ(kept, 3u);
    // The installed clock refers to the local now, so it has to be removed before the test
    // returns.
    DamagedFiles::SetClock({});
}

TEST_F(StorageTest, ADamagedFileThatCannotBeMovedAsideIsNeverSavedOver) {
    Engine engine;
    fs::remove_all(data() / "Damaged");
    fs::create_directories(data());
    // A plain file with the folder's name blocks the move for every user, root included, which
    // permissions would not do.
    WriteRaw(data() / "Damaged", "a file where the folder would go");
    WriteRaw(prefsFile(), "{\"level\": 3");
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be moved aside"));
    PlayerPrefs::SetInt("level", 4);
    // Saving is refused while the damaged file is still in place, because writing would destroy
    // the one copy of the player's data. The new value stays in memory and is written once the
    // file is gone.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(ReadRaw(prefsFile()), "{\"level\": 3");
    // Once the damaged file is gone (the player removed it), saving works again.
    fs::remove(prefsFile());
    EXPECT_TRUE(PlayerPrefs::Save());
    fs::remove(data() / "Damaged");
}

TEST_F(StorageTest, APreferenceFileOverOneMebibyteIsRefusedWithAnErrorAndMovedAside) {
    const std::string record = "{\"level\": 3}";
    const size_t cap = DamagedFiles::kMaxStoredFileBytes;
    // Tests both sides of the limit: a file of exactly cap bytes loads, and one more byte is
    // refused.
    for (size_t size : {cap, cap + 1}) {
        SCOPED_TRACE(size);
        Engine engine;
        // Clears what an earlier pass or test left, so the check for this folder below speaks for
        // the current size alone.
        fs::remove_all(data() / "Damaged");
        fs::create_directories(data());
        // Trailing spaces are valid after a JSON value, so the two files differ in size and not in
        // meaning.
        WriteRaw(prefsFile(), record + std::string(size - record.size(), ' '));
        LogCapture log;
        PlayerPrefs::Reload();
        const bool tooLarge = size > cap;
        EXPECT_EQ(PlayerPrefs::GetInt("level"), tooLarge ? 0 : 3);
        EXPECT_EQ(log.Contains(LogLevel::Error, "more than the limit of 1048576"), tooLarge);
        EXPECT_EQ(fs::exists(prefsFile()), !tooLarge);
        EXPECT_EQ(fs::exists(data() / "Damaged"), tooLarge);
    }
}

TEST_F(StorageTest, ValuesOfOtherKindsAreSkippedWithOneWarning) {
    Engine engine;
    fs::create_directories(data());
    // The array, the null and 99999999999, which is beyond the int maximum of 2147483647, are
    // skipped; the other three load. Three skipped values still make a single warning.
    WriteRaw(prefsFile(), R"({"a": 1, "b": [1], "c": "x", "d": null, "e": 2.5, "f": 99999999999})");
    LogCapture log;
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("c"), "x");
    EXPECT_EQ(PlayerPrefs::GetFloat("e"), 2.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("d"));
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(StorageTest, SaveReportsAFolderThatCannotBeCreated) {
    Engine engine;
    WriteRaw(dir / "plain-file", "x");
    // The data folder would have to be created beneath a plain file, which fails whatever the
    // user's rights.
    Storage::SetPersistentDataPath((dir / "plain-file" / "data").string());
    PlayerPrefs::SetInt("v", 1);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("v"), 1);  // still in memory
}

TEST_F(StorageTest, AtomicWriteReplacesTheFile) {
    fs::path p = dir / "file.txt";
    ASSERT_TRUE(Storage::WriteFileAtomic(p.string(), "first"));
    ASSERT_TRUE(Storage::WriteFileAtomic(p.string(), "second, longer"));
    EXPECT_EQ(ReadAll(p), "second, longer");
    // Empty content is a valid write that must empty the file, not a case to skip.
    ASSERT_TRUE(Storage::WriteFileAtomic(p.string(), ""));
    EXPECT_EQ(ReadAll(p), "");
    EXPECT_TRUE(Leftovers(dir, {"file.txt"}).empty());
}

TEST_F(StorageTest, AtomicWriteFailuresKeepTheOldFile) {
    fs::path p = dir / "file.txt";
    ASSERT_TRUE(Storage::WriteFileAtomic(p.string(), "old"));

    // The folder does not exist: nothing can be created.
    std::string error;
    EXPECT_FALSE(Storage::WriteFileAtomic((dir / "no" / "such" / "f").string(), "x", &error));
    EXPECT_FALSE(error.empty());

    // The rename fails: the target is a folder that is not empty.
    fs::create_directories(dir / "taken");
    // rename cannot replace a folder that has something in it, so the write fails at its last
    // step, after the new content was written.
    WriteRaw(dir / "taken" / "inside", "i");
    error.clear();
    EXPECT_FALSE(Storage::WriteFileAtomic((dir / "taken").string(), "x", &error));
    EXPECT_NE(error.find("taken"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / "taken"));

    // The write itself fails part-way (here: the file-size limit, as a full disk would).
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; when it is ignored, the write returns an error that the
    // code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Just the soft limit is lowered, so the old value can be restored afterwards. With 16 bytes
    // allowed, the 4096-byte write cannot finish.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = Storage::WriteFileAtomic(p.string(), std::string(4096, 'n'), &error);
    // Restored before any check, because the limit holds for the whole process and would also hit
    // files written by later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);

    EXPECT_EQ(ReadAll(p), "old");
    EXPECT_TRUE(Leftovers(dir, {"file.txt", "taken"}).empty());
}

TEST_F(StorageTest, AtomicWriteInAReadOnlyFolderKeepsTheOldFile) {
    // Permission bits do not stop root, so the write below would succeed and the test would fail
    // for no good reason.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::path ro = dir / "ro";
    fs::create_directories(ro);
    ASSERT_TRUE(Storage::WriteFileAtomic((ro / "f").string(), "old"));
    // The file itself stays writable and its folder does not, so the failure shows that a write
    // needs to create a new name in the folder and does not fall back to overwriting in place.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(Storage::WriteFileAtomic((ro / "f").string(), "new"));
    // Write permission has to come back, or TearDown could not delete the file inside.
    fs::permissions(ro, fs::perms::owner_all);
    EXPECT_EQ(ReadAll(ro / "f"), "old");
    EXPECT_TRUE(Leftovers(ro, {"f"}).empty());
}

TEST(StoragePathTest, DefaultFolderFollowsTheDataHome) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Kept apart from the saved text, which is empty both for an unset variable and for one set to
    // nothing.
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(Storage::DefaultDataPath(), "/srv/xdg/vorsk");
    // A relative data home is ignored, so the result falls back to .local/share under HOME, the
    // same as when the variable is unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Storage::DefaultDataPath(), "/home/someone/.local/share/vorsk");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Storage::DefaultDataPath(), "/home/someone/.local/share/vorsk");

    // No else is needed: the variable was unset just above, so it is already as it was found.
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(StoragePathTest, Combine) {
    // Exactly one separator joins the parts, and a leading slash on the second does not restart
    // the path at the root. An empty first part adds no slash, so "b" stays relative.
    EXPECT_EQ(Storage::Combine("/a/", "/b"), "/a/b");
    EXPECT_EQ(Storage::Combine("/", "b"), "/b");
    EXPECT_EQ(Storage::Combine("", "b"), "b");
    EXPECT_EQ(Storage::Combine("a", "Saves/x.json"), "a/Saves/x.json");
}

}  // namespace
