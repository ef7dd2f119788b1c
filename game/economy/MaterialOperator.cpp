/*
 * Copies the two teaser materials and animates the overlay amount on the green copy.
 * SetOverlayAmount is the one path to the shader property: Play resets through it and the tween
 * calls it on every step, while Stop uses it to return to 0.
 */
#include "game/economy/MaterialOperator.h"

#include "engine/core/Engine.h"

namespace vorsk {

namespace {
// A null material stays null.
std::shared_ptr<engine::Material> CopyOf(const std::shared_ptr<engine::Material>& m) {
    return m ? std::make_shared<engine::Material>(*m) : nullptr;
}
}  // namespace

void MaterialOperator::SetMaterial(const std::shared_ptr<engine::Material>& green_mat,
                                   const std::shared_ptr<engine::Material>& main_mat) {
    _greenMat = CopyOf(green_mat);
    _mainMat = CopyOf(main_mat);
}

VisualUpgradeTeaserMaterialOperator::VisualUpgradeTeaserMaterialOperator()
    : _overlayAmountId(engine::Shader::PropertyToID("_OverlayAmount")) {}

VisualUpgradeTeaserMaterialOperator::~VisualUpgradeTeaserMaterialOperator() {
    // A pulse still running would write through a dangling operator.
    if (engine::Engine::Current()) tween::KillAll(this);
}

void VisualUpgradeTeaserMaterialOperator::SetOverlayAmount(float value) {
    _overlayAmount = value;
    // The amount is stored even without a green material, so the tween still has a value to read.
    if (green_mat()) green_mat()->SetFloat(_overlayAmountId, value);
}

tween::Tween VisualUpgradeTeaserMaterialOperator::Play(float duration) {
    _isPlaying = true;
    SetOverlayAmount(0);
    // Yoyo with -1 loops runs without end: with a duration of 2, the amount reaches 1 after 2
    // seconds and 0 again after 4. The target lets KillAll(this) find this tween, whose lambdas
    // hold this.
    return tween::Tween::To([this] { return _overlayAmount; }, [this](float v) { SetOverlayAmount(v); }, 1.0f,
                            duration)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetTarget(this);
}

void VisualUpgradeTeaserMaterialOperator::Stop() {
    _isPlaying = false;
    SetOverlayAmount(0);
    if (engine::Engine::Current()) tween::KillAll(this, false);
}

}  // namespace vorsk
