#pragma once
// Saves each record as one JSON file under the persistent data directory's "Saves" folder.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "ioc/Inject.h"
#include "persistence/ISaveService.h"
#include "utilities/ICoroutineProvider.h"
#include "utilities/ILumenEventsProvider.h"

namespace vorsk {

class LocalStorageSaveService : public ISaveService {
  public:
    // The save root is taken from SavePath, the damaged files' folder from DataPaths.
    LocalStorageSaveService();
    // A service over another folder (tools and tests). Unreadable records are moved to
    // `damagedFolder`, by default "Damaged" beside the save root.
    explicit LocalStorageSaveService(std::string saveRoot, std::string damagedFolder = {});
    ~LocalStorageSaveService() override;
    LocalStorageSaveService(const LocalStorageSaveService&) = delete;
    LocalStorageSaveService& operator=(const LocalStorageSaveService&) = delete;

    // Seconds of unscaled time between two periodic saves of the changed records.
    static constexpr double kPeriodicSaveSeconds = 30;

    ioc::Inject<ILumenEventsProvider> EventsProvider;
    // Runs the periodic save; without one there is none.
    ioc::Inject<ICoroutineProvider> Coroutines;

    // Runs once after creation: reads the packaged build number and the application's version,
    // creates the save root, saves everything when the application loses focus, is paused or
    // quits, and saves the changed records every kPeriodicSaveSeconds.
    void Initialize();
    void PostConstruct() { Initialize(); }
    // The same with a known running build.
    void Initialize(const BuildVersionData& runningBuild);

    bool IsSaveAllowed() const override { return _isSaveAllowed || _forceSave; }
    engine::Event<>& OnSaveAll() override { return _onSaveAll; }
    void SaveAll(bool forceSave) override;
    engine::Event<>& OnSaveChanged() override { return _onSaveChanged; }
    void SaveChanged() override;
    void DeleteSave(const std::string& key, const std::string& extension = ".data") override;
    void DeleteAllSaves() override;
    void SetSaveState(bool isActive) override { _isSaveAllowed = isActive; }

    void SaveJson(const nlohmann::ordered_json& data, const std::string& key, bool isExplicit,
                  const std::string& extension) override;
    bool TryToLoadJson(const std::string& key, const RecordReader& read,
                       const VersionCallback* onVersionCompared, bool isExplicit,
                       const std::string& extension) override;
    std::shared_ptr<ISaveCursor> LoadAllJson(const std::string& folderPath, bool isExplicit) override;

    const std::string& SaveRoot() const { return _path; }
    const std::string& DamagedFolder() const { return _damagedFolder; }
    const BuildVersionData& CurrentBuildVersionData() const { return _currentBuildVersionData; }
    // The path a key's file has: "<save root>/<key><extension>".
    std::string FilePath(const std::string& key, const std::string& extension) const;

    // Reads the packaged build number ("BuildPipeline/buildNumber") and the version text as the
    // running build; each missing or malformed piece is one error and reads as 0.
    static BuildVersionData ReadRunningBuild();

  private:
    void StopListening();
    engine::Routine PeriodicSave();
    // Moves an unreadable record out of the save root, so the default written next replaces nothing.
    void SetAside(const std::string& path, const std::string& key, const std::string& extension);

    engine::Event<> _onSaveAll;
    engine::Event<> _onSaveChanged;
    bool _forceSave = false;
    bool _isSaveAllowed = true;
    std::string _path;
    std::string _damagedFolder;
    BuildVersionData _currentBuildVersionData;
    std::map<std::string, int32_t> _saveVersions;
    std::shared_ptr<ILumenEventsProvider> _focusSource;
    int _focusListener = 0;
    int _pauseListener = 0;
    int _quitListener = 0;
    std::shared_ptr<ICoroutineProvider> _routines;
    engine::RoutineHandle _periodicSave;
};

}  // namespace vorsk
