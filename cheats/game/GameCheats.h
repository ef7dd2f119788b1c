#pragma once
// The game's own cheats: money, two popups and the artifacts scene.
#include <string>

#include "game/contracts/ICurrencyHolder.h"
#include "ioc/Inject.h"
#include "persistence/ISaveService.h"
#include "ui/windows/WindowSignals.h"

namespace vorsk {

class AddMoneyCheat {
  public:
    ioc::Inject<ICurrencyHolder> CurrencyBalance{"CurrencyBalance"};
    void AddMoney(double money);
};

class CheatCallPopup {
  public:
    static constexpr const char* groupID = "additional ui popup";
    static constexpr const char* groupName = "Additional UI Popup";
    ioc::Inject<vorsk::OpenWindowSignal> OpenWindowSignal{"OpenWindowSignal"};
    void LoadPopupTripAdvisor();
    void LoadPopupArtifacts();
};

class CheatChangeScene {
  public:
    static constexpr const char* groupID = "additional ui scene";
    static constexpr const char* groupName = "Additional UI Scene";
    static constexpr const char* MAIN_Scene = "MainScene";
    static constexpr const char* Cutscene_artifacts = "Artifacts";
    // The saves folder under the persistent data folder.
    static std::string SavePathString();

    ioc::Inject<ISaveService> SaveService{"SaveService"};

    void LoadSceneArtifacts();
    // Blocks saving first: the quit would otherwise write every record back from memory.
    void ResetProgress();
    static void DeleteSaves();
};

}  // namespace vorsk
