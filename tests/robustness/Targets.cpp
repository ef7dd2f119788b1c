/*
 * Feeds raw bytes to the scene, resource, save, preferences and script readers and checks rules
 * that must hold whatever the bytes are. Each entry point prepares files or objects to work on,
 * runs the reader and reports a broken rule through Check. The types in the unnamed namespace are
 * registered during static initialisation so that the data can name them. The resource root and
 * the persistent data path are global, so the entry points that set them do so before building an
 * Engine and move them away after that Engine is gone. The sample functions return well-formed
 * documents that use the same type names, keys and paths.
 */
#include "Targets.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "Fuzz.h"
#include "app/lib/Script.h"
#include "app/lib/ScriptPlayer.h"
#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "persistence/LocalStorageSaveService.h"
#include "persistence/RecordJson.h"

using namespace vorsk;

namespace fs = std::filesystem;

namespace robust {

namespace {

// ---- types the fuzzed data can name ---------------------------------------------------------

enum class Kind { One = 1, Two = 2 };
// Registration happens as a side effect of initialising this constant, before a target can run.
// The strings are the spellings the data uses. Neither value is 0, so a zeroed Kind matches no
// registered name.
const bool kKind = engine::RegisterEnum<Kind>("Robust.Kind", {{"One", Kind::One}, {"Two", Kind::Two}});

struct Span {
    float minValue = 0;
    float maxValue = 1;
};
const auto kSpan = engine::RegisterStruct<Span>("Robust.Span", [](auto& f) {
    f.Field("minValue", &Span::minValue);
    f.Field("maxValue", &Span::maxValue);
});

// The config asset type the data can load. Through next, one file can pull in another, so files
// can form chains and loops, which ConfigAssetText has to break.
struct RobustConfig : engine::ConfigAsset {
    int level = 0;
    std::string title;
    std::vector<Span> spans;
    // An asset naming itself here would keep itself alive (shared ownership), so the data only
    // names other assets.
    std::shared_ptr<RobustConfig> next;
};
const auto kConfig = engine::RegisterConfigAsset<RobustConfig>("RobustConfig", [](auto& f) {
    f.Field("level", &RobustConfig::level)
        .Field("title", &RobustConfig::title)
        .Field("spans", &RobustConfig::spans)
        .Field("next", &RobustConfig::next);
});

// Has fields of many shapes so that one component in the data reaches many readers: numbers of
// several widths, nested lists, maps with number and enum keys, an optional, references, assets
// and an event. A new field must also be registered in kSink below, or the data cannot name it.
struct Sink : engine::Component {
    int i = 0;
    // Eight bits wide, so numbers below 0 or above 255 in the data do not fit. The sample's 200
    // fits here but would not fit a signed byte.
    uint8_t small = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    Kind kind = Kind::One;
    engine::Vector2 v2{};
    engine::Vector3 v3{};
    engine::Vector2Int vi{};
    engine::Quaternion q = engine::math::Identity();
    engine::Color color;
    engine::Rect rect;
    std::vector<int> ints;
    std::vector<std::vector<float>> grid;
    std::map<int, std::string> byNumber;
    std::map<Kind, float> byKind;
    std::optional<Span> span;
    // A plain int registered with LayerMaskField instead of Field; the sample scene writes it as a
    // list of layer names.
    int mask = 0;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<Sink> other;
    std::vector<engine::Ref<engine::Transform>> transforms;
    std::shared_ptr<engine::Prefab> prefab;
    std::shared_ptr<RobustConfig> config;
    engine::SceneEvent onPoke;
    int pokes = 0;
    void Poke() { ++pokes; }
    void PokeWith(int n) { pokes += n; }
    // Fires the event the data wired up, then may destroy another object, so objects disappear
    // during a frame while references to them are still held.
    void Update() override {
        onPoke.Invoke();
        // Holds when pokes is 3, 10, 17 and so on. A negative pokes gives a zero or negative
        // remainder, so it never destroys. The comparison with this keeps a Sink that refers to
        // itself from removing itself here.
        if (other && other.get() != this && pokes % 7 == 3) engine::Destroy(&other->gameObject());
    }
};
const auto kSink = engine::RegisterComponent<Sink>("Sink", [](auto& f) {
    f.Field("i", &Sink::i)
        .Field("small", &Sink::small)
        .Field("f", &Sink::f)
        .Field("d", &Sink::d)
        .Field("b", &Sink::b)
        .Field("s", &Sink::s)
        .Field("kind", &Sink::kind)
        .Field("v2", &Sink::v2)
        .Field("v3", &Sink::v3)
        .Field("vi", &Sink::vi)
        .Field("q", &Sink::q)
        .Field("color", &Sink::color)
        .Field("rect", &Sink::rect)
        .Field("ints", &Sink::ints)
        .Field("grid", &Sink::grid)
        .Field("byNumber", &Sink::byNumber)
        .Field("byKind", &Sink::byKind)
        .Field("span", &Sink::span)
        .LayerMaskField("mask", &Sink::mask)
        .Field("obj", &Sink::obj)
        .Field("other", &Sink::other)
        .Field("transforms", &Sink::transforms)
        .Field("prefab", &Sink::prefab)
        .Field("config", &Sink::config)
        .Field("onPoke", &Sink::onPoke)
        .Method("Poke", &Sink::Poke)
        .Method("PokeWith", &Sink::PokeWith);
});

// ---- folders ---------------------------------------------------------------------------------

std::string ReadFile(const fs::path& file) {
    // A file that cannot be opened gives an empty string, so callers cannot tell a missing file
    // from an empty one.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a folder holds, file by file, for "nothing else was touched" checks.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    // Keys are relative to dir and use forward slashes, for example "Saves/Folder/Other.data",
    // which is the form SaveKey builds for comparison.
    std::map<std::string, std::string> out;
    std::error_code ec;
    // The iterator is built and advanced with an error code, so a missing folder gives an empty
    // map instead of an exception.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec))
            out[fs::relative(it->path(), dir).generic_string()] = ReadFile(it->path());
    return out;
}

// Planted in files beside the assets root. ResourcePath searches what it loads for this text, so
// no file inside the root may contain it.
constexpr const char* kOutsideText = "OUTSIDE THE ASSETS FOLDER";

// <scratch>/assets: prefabs that nest themselves and each other, a config asset, and beside the
// folder a file no resource path may reach.
const fs::path& AssetsRoot() {
    // The initialiser runs once per process and later calls reuse the same files, so a target must
    // leave this folder as it found it.
    static const fs::path root = [] {
        fs::path base = ScratchRoot() / "res";
        fs::path r = base / "assets";
        WriteFile(base / "outside.txt", kOutsideText);
        WriteFile(base / "outside.json", std::string("{\"text\": \"") + kOutsideText + "\"}");
        WriteFile(r / "Prefabs/Good.json",
                  R"({"objects": [{"id": "root", "name": "Good", "components": [{"type": "Sink", "i": 4}]},
                      {"id": "kid", "parent": "root", "components": [{"type": "Sink", "obj": "root"}]}]})");
        // Ten copies of itself: without a guard, ten to the power of the nesting limit objects.
        std::string self = R"({"objects": [{"id": "root", "name": "Self"})";
        for (int k = 0; k < 10; ++k) self += R"(, {"prefab": "Prefabs/Self", "parent": "root"})";
        WriteFile(r / "Prefabs/Self.json", self + "]}");
        // A and B each nest the other twice, so unguarded nesting would double the copies at each
        // level. Neither file names itself, so looking only for a prefab that names itself would
        // miss this loop.
        WriteFile(
            r / "Prefabs/A.json",
            R"({"objects": [{"id": "a"}, {"prefab": "Prefabs/B", "parent": "a"}, {"prefab": "Prefabs/B", "parent": "a"}]})");
        WriteFile(
            r / "Prefabs/B.json",
            R"({"objects": [{"id": "b"}, {"prefab": "Prefabs/A", "parent": "b"}, {"prefab": "Prefabs/A", "parent": "b"}]})");
        // SampleScene names this path in its config field. ConfigAssetText works under a different
        // root and writes its own Leaf there.
        WriteFile(r / "Configs/Leaf.json", R"({"type": "RobustConfig", "level": 2})");
        WriteFile(r / "Texts/Hello.txt", "hello");
        return r;
    }();
    return root;
}

