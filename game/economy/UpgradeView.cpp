/*
 * Shows the objects that belong to an upgrade's level. Init sets the objects of every level at
 * once from the model; after that, a change of "CurrentLevel" builds a sequence for the setting of
 * the new level alone. The listener is removed on a new Init, in OnDestroy and in the destructor.
 */
#include "game/economy/UpgradeView.h"

namespace vorsk {

void UpgradeView::Init(std::shared_ptr<UpgradeModel> model) {
    // Must come before the model is replaced, since the listener number belongs to the old model.
    StopListening();
    _scaleUpgrade.emplace();
    _upgradeModel = std::move(model);
    if (!_upgradeModel) return;
    // The model outlives the scene: the listener goes with this view (OnDestroy).
    _updateListener = _upgradeModel->Update().Add([this](const std::string& p) { OnModelUpdate(p); });
    const int32_t level = _upgradeModel->CurrentLevel();
    for (const auto& setting : upgradeLevelSettings) {
        // A setting counts as reached once the level equals its Order: at level 2, Orders 1 and 2
        // show their OpenObjects and Order 3 still shows its CloseObjects.
        if (level < setting.Order) {
            _scaleUpgrade->Show(setting.CloseObjects);
            _scaleUpgrade->Hide(setting.OpenObjects);
        } else {
            _scaleUpgrade->Hide(setting.CloseObjects);
            _scaleUpgrade->Show(setting.OpenObjects);
        }
    }
}

void UpgradeView::OnModelUpdate(const std::string& property) {
    if (property == "CurrentLevel") ShowSequence();
}

void UpgradeView::ShowSequence() {
    if (!_upgradeModel || !_scaleUpgrade) return;
    const int32_t level = _upgradeModel->CurrentLevel();
    for (const auto& setting : upgradeLevelSettings) {
        if (setting.Order != level) continue;
        tween::Sequence sequence = tween::Sequence::Create();
        sequence.Append(_scaleUpgrade->HideSequence(setting.CloseObjects));
        // The new objects are activated at zero scale while this is being built, so they are not
        // visible as the old ones shrink.
        sequence.Append(_scaleUpgrade->ShowSequence(setting.OpenObjects));
        sequence.SetTarget(this);
        _lastSequence = sequence;
        return;
    }
}

void UpgradeView::StopListening() {
    if (_upgradeModel && _updateListener) _upgradeModel->Update().Remove(_updateListener);
    _updateListener = 0;
}

void UpgradeView::OnDestroy() {
    StopListening();
}

UpgradeView::~UpgradeView() {
    StopListening();
}

}  // namespace vorsk
