/*
 * Keeps each record as one wrapped JSON file under a save root. Models either call the service
 * directly or write their records when it fires the save-all or save-changed event; focus loss,
 * pause, quit and a periodic routine fire these once Initialize has run. A load reads the file,
 * tries it as a wrapper and then as a bare record, and moves what it can't use to a separate
 * folder. The build given to Initialize is stamped into each file, and the counter remembered from
 * a load decides the number the next save writes. Blocking applies to writes only, and a forced
 * save-all passes it.
 */
#include "persistence/LocalStorageSaveService.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/storage/DamagedFiles.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Storage.h"
#include "persistence/LocalSaveData.h"
#include "persistence/SavePath.h"

namespace vorsk {

namespace fs = std::filesystem;

namespace {

// The error_code form does not throw: a path that can't be examined counts as no file.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// A key names a file under the save root: one with a NUL (where the file system's name ends) or
// whose ".." parts climb out of the root would reach some other file.
bool IsKeyInsideRoot(const std::string& key, const std::string& extension) {
    // The path is normalised as text, without touching the disk: "a/../b" becomes "b" and passes,
    // while "a/../../b" becomes "../b" and fails. A name such as "..b" passes, because only a
    // whole ".." part climbs.
    std::string name = key + extension;
    if (name.find('\0') != std::string::npos) return false;
    std::string normal = fs::path(name).relative_path().lexically_normal().generic_string();
    return normal != ".." && normal.rfind("../", 0) != 0;
}

bool CheckKey(const std::string& key, const std::string& extension, const char* action) {
    if (IsKeyInsideRoot(key, extension)) return true;
    engine::Log::Error(std::string("Can't ") + action + " save data: the key \"" + key +
                       "\" leads outside the save folder");
    return false;
}

void LogParseError(const std::string& path, const std::string& error) {
    engine::Log::Error("Can't parse save data: " + path + ". Error " + error);
}

// Walks one folder's files while LoadAll's sequence is iterated.
class FolderCursor : public ISaveCursor {
  public:
    explicit FolderCursor(std::string directory) : _directory(std::move(directory)) {}

    bool Next(std::optional<nlohmann::json>& item) override {
        // The folder is opened on the first call, not in the constructor. If it is absent or can't
        // be opened, `_it` stays at the end value and later calls return false as well.
        if (!_opened) {
            _opened = true;
            std::error_code ec;
            if (!fs::is_directory(_directory, ec)) return false;
            _it = fs::directory_iterator(_directory, ec);
            if (ec) return false;
        }
        while (_it != fs::directory_iterator()) {
            // The entry is copied and the iterator moved on before the file is read, so every
            // `continue` and `return` below leaves the cursor on the next entry. A failed step
            // ends the walk.
            fs::directory_entry entry = *_it;
            std::error_code ec;
            _it.increment(ec);
            if (ec) _it = fs::directory_iterator();
            if (!entry.is_regular_file(ec)) continue;
            // What a save cut short left behind is not a record.
            if (engine::Storage::IsTemporaryFile(entry.path().filename().string())) continue;
            std::string file = engine::Storage::Combine(_directory, entry.path().filename().string());
            std::string text, error;
            nlohmann::json doc;
            LocalSaveData wrapper;
            bool parsed = engine::DamagedFiles::ReadStoredFile(file, text, error) ==
                          engine::DamagedFiles::ReadResult::Ok;
            if (parsed) {
                try {
                    doc = engine::ParseJsonBounded(text);
                } catch (const std::exception&) {
                    parsed = false;
                }
            }
            if (parsed && doc.is_null()) continue;  // parses to nothing: skipped
            if (!parsed || !LocalSaveData::FromJson(doc, wrapper, error)) {
                engine::Log::Error("Couldn't load and parse: " + file);
                item.reset();
                return true;
            }
            // An object without "Save" gives a null JSON value here, which SaveSequence skips; the
            // empty item above is what it reports as a bad file.
            item = std::move(wrapper.save);
            return true;
        }
        return false;
    }