// ---- save records ----------------------------------------------------------------------------

struct Record {
    double coinsAmount = 10000;
    bool isFirstLaunch = false;
    int32_t level = 0;
    std::string note;
};
// ordered_json keeps keys in the order they are added, so the order of these lines is the order of
// the members in the output.
void to_json(nlohmann::ordered_json& j, const Record& r) {
    j["coinsAmount"] = r.coinsAmount;
    j["isFirstLaunch"] = r.isFirstLaunch;
    j["level"] = r.level;
    j["note"] = r.note;
}
// The keys must match those in to_json, or a saved value would not come back into its field.
void from_json(const nlohmann::json& j, Record& r) {
    record_json::RequireObject(j, "Record");
    record_json::Read(j, "coinsAmount", r.coinsAmount);
    record_json::Read(j, "isFirstLaunch", r.isFirstLaunch);
    record_json::Read(j, "level", r.level);
    record_json::Read(j, "note", r.note);
}

// A save folder with one intact record, "Other", and checks that it stays intact.
class SaveBench {
  public:
    SaveBench() : _base(ScratchRoot() / "saves"), _root(_base / "Saves") {
        // Files left by an earlier run would enter the snapshot and be mistaken for part of the
        // starting state.
        fs::remove_all(_base);
        _service = std::make_unique<LocalStorageSaveService>(_root.string());
        _service->Initialize(BuildVersionData(VersionNumber(1, 4), 7));
        Record other;
        other.coinsAmount = 123.5;
        other.note = "intact";
        _service->Save(other, "Other");
        // The same record under a key with a subfolder, so nested paths are guarded too and
        // LoadAll on "Folder" has a whole record to find.
        _service->Save(other, "Folder/Other");
        _otherBytes = ReadFile(_root / "Other.data");
        // Taken after both saves so that it covers them. Files a target writes later are not in it
        // and are judged as new files.
        _before = Contents(_base);
    }
    // All benches use the same folder, so two must not exist at once: the second would wipe the
    // first one's files, and whichever ends first would remove the other's.
    ~SaveBench() { fs::remove_all(_base); }
    SaveBench(const SaveBench&) = delete;
    SaveBench& operator=(const SaveBench&) = delete;

