/*
 * Implements the game's cheats on top of injected services and registers each class with its
 * button labels and groups. Money goes straight to the currency holder, popups are sent as window
 * requests through a signal, and scene changes go through the engine's scene manager. Resetting
 * progress is the one flow with a strict order: block saving, delete the files, then quit.
 */
#include "cheats/game/GameCheats.h"

#include <filesystem>
#include <system_error>

#include "cheats/core/CheatRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "ui/popups/ContentPopups.h"

namespace vorsk {

// Adds to the current balance with no range check here, so a negative amount lowers it: 100 coins
// with -30 gives 70.
void AddMoneyCheat::AddMoney(double money) {
    if (!CurrencyBalance) {
        engine::Log::Error("AddMoneyCheat: no currency holder");
        return;
    }
    CurrencyBalance->SetCoinsAmount(CurrencyBalance->coinsAmount() + money);
}

namespace {
// TWindow selects the window and TOptions the options object made for it, so the two must belong
// together.
template <class TWindow, class TOptions>
void OpenPopup(vorsk::OpenWindowSignal* signal) {
    if (!signal) {
        engine::Log::Error("CheatCallPopup: no OpenWindowSignal");
        return;
    }
    auto request = OpenWindowRequest::For<TWindow>();
    // Each call builds a fresh default options object, so no settings carry over from an earlier
    // popup.
    request->WindowOptions = std::make_shared<TOptions>();
    request->IsBlacklistEnabled = false;
    request->AnimationOptions = vorsk::AnimationOptions::Instant;
    request->QueueOptions = vorsk::QueueOptions::Force;
    signal->Dispatch(request);
}
}  // namespace

void CheatCallPopup::LoadPopupTripAdvisor() {
    // Inside the class this name means the injected member, not the signal type; get() may yield
    // null, which OpenPopup logs.
    OpenPopup<TripAdvisorPopup, TripAdvisorPopupOption>(OpenWindowSignal.get());
}
void CheatCallPopup::LoadPopupArtifacts() {
    OpenPopup<ArtifactsPopup, ArtifactsPopupOptions>(OpenWindowSignal.get());
}

std::string CheatChangeScene::SavePathString() {
    return engine::DataPaths::SavesFolder();
}

void CheatChangeScene::LoadSceneArtifacts() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    engine::Scene* active = e->scenes().GetActiveScene();
    // Leaves the scene alone when it is already active, so a repeated press does not reload it.
    if (active && active->name() == Cutscene_artifacts) return;
    e->scenes().LoadScene(std::string(Cutscene_artifacts));
}

void CheatChangeScene::ResetProgress() {
    if (SaveService) SaveService->SetSaveState(false);
    // Deletion does not depend on the engine: without a current one the files still go, but
    // nothing quits.
    DeleteSaves();
    if (engine::Engine* e = engine::Engine::Current()) e->application().Quit();
}

// Removes regular files directly inside the saves folder, whatever their extension; subfolders and
// their contents stay.
void CheatChangeScene::DeleteSaves() {
    namespace fs = std::filesystem;
    const fs::path folder = SavePathString();
    std::error_code ec;
    // Also covers a folder that does not exist yet, since the check is then false.
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string path = entry.path().string();
        // remove returns true when a file was really deleted, so a failed removal is not logged as
        // a success.
        if (fs::remove(entry.path(), ec)) engine::Log::Info("Save file " + path + " deleted");
    }
}

namespace {
const auto regMoney = RegisterCheatClass<AddMoneyCheat>(CheatOrder::Game, "AddMoneyCheat", [](auto& c) {
    c.Class(CheatClass("Add Money"));
    c.Method(&AddMoneyCheat::AddMoney, CheatParams{"money"},
             CheatMethod("money", "Add Money", CheatMethodTypes::Operation),
             CheatGroup("money", "Add Money"));
});

const auto regPopup = RegisterCheatClass<CheatCallPopup>(CheatOrder::Game, "CheatCallPopup", [](auto& c) {
    c.Class(CheatClass("Additional UI Popup"));
    c.Method(&CheatCallPopup::LoadPopupTripAdvisor,
             CheatMethod("trip_advisor_popup", "Open TripAdvisor Popup", CheatMethodTypes::Operation),
             CheatGroup(CheatCallPopup::groupID, CheatCallPopup::groupName));
    c.Method(&CheatCallPopup::LoadPopupArtifacts,
             CheatMethod("trip_artifacts_popup", "Open Artifacts Popup", CheatMethodTypes::Operation),
             CheatGroup(CheatCallPopup::groupID, CheatCallPopup::groupName));
});

const auto regScene = RegisterCheatClass<CheatChangeScene>(CheatOrder::Game, "CheatChangeScene", [](auto& c) {
    c.Class(CheatClass("Additional UI Scene"));
    c.Method(&CheatChangeScene::LoadSceneArtifacts,
             CheatMethod("change_scene", "Cutscene Artifacts", CheatMethodTypes::Operation),
             CheatGroup(CheatChangeScene::groupID, CheatChangeScene::groupName));
});
}  // namespace

}  // namespace vorsk