  private:
    std::string _directory;
    bool _opened = false;
    fs::directory_iterator _it;
};

}  // namespace

LocalStorageSaveService::LocalStorageSaveService()
    : LocalStorageSaveService(SavePath::SavePathString(), engine::DataPaths::DamagedFolder()) {}

LocalStorageSaveService::LocalStorageSaveService(std::string saveRoot, std::string damagedFolder)
    : _path(std::move(saveRoot)), _damagedFolder(std::move(damagedFolder)) {
    // By default damaged files go beside the save root: for "/data/saves/" the trailing slash is
    // dropped first, and the folder is then made under "/data". Without that step parent_path
    // would only strip the slash and the folder would land inside the root, where DeleteAllSaves
    // would remove it.
    if (_damagedFolder.empty()) {
        fs::path root(_path);
        while (!root.empty() && root.filename().empty()) root = root.parent_path();  // trailing '/'
        _damagedFolder = (root.parent_path() / engine::DataPaths::kDamagedFolder).string();
    }
}

LocalStorageSaveService::~LocalStorageSaveService() {
    StopListening();
}

// Undoes what Initialize attached. The listeners and the routine hold `this`, so they must be gone
// before the service is destroyed. Handles are cleared as well, which makes a second call, or a
// call before Initialize, do nothing.
void LocalStorageSaveService::StopListening() {
    if (_focusSource) {
        _focusSource->OnApplicationFocusEvent().Remove(_focusListener);
        _focusSource->OnApplicationPauseEvent().Remove(_pauseListener);
        _focusSource->OnApplicationQuitEvent().Remove(_quitListener);
    }
    _focusSource.reset();
    _focusListener = _pauseListener = _quitListener = 0;
    if (_routines && _periodicSave) _routines->StopCoroutine(_periodicSave);
    _routines.reset();
    _periodicSave = {};
}

BuildVersionData LocalStorageSaveService::ReadRunningBuild() {
    int32_t buildNumber = 0;
    auto text = engine::Resources::LoadText("BuildPipeline/buildNumber");
    std::string trimmed = text ? *text : std::string();
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.erase(0, 1);
    // Empty text leaves `buildNumber` at 0, but "12a" would set it to 12 before stopping at the
    // letter. That is why the branch for malformed text puts it back to 0.
    auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), buildNumber);
    if (!text) {
        engine::Log::Error(
            "The build number resource \"BuildPipeline/buildNumber\" is missing; saves record build 0");
    } else if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size()) {
        engine::Log::Error("The build number resource \"BuildPipeline/buildNumber\" holds \"" + trimmed +
                           "\", not an integer; saves record build 0");
        buildNumber = 0;
    }
    // With no current engine the version comes from the application's constant, so a build record
    // can still be made.
    engine::Engine* engine = engine::Engine::Current();
    std::string versionText = engine ? engine->application().version() : engine::Application::kVersion;
    auto version = VersionNumber::Parse(versionText);
    if (!version) {
        engine::Log::Error("The application's version \"" + versionText +
                           "\" is not a version of two to four numbers; saves record 0.0");
        version = VersionNumber(0, 0);
    }
    return BuildVersionData(*version, buildNumber);
}

void LocalStorageSaveService::Initialize() {
    Initialize(ReadRunningBuild());
}

// Must run before the first save, because SaveJson stamps the build stored here into each file.
// The folder is prepared and cleared of leftovers before any listener or routine that could
// trigger a save is attached.
void LocalStorageSaveService::Initialize(const BuildVersionData& runningBuild) {
    _currentBuildVersionData = runningBuild;
    if (!engine::Storage::EnsureDirectory(_path)) engine::Log::Error("Can't create the save folder " + _path);
    // Saves cut short (the process killed mid-write) leave temporary files; their records still
    // hold the last whole save.
    if (int removed = engine::Storage::RemoveTemporaryFiles(_path, true); removed > 0)
        engine::Log::Info("Removed " + std::to_string(removed) + " unfinished save file(s) from " + _path);
    // Drops earlier subscriptions, so calling Initialize again does not make one focus loss save
    // everything twice.
    StopListening();
    // A phone may end a paused or quitting application without another word, so each of these
    // writes every record, as losing focus does.
    if (EventsProvider) {
        _focusSource = EventsProvider.ptr();
        _focusListener = _focusSource->OnApplicationFocusEvent().Add([this](bool hasFocus) {
            if (!hasFocus) SaveAll(false);
        });
        _pauseListener = _focusSource->OnApplicationPauseEvent().Add([this](bool paused) {
            if (paused) SaveAll(false);
        });
        _quitListener = _focusSource->OnApplicationQuitEvent().Add([this] { SaveAll(false); });
    }
    if (Coroutines) {
        _routines = Coroutines.ptr();
        _periodicSave = _routines->StartCoroutine(PeriodicSave());
    }
}

engine::Routine LocalStorageSaveService::PeriodicSave() {
    // Unscaled time: a paused game (time scale 0) still saves what changed.
    for (double due = engine::Time::unscaledTime() + kPeriodicSaveSeconds;; due += kPeriodicSaveSeconds) {
        // The small tolerance lets a frame that lands on the due time count even when rounding
        // puts the clock a hair below it.
        co_await engine::WaitUntil([due] { return engine::Time::unscaledTime() >= due - 1e-6; });
        SaveChanged();
    }
}