    LocalStorageSaveService& service() { return *_service; }
    const fs::path& root() const { return _root; }

    // Every file but the fuzzed key's own is as it was, and the intact record still loads.
    void CheckOthersIntact(const std::string& what, const std::string& ownFile) {
        // Compares the folder with the snapshot in both directions. The first loop finds files
        // that were changed or removed, the second finds files created where none should be.
        auto now = Contents(_base);
        // An empty ownFile matches no name, so every file of the snapshot must then be unchanged.
        for (const auto& [name, bytes] : _before)
            if (name != ownFile) {
                auto it = now.find(name);
                Check(it != now.end() && it->second == bytes, what + ": " + name + " was changed");
            }
        // Names are relative to _base, so a new "Saves/x.data" is accepted, while a new "x.data"
        // directly in the base is reported unless it is ownFile.
        for (const auto& [name, bytes] : now)
            Check(name == ownFile || _before.count(name) || name.rfind("Saves/", 0) == 0 ||
                      name.rfind("Damaged/", 0) == 0,  // where an unreadable record is set aside
                  what + ": wrote " + name + " outside the save folder");
        // Equal bytes on disk do not show that the service can still find and read the record, so
        // it is also loaded through the service.
        std::optional<Record> other;
        Check(_service->TryToLoad("Other", other) && other && other->note == "intact",
              what + ": the intact record no longer loads");
    }

  private:
    fs::path _base;
    fs::path _root;
    std::unique_ptr<LocalStorageSaveService> _service;
    std::string _otherBytes;
    std::map<std::string, std::string> _before;
};

// ---- scripts ---------------------------------------------------------------------------------

