#pragma once
// The fallback while no save package is installed: saves nothing, loads nothing, and says so.
#include "kit/NullDebug.h"
#include "persistence/ISaveService.h"

namespace vorsk {

class NullSaveService : public ISaveService {
  public:
    bool IsSaveAllowed() const override { return false; }
    // Listeners may come and go; it never fires.
    engine::Event<>& OnSaveAll() override { return _onSaveAll; }
    void SaveAll(bool) override { Warn(); }
    engine::Event<>& OnSaveChanged() override { return _onSaveChanged; }
    void SaveChanged() override { Warn(); }
    void DeleteSave(const std::string&, const std::string& = ".data") override { Warn(); }
    void DeleteAllSaves() override { Warn(); }
    void SetSaveState(bool) override { Warn(); }

    void SaveJson(const nlohmann::ordered_json&, const std::string&, bool, const std::string&) override {
        Warn();
    }
    bool TryToLoadJson(const std::string&, const RecordReader&, const VersionCallback*, bool,
                       const std::string&) override {
        Warn();
        return false;
    }
    std::shared_ptr<ISaveCursor> LoadAllJson(const std::string&, bool) override {
        Warn();
        return nullptr;
    }

  private:
    static void Warn() { NullDebug::LogWarning("NullSaveService"); }
    engine::Event<> _onSaveAll;
    engine::Event<> _onSaveChanged;
};

}  // namespace vorsk