void LocalStorageSaveService::SaveChanged() {
    // Quietly skipped while saving is blocked: the records keep their changes for a later save.
    if (!_isSaveAllowed) return;
    _onSaveChanged.Invoke();
}

std::string LocalStorageSaveService::FilePath(const std::string& key, const std::string& extension) const {
    return engine::Storage::Combine(_path, key + extension);
}

// The flag is a member because the writes happen in the listeners: each calls Save, which ends in
// SaveJson, and that checks `_forceSave` again. It must therefore stay set until Invoke returns.
void LocalStorageSaveService::SaveAll(bool forceSave) {
    _forceSave = forceSave;
    if (!_isSaveAllowed && !_forceSave) {
        engine::Log::Warning("Save isn't allowed");
        return;
    }
    // Reset even when a listener throws, so one forced save-all cannot unblock saving for good.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_forceSave};
    _onSaveAll.Invoke();
}

void LocalStorageSaveService::SaveJson(const nlohmann::ordered_json& data, const std::string& key,
                                       bool /*isExplicit*/, const std::string& extension) {
    // Checked here as well as in SaveAll, since a model can save a record directly without going
    // through the event.
    if (!_isSaveAllowed && !_forceSave) {
        engine::Log::Warning("Save isn't allowed");
        return;
    }
    if (!CheckKey(key, extension, "write")) return;
    // Counters are kept by key alone, so files that differ only in extension share one. A key with
    // no remembered counter is written with 0; one loaded with 4 is written with 5.
    auto known = _saveVersions.find(key);
    int32_t saveVersion = 0;
    if (known != _saveVersions.end())  // the counter stops at its largest value rather than wrapping
        saveVersion = known->second < std::numeric_limits<int32_t>::max() ? known->second + 1 : known->second;
    std::string text = LocalSaveData::Serialize(_currentBuildVersionData, saveVersion, data);

    std::string path = FilePath(key, extension);
    // A key may contain folders, such as "slots/one", so the file's own parent is created and not
    // just the save root.
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) engine::Storage::EnsureDirectory(folder.string());
    // Through a temporary file and a rename, so a failed write keeps the previous record.
    std::string error;
    if (!engine::Storage::WriteFileAtomic(path, text, &error)) {
        engine::Log::Error("Can't write save data: " + path + ". Error " + error);
        return;
    }
    engine::Log::Info("Saved: " + key);
}

// Moving the file away keeps its contents from being overwritten by the next save under the same
// key. An empty result means the move failed, which is logged without changing the outcome of the
// load.
void LocalStorageSaveService::SetAside(const std::string& path, const std::string& key,
                                       const std::string& extension) {
    std::string error;
    std::string moved = engine::DamagedFiles::SetAside(path, _damagedFolder, key + extension, error);
    if (moved.empty())
        engine::Log::Error("Can't move the unreadable save data " + path + " aside: " + error);
    else
        engine::Log::Warning("Unreadable save data " + path + " was moved to " + moved);
}