class RecordingTarget : public app::IScriptTarget {
  public:
    // The handlers only count, so playing a script changes nothing but this counter, even for
    // commands such as dump and quit.
    void Touch(int, engine::Vector2, app::ScriptTouch) override { ++events; }
    void Wheel(float) override { ++events; }
    void Key(const std::string&, bool) override { ++events; }
    void Focus(bool) override { ++events; }
    void Pause(bool) override { ++events; }
    void Dump(const std::string&) override { ++events; }
    void Quit() override { ++events; }
    std::optional<engine::Vector2> ObjectScreenPoint(const std::string& name, std::string& problem) override {
        // The length of the name picks the answer, so both outcomes occur without a scene. "Hotel
        // Tower" has 11 characters and fails; "Workers/Squad1" has 14 and gives the point (14, 1).
        if (name.size() % 2) {
            problem = "no object named " + name;
            return std::nullopt;
        }
        return engine::Vector2{static_cast<float>(name.size()), 1.0f};
    }
    long events = 0;
};

}  // namespace

// ---- targets ---------------------------------------------------------------------------------

void SceneText(std::string_view text) {
    // Set before loading, because the scene text refers to prefabs and configs by their path under
    // this root.
    engine::Resources::SetRoot(AssetsRoot());
    {
        // The inner block ends the engine's life, and that of the loaded roots, before the
        // resource root is cleared below.
        engine::Engine engine;
        engine::Scene& scene = engine.scenes().CreateScene("Fuzz");
        auto loaded = engine::assets::LoadSceneObjects(scene, std::string(text), "Scenes/Fuzz.json");
        // Each entry of the file makes one object, or one prefab copy (at most a few objects each).
        size_t limit = 64 + 64 * text.size();
        // The bound grows in step with the input: 100 bytes allow 64 + 6400 = 6464 objects.
        // Prefabs that multiply at each nesting level would outgrow it. The constant 64 leaves
        // room for very short text.
        Check(engine.liveObjectCount() <= limit,
              "scene data made " + std::to_string(engine.liveObjectCount()) + " objects from " +
                  std::to_string(text.size()) + " bytes");
        // Cloning each root sends the loaded fields and references through the copying code as
        // well. A root can be null and is then skipped.
        for (auto& root : loaded.roots)
            if (root) engine::Instantiate(*root);
        // Run after cloning so that the copies are present too. Each Update may invoke events and
        // destroy objects, so later frames meet what earlier ones left behind.
        engine.RunFrames(3);
    }
    engine::Resources::SetRoot({});
}

void ConfigAssetText(std::string_view text) {
    fs::path root = ScratchRoot() / "config";
    WriteFile(root / "Configs/Fuzz.json", text);
    WriteFile(root / "Configs/Leaf.json", R"({"type": "RobustConfig", "level": 1})");
    engine::Resources::SetRoot(root);
    {
        engine::Engine engine;
        std::string error;
        auto one = engine::Resources::TryLoad<RobustConfig>("Configs/Fuzz", &error);
        Check(one || !error.empty(), "a config asset that did not load gave no reason");
        auto all = engine::Resources::LoadAll<RobustConfig>("Configs");
        (void)engine::Resources::LoadJson("Configs/Fuzz");
        (void)engine::Resources::TryLoad<engine::Prefab>("Configs/Fuzz", &error);
        // Only Fuzz.json and Leaf.json are ever written to this folder, so a third asset would
        // mean a file was loaded twice.
        Check(all.size() <= 2, "more configuration assets than files");
        // An asset whose "next" names itself (or a loop of them) owns itself: a known leak of the
        // shared ownership of assets, cut here so the sanitizer reports only new ones.
        all.push_back(one);
        // Each step takes next out of the asset and leaves null behind, so a loop ends when it
        // comes back to its start. For Fuzz to Leaf to Fuzz, p goes Fuzz, Leaf, Fuzz, null. A null
        // start, as when the first load failed, does nothing.
        for (auto& start : all)
            for (auto p = start; p;) p = std::exchange(p->next, nullptr);
    }
    // Placed after the block because the local pointers have then been released. The next call
    // reuses the path "Configs/Fuzz" with different text.
    engine::Resources::UnloadUnusedAssets();
    engine::Resources::SetRoot({});
}

