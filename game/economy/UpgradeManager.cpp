/*
 * Links a building's upgrade views with the tile model and shows when the building is selected. On
 * start it takes the model from the tile view on the same object, listens for select and deselect,
 * and initialises each upgrade view with the model found under its ID. The two events then switch
 * the outline and the particles.
 */
#include "game/economy/UpgradeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/economy/TileView.h"

namespace vorsk {

UpgradeManager::~UpgradeManager() {
    StopListening();
}

void UpgradeManager::OnViewStart() {
    // Done before the early returns below, so a building without a view or a model is not left
    // highlighted.
    if (highlightParticle) highlightParticle->gameObject().SetActive(false);
    if (auto* outline = selectionOutline.get()) outline->SetEnabled(false);
    auto* tileView = GetComponent<BaseTileView>();
    if (!tileView) {
        engine::Log::Error("UpgradeManager on '" + gameObject().name() + "' has no tile view");
        return;
    }
    _tileModel = tileView->TileModel();
    if (!_tileModel) {
        engine::Log::Error("UpgradeManager on '" + gameObject().name() + "' found no tile model");
        return;
    }
    // The model lives for the run, this building only as long as its scene.
    _selectListener = _tileModel->OnSelect.Add([this] { OnSelect(); });
    _deselectListener = _tileModel->OnDeselect.Add([this] { OnDeselect(); });
    for (auto& view : upgrades) {
        if (!view) continue;
        auto model = _tileModel->GetUpgrade(view->ID());
        if (!model) {
            engine::Log::Error("This upgrade was not found.");
            return;
        }
        view->Init(model);
    }
}

void UpgradeManager::OnSelect() {
    if (auto* outline = selectionOutline.get()) outline->SetEnabled(true);
    if (!highlightParticle) return;
    // The object was switched off at start or by the last deselect, so it has to be active again
    // before Play.
    highlightParticle->gameObject().SetActive(true);
    highlightParticle->Play();
}

void UpgradeManager::OnDeselect() {
    if (auto* outline = selectionOutline.get()) outline->SetEnabled(false);
    if (highlightParticle) highlightParticle->gameObject().SetActive(false);
}

void UpgradeManager::StopListening() {
    if (!_tileModel) return;
    if (_selectListener) _tileModel->OnSelect.Remove(_selectListener);
    if (_deselectListener) _tileModel->OnDeselect.Remove(_deselectListener);
    // Zero stands for no listener. StopListening runs from both OnViewDestroy and the destructor,
    // and this makes the second call harmless.
    _selectListener = _deselectListener = 0;
}

void UpgradeManager::OnViewDestroy() {
    StopListening();
}

}  // namespace vorsk