// Tries the file in two forms, wrapper first and bare record second, and returns true as soon as
// `read` accepts one. `read` reports a misfit by throwing, so both attempts sit in a try block.
bool LocalStorageSaveService::TryToLoadJson(const std::string& key, const RecordReader& read,
                                            const VersionCallback* onVersionCompared, bool /*isExplicit*/,
                                            const std::string& extension) {
    // Type names, when a file carries them, are extra members that the typed readers ignore.
    if (!CheckKey(key, extension, "read")) return false;
    std::string path = FilePath(key, extension);
    if (!IsFile(path)) {
        engine::Log::Info("File doesn't exists: " + path);
        return false;
    }
    std::string text, error;
    // Only an oversized file is set aside at this stage. Other read failures leave the file where
    // it is, since its contents have not been judged.
    switch (engine::DamagedFiles::ReadStoredFile(path, text, error)) {
        case engine::DamagedFiles::ReadResult::Ok:
            break;
        case engine::DamagedFiles::ReadResult::TooLarge:
            LogParseError(path, error);
            SetAside(path, key, extension);
            return false;
        default:
            LogParseError(path, error);
            return false;
    }
    nlohmann::json doc;
    try {
        // Text that is not valid JSON can be neither a wrapper nor a bare record, so it goes aside
        // without trying either.
        doc = engine::ParseJsonBounded(text);
    } catch (const std::exception& e) {
        LogParseError(path, e.what());
        SetAside(path, key, extension);
        return false;
    }

    LocalSaveData wrapper;
    bool isWrapper = LocalSaveData::FromJson(doc, wrapper, error);
    std::string failure;
    // A null "Save" covers both a wrapper with no record and a bare record: {"Coins":5} is an
    // object, so FromJson accepts it but finds nothing under "Save".
    if (isWrapper && !wrapper.save.is_null()) {
        try {
            read(wrapper.save, false);
            // Stored only after `read` has returned, so a record that does not fit leaves the
            // key's counter alone.
            _saveVersions[key] = wrapper.saveVersion;
            if (!wrapper.oddVersion.empty())
                engine::Log::Warning("Save data " + path + " has a version member of the wrong kind (" +
                                     wrapper.oddVersion + "); its record is read without a build record");
            engine::Log::Info("Local save loaded: " + key);
            // The callback needs a build to compare with, so it is skipped for a file without a
            // usable build record. The file's build is passed first and the running one second.
            if (wrapper.buildVersionData && onVersionCompared && *onVersionCompared)
                (*onVersionCompared)(LocalSaveVersionData(*wrapper.buildVersionData, _currentBuildVersionData,
                                                          _saveVersions[key]));
            return true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // A bare record from before the wrapper: the whole text is the record, and it must hold at least
    // one of the record's members. A wrapper without a build record still counts its saves.
    if (!isWrapper)
        engine::Log::Warning("Save data " + path + " is not a save wrapper (" + error +
                             "); reading it as a bare record");
    try {
        // With `bare` true the typed reader also demands one of the record's own members. Without
        // that, an unrelated object could be read as a record full of defaults.
        read(doc, true);
        if (isWrapper) _saveVersions[key] = wrapper.saveVersion;
        return true;
    } catch (const std::exception& e) {
        // The wrapper's error is kept when there is one, because it describes the record itself
        // and the bare attempt was only the fallback.
        if (failure.empty()) failure = e.what();
    }
    // Neither a readable wrapper nor a readable bare record: the caller starts afresh, so the file
    // goes aside first.
    LogParseError(path, failure);
    SetAside(path, key, extension);
    return false;
}

// Never returns null, so LoadAll gives a sequence even for a folder that does not exist; that
// sequence is simply empty. No file is read until iteration starts.
std::shared_ptr<ISaveCursor> LocalStorageSaveService::LoadAllJson(const std::string& folderPath,
                                                                  bool /*isExplicit*/) {
    return std::make_shared<FolderCursor>(engine::Storage::Combine(_path, folderPath));
}

void LocalStorageSaveService::DeleteSave(const std::string& key, const std::string& extension) {
    if (!CheckKey(key, extension, "delete")) return;
    std::string path = FilePath(key, extension);
    // Deleting a record that was never saved is not an error and returns without a log entry.
    if (!IsFile(path)) return;
    std::error_code ec;
    if (!fs::remove(path, ec)) {
        engine::Log::Error("Can't delete save file " + path + ": " + ec.message());
        return;
    }
    engine::Log::Info("Save file " + path + " deleted");
}

void LocalStorageSaveService::DeleteAllSaves() {
    engine::Storage::EnsureDirectory(_path);
    std::error_code ec;
    // Names are gathered before anything is removed, because deleting entries during a directory
    // walk makes it unspecified what the iterator still reports.
    std::vector<std::string> files, folders;
    for (const auto& entry : fs::directory_iterator(_path, ec)) {
        std::error_code kind;
        std::string full = engine::Storage::Combine(_path, entry.path().filename().string());
        // A symbolic link to a folder is put with the files, so only the link is removed and the
        // folder it points to keeps its contents.
        if (entry.is_directory(kind) && !entry.is_symlink(kind))
            folders.push_back(full);
        else
            files.push_back(full);
    }
    for (const auto& file : files) {
        std::error_code rm;
        if (fs::remove(file, rm))
            engine::Log::Info("Save file " + file + " deleted");
        else
            engine::Log::Error("Can't delete save file " + file + ": " + rm.message());
    }
    for (const auto& folder : folders) {
        std::error_code rm;
        // remove_all returns a count, not a success flag, so the error code decides which message
        // is logged. One failure does not stop the remaining folders from being deleted.
        fs::remove_all(folder, rm);
        if (!rm)
            engine::Log::Info("Save directory " + folder + " deleted with files.");
        else
            engine::Log::Error("Can't delete save directory " + folder + ": " + rm.message());
    }
    engine::Log::Info("All Saves deleted");
}

}  // namespace vorsk