void ResourcePath(std::string_view pathView) {
    std::string path(pathView);
    engine::Resources::SetRoot(AssetsRoot());
    {
        engine::Engine engine;
        // The trailing slash makes the prefix test stop at a folder boundary. Without it, a file
        // in a sibling such as "assets-old" would pass as being inside "assets".
        const std::string root = fs::weakly_canonical(AssetsRoot()).string() + "/";
        if (auto file = engine::Resources::Resolve(path)) {
            // Links and dot segments are resolved on both sides, so the test compares real
            // locations and not spellings.
            std::string found = fs::weakly_canonical(*file).string();
            Check(found.rfind(root, 0) == 0,
                  "resource path \"" + path + "\" resolved outside the root: " + found);
        }
        // The loaders are checked by content, separately from Resolve, so a loader that reached an
        // outside file by another route would still show up through the planted text.
        auto text = engine::Resources::LoadText(path);
        Check(!text || text->find(kOutsideText) == std::string::npos,
              "resource path \"" + path + "\" read a file outside the root");
        auto json = engine::Resources::LoadJson(path);
        Check(!json || json->dump().find(kOutsideText) == std::string::npos,
              "resource path \"" + path + "\" read JSON outside the root");
        (void)engine::Resources::Exists(path);
        (void)engine::Resources::FileNameOf(path);
        // The parity of the path's length sets the second argument, so inputs cover both of its
        // values without needing an extra byte.
        for (const std::string& p : engine::Resources::PathsIn(path, path.size() % 2 == 0))
            Check(!p.empty() && p.find("..") == std::string::npos, "PathsIn listed \"" + p + "\"");
        std::string error;
        (void)engine::Resources::TryLoad<engine::Prefab>(path, &error);
        (void)engine::Resources::TryLoad<RobustConfig>(path, &error);
    }
    engine::Resources::SetRoot({});
}

void SaveFileText(std::string_view text) {
    SaveBench bench;
    // Written straight to disk, past the service and after the bench took its snapshot. The copy
    // in "Folder" is there for LoadAll below.
    WriteFile(bench.root() / "Fuzz.data", text);
    WriteFile(bench.root() / "Folder/Fuzz.data", text);
    auto& service = bench.service();
    std::optional<Record> record;
    bool loaded;
    {
        // The capture covers this one load, so the error it looks for cannot come from an earlier
        // or later step.
        engine::LogCapture log;
        loaded = service.TryToLoad("Fuzz", record, [](const LocalSaveVersionData&) {});
        Check(loaded || log.Contains(engine::LogLevel::Error,
                                     "Can't parse save data: " + service.FilePath("Fuzz", ".data")),
              "a save file that did not load gave no error naming it");
    }
    Check(loaded == record.has_value(), "TryToLoad's answer and its record disagree");
    // The folder holds the intact record next to the fuzzed one, so a damaged file is met among
    // whole ones. The result may be absent, and the items are not judged.
    if (auto all = service.LoadAll<Record>("Folder"))
        for (const auto& item : *all) (void)item;
    bench.CheckOthersIntact("reading a damaged save", "Saves/Fuzz.data");
    // The next save replaces the damaged file with a whole record.
    Record mine = record.value_or(Record{});
    // If the fuzzed text did load, the record it gave is what gets saved, so values taken from the
    // input must survive being written and read again.
    service.Save(mine, "Fuzz");
    std::optional<Record> again;
    Check(service.TryToLoad("Fuzz", again) && again, "a record saved over a damaged file does not load");
    bench.CheckOthersIntact("saving over a damaged save", "Saves/Fuzz.data");
}

