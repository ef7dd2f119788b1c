#pragma once
// Colour and font presets that style the loading screen. They are applied when the screen is
// authored (the editor's reset of a component); at run time the scene data already carries them.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace vorsk {

struct LoadingScreenPreset {
    std::string PresetName;
    engine::Color TopColor = engine::Color::White();
    engine::Color BottomColor = engine::Color::White();
    engine::Color ShadowColor = engine::Color::Black();
    std::string TextFont;  // a font name; empty: keep the text's own
    engine::Color TextColor = engine::Color::White();
};

class PresetsConfiglet : public engine::ConfigAsset {
  public:
    std::vector<LoadingScreenPreset> Presets;
};

class PresetComponent : public engine::Component {
  public:
    virtual void SetPresetData(const LoadingScreenPreset& preset) = 0;
    virtual void InitializeComponent() = 0;
    // The editor's reset.
    virtual void Reset() { InitializeComponent(); }
};

class PresetBackgroundImage : public PresetComponent {
  public:
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::UIGradient> _gradientComponent;
    void InitializeComponent() override;
    void SetPresetData(const LoadingScreenPreset& preset) override;
};

class PresetShadowImage : public PresetComponent {
  public:
    engine::Ref<engine::Image> _shadowImage;
    void InitializeComponent() override;
    void SetPresetData(const LoadingScreenPreset& preset) override;
};

class PresetText : public PresetComponent {
  public:
    engine::Ref<engine::Text> _text;
    void InitializeComponent() override;
    void SetPresetData(const LoadingScreenPreset& preset) override;
};

class PresetGameNameText : public PresetText {
  public:
    void UpdateGameNameText() {}
    bool IsGameNameUpdated() const { return true; }
};

class SelectionPresetView : public engine::Component {
  public:
    LoadingScreenPreset _currentPreset;
    std::vector<engine::Ref<PresetComponent>> _components;

    const LoadingScreenPreset& CurrentPreset() const { return _currentPreset; }
    const std::vector<engine::Ref<PresetComponent>>& Components() const { return _components; }

    // Every preset component below this object, inactive ones included.
    void UpdateChildComponentsList();
    void SetPreset(const LoadingScreenPreset* preset);
    // The editor's reset: refill the list and apply the current preset.
    void Reset();
};

}  // namespace vorsk
