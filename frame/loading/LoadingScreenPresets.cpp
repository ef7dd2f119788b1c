/*
 * Spreads one preset's colours and font over the UI components below a SelectionPresetView.
 * SetPreset stores a copy, then hands it to the PresetComponents in its cached list, and each kind
 * writes just the parts it uses to its gradient, image or text. The references they write through
 * are registered fields, and InitializeComponent, reached through the base class's Reset, looks up
 * those still empty. The constants at the end register the types and their fields with the engine.
 */
#include "frame/loading/LoadingScreenPresets.h"

#include "engine/core/GameObject.h"

#include "engine/assets/Registry.h"

namespace vorsk {

void PresetBackgroundImage::InitializeComponent() {
    // A reference that is already set is kept, so a reset fills gaps without replacing an
    // assignment.
    if (!_background) _background = GetComponent<engine::Image>();
    if (!_gradientComponent) _gradientComponent = GetComponent<engine::UIGradient>();
}

void PresetBackgroundImage::SetPresetData(const LoadingScreenPreset& preset) {
    // Only the gradient is written below, but both references must be set or the preset is skipped
    // here.
    if (!_background || !_gradientComponent) return;
    // Off and on again so the new colours are picked up.
    _gradientComponent->SetEnabled(false);
    _gradientComponent->color1 = preset.TopColor;
    _gradientComponent->color2 = preset.BottomColor;
    _gradientComponent->SetEnabled(true);
}

void PresetShadowImage::InitializeComponent() {
    if (!_shadowImage) _shadowImage = GetComponent<engine::Image>();
}

void PresetShadowImage::SetPresetData(const LoadingScreenPreset& preset) {
    if (_shadowImage) _shadowImage->color = preset.ShadowColor;
}

void PresetText::InitializeComponent() {
    if (!_text) _text = GetComponent<engine::Text>();
}

void PresetText::SetPresetData(const LoadingScreenPreset& preset) {
    if (!_text) return;
    if (!preset.TextFont.empty()) _text->font = preset.TextFont;
    // Unlike the font, the colour has no "keep" value: a preset that leaves TextColor at its
    // default turns the text white.
    _text->color = preset.TextColor;
}

void SelectionPresetView::UpdateChildComponentsList() {
    _components.clear();
    for (PresetComponent* c : gameObject().GetComponentsInChildren<PresetComponent>(true))
        _components.emplace_back(c);
}

void SelectionPresetView::SetPreset(const LoadingScreenPreset* preset) {
    if (!preset) return;
    _currentPreset = *preset;
    // The list is gathered only while empty, so children added later are not styled until it is
    // rebuilt.
    if (_components.empty()) UpdateChildComponentsList();
    for (auto& c : _components)
        if (c) c->SetPresetData(_currentPreset);
}

void SelectionPresetView::Reset() {
    UpdateChildComponentsList();
    // SetPreset assigns its argument to _currentPreset; the local copy keeps source and
    // destination apart.
    const LoadingScreenPreset preset = _currentPreset;
    SetPreset(&preset);
}

namespace {

// The registered names are plain strings, independent of the members: renaming a member does not
// rename its field.
const auto regPreset = engine::RegisterStruct<LoadingScreenPreset>("LoadingScreenPreset", [](auto& f) {
    f.Field("PresetName", &LoadingScreenPreset::PresetName);
    f.Field("TopColor", &LoadingScreenPreset::TopColor);
    f.Field("BottomColor", &LoadingScreenPreset::BottomColor);
    f.Field("ShadowColor", &LoadingScreenPreset::ShadowColor);
    f.Field("TextFont", &LoadingScreenPreset::TextFont);
    f.Field("TextColor", &LoadingScreenPreset::TextColor);
});
const auto regConfiglet = engine::RegisterConfigAsset<PresetsConfiglet>(
    "PresetsConfiglet", [](auto& f) { f.Field("Presets", &PresetsConfiglet::Presets); });
// Stands before the classes that name it as their base, since these constants are initialised in
// the order written.
const auto regComponent = engine::RegisterComponent<PresetComponent>("PresetComponent");
const auto regBackground =
    engine::RegisterComponent<PresetBackgroundImage, PresetComponent>("PresetBackgroundImage", [](auto& f) {
        f.Field("_background", &PresetBackgroundImage::_background);
        f.Field("_gradientComponent", &PresetBackgroundImage::_gradientComponent);
    });
const auto regShadow = engine::RegisterComponent<PresetShadowImage, PresetComponent>(
    "PresetShadowImage", [](auto& f) { f.Field("_shadowImage", &PresetShadowImage::_shadowImage); });
const auto regText = engine::RegisterComponent<PresetText, PresetComponent>(
    "PresetText", [](auto& f) { f.Field("_text", &PresetText::_text); });
const auto regGameName = engine::RegisterComponent<PresetGameNameText, PresetText>("PresetGameNameText");
const auto regSelection = engine::RegisterComponent<SelectionPresetView>("SelectionPresetView", [](auto& f) {
    f.Field("_currentPreset", &SelectionPresetView::_currentPreset);
    f.Field("_components", &SelectionPresetView::_components);
});

}  // namespace

}  // namespace vorsk