void SaveKey(std::string_view keyView) {
    std::string key(keyView);
    // The file the key names, as the service combines it ("/x" and "a/../x" both name "x").
    std::string own =
        (fs::path("Saves") / fs::path(key + ".data").relative_path()).lexically_normal().generic_string();
    // "a/../x" becomes "Saves/x.data" and is kept. "../x" becomes "x.data", which has left Saves/,
    // so own is cleared and the key may change no file of the snapshot.
    if (key.find('\0') != std::string::npos || own.rfind("Saves/", 0) != 0) own.clear();  // owns nothing
    // Saving under these keys rightly replaces the records the bench guards, which its checks
    // would report as damage.
    if (own == "Saves/Other.data" || own == "Saves/Folder/Other.data") return;  // the intact records' keys
    SaveBench bench;
    auto& service = bench.service();
    Record mine;
    mine.note = "fuzz";
    service.Save(mine, key);
    // A refused key has nothing to give back, so the outcome of this load is not checked; the call
    // only has to return.
    std::optional<Record> back;
    (void)service.TryToLoad(key, back);
    // The only file a key may write is its own under the save folder.
    bench.CheckOthersIntact("saving under the key \"" + key + "\"", own);
    // Deleting is checked separately, since a key that led to another record's file would make
    // that file vanish from the listing.
    service.DeleteSave(key);
    bench.CheckOthersIntact("deleting the key \"" + key + "\"", own);
}

void PrefsText(std::string_view text) {
    fs::path dir = ScratchRoot() / "prefs";
    fs::remove_all(dir);
    WriteFile(dir / engine::PlayerPrefs::kFileName, text);
    // Set before the engine is built, so that the preferences are looked up in the folder just
    // written.
    engine::Storage::SetPersistentDataPath(dir.string());
    {
        engine::Engine engine;
        // Preferences are global and may still hold values from an earlier input, so the file is
        // read afresh.
        engine::PlayerPrefs::Reload();
        // The first three keys hold a whole number, a decimal and a string in SamplePrefs, so each
        // getter also meets values of other types. The byte 0xff is never valid UTF-8.
        for (const char* key : {"a", "b", "consent", "", "\xff"}) {
            (void)engine::PlayerPrefs::GetInt(key, 1);
            (void)engine::PlayerPrefs::GetFloat(key, 1);
            (void)engine::PlayerPrefs::GetString(key, "x");
            (void)engine::PlayerPrefs::HasKey(key);
        }
        // Up to 64 raw bytes of the input become a value, so saving has to cope with text that may
        // not be valid UTF-8. substr takes what there is when the input is shorter.
        engine::PlayerPrefs::SetString("fuzz.key", std::string(text.substr(0, 64)));
        engine::PlayerPrefs::SetInt("fuzz.int", 42);
        Check(engine::PlayerPrefs::Save(), "preferences could not be saved over a damaged file");
        // Without this reload the check below could be answered from memory and would prove
        // nothing about the file.
        engine::PlayerPrefs::Reload();
        Check(engine::PlayerPrefs::GetInt("fuzz.int") == 42, "a saved preference did not read back");
    }
    // Moves the global path off the folder that the next call deletes at its start.
    engine::Storage::SetPersistentDataPath((ScratchRoot() / "prefs-idle").string());
}

void ScriptText(std::string_view text) {
    app::ScriptParseResult parsed = app::ParseScript(text, "fuzz.txt");
    if (!parsed.ok()) {
        // A failed parse must say where it failed, so each message has to start with the name
        // given to ParseScript. Nothing is played in this case.
        for (const auto& e : parsed.errors)
            Check(e.rfind("fuzz.txt:", 0) == 0, "a script error without its line: " + e);
        return;
    }
    for (const auto& c : parsed.script.commands) {
        // Infinity would pass the sign test alone, so finiteness is tested as well.
        Check(std::isfinite(c.time) && c.time >= 0, "a script command at time " + std::to_string(c.time));
        Check(std::isfinite(c.duration) && c.duration >= 0,
              "a script command lasting " + std::to_string(c.duration));
        Check(std::isfinite(c.from.x) && std::isfinite(c.from.y) && std::isfinite(c.to.x) &&
                  std::isfinite(c.to.y),
              "a script point that is not finite, line " + std::to_string(c.line));
    }
    RecordingTarget target;
    app::ScriptPlayer player(parsed.script, target);
    // Plays half a second past the end, but never beyond 30: an end time of 4 gives 4.5, and one
    // of 1000 gives 30.
    const double end = std::min(parsed.script.endTime() + 0.5, 30.0);
    // At 60 ticks per second of script time the cap means about 1800 ticks at most, so a huge time
    // in the input cannot stall the run.
    for (double t = 0; t <= end; t += 1.0 / 60.0) player.Tick(t);
}

// ---- samples ---------------------------------------------------------------------------------

std::string SampleScene() {
    // Sets every field registered for Sink and writes references in several forms: an id, a path
    // such as "root/Child", and an object with an id and a component. The last entry copies
    // Prefabs/A, which starts the loop with Prefabs/B.
    return R"({"objects": [
  {"id": "root", "name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
   "layer": "Default", "tag": "Player", "active": true,
   "components": [{"type": "Sink", "i": 3, "small": 200, "f": 1.5, "d": 2.25, "b": true, "s": "text",
     "kind": "Two", "v2": [1, 2], "v3": {"x": 1, "z": 3}, "vi": [4, 5], "q": [0, 0, 0, 1],
     "color": "#ff8800", "rect": [0, 0, 10, 20], "ints": [1, 2, 3], "grid": [[1, 2], [3]],
     "byNumber": {"1": "one", "2": "two"}, "byKind": {"One": 0.5}, "span": {"minValue": 1, "maxValue": 2},
     "mask": ["Default", "UI"], "obj": "root/Child", "other": {"ref": "child", "component": "Sink"},
     "transforms": ["root", "child"], "prefab": "Prefabs/Good", "config": "Configs/Leaf",
     "onPoke": [{"target": "child", "component": "Sink", "method": "Poke"},
                {"target": "root", "component": "Sink", "method": "PokeWith", "argument": 2},
                {"target": "child", "component": "GameObject", "method": "SetActive", "argument": true}]}],
   "children": [{"id": "child", "name": "Child", "components": [{"type": "Sink", "other": "root"}]}]},
  {"prefab": "Prefabs/Good", "id": "copy", "parent": "root", "position": [0, 1, 0],
   "components": [{"type": "Sink", "i": 9}],
   "overrides": [{"target": "kid", "type": "Sink", "s": "over"}, {"target": "kid", "active": false}]},
  {"prefab": "Prefabs/A", "id": "cycle"}
]})";
}

std::string SampleConfigAsset() {
    // ConfigAssetText writes "Configs/Leaf" itself, so next has a file to lead to when this sample
    // is used there.
    return R"({"type": "RobustConfig", "level": 3, "title": "T", "spans": [{"minValue": 0, "maxValue": 5}],
  "next": "Configs/Leaf", "// note": "comments are skipped"})";
}

std::string SampleSave() {
    // Version 1.4 and build number 7 are the values SaveBench gives the service, so the unmutated
    // sample matches the running build.
    return R"({"BuildVersionData":{"Version":"1.4","BuildNumber":7},"SaveVersion":3,"Save":{"coinsAmount":10000.0,"isFirstLaunch":false,"level":2,"note":"n"}})";
}

std::string SamplePrefs() {
    // The first three keys are among those PrefsText reads. The nested object and the list are
    // shapes for which it has no getter.
    return R"({"a": 1, "b": 2.5, "consent": "yes", "nested": {"x": 1}, "list": [1, 2]})";
}

std::string SampleScript() {
    // The quoted name contains a space, so quoting is covered along with plain names. Times never
    // decrease from one line to the next.
    return "# a comment\n"
           "0 touch-down 0 10 20\n"
           "0.1 touch-move 0 15 25\n"
           "0.2 touch-up 0 15 25\n"
           "0.5 tap 640 360\n"
           "1 drag 10 10 200 200 0.5\n"
           "1.5 tap-object \"Hotel Tower\"\n"
           "2 drag-object Workers/Squad1 Hotel 1\n"
           "2.5 wheel -3\n"
           "2.6 key Escape\n"
           "3 focus false\n"
           "3.1 focus true\n"
           "3.2 pause true\n"
           "3.3 dump out.json\n"
           "4 quit\n";
}

}  // namespace robust
