#pragma once
// The settings panel: music and sound switches and volumes (kept in the preferences by the sound
// service), the privacy choices of the player's law, the version, and a progress reset behind a
// confirmation.
#include "engine/core/Object.h"
#include "engine/core/Snapshot.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ioc/Inject.h"
#include "services/ISoundOperationsService.h"
#include "ui/windows/BaseOptionsWindow.h"

namespace vorsk {

class SettingsPopupOption : public WindowOptions {};

class SettingsPopup : public BaseOptionsWindow<SettingsPopupOption> {
  public:
    WindowLayers WindowLayer() const override { return WindowLayers::Popup; }

    ioc::Inject<ISoundOperationsService> Sound{"Sound"};

    // Template data.
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::Button> privacyButton;
    engine::Ref<engine::Text> privacyNote;
    engine::Ref<engine::Text> versionText;
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::RectTransform> confirmPanel;
    engine::Ref<engine::Button> confirmResetButton;
    engine::Ref<engine::Button> cancelResetButton;

    // The privacy row's state now: whether it can open the law's opt-out popup, and the note.
    bool privacyAvailable() const { return _privacyAvailable; }
    // The snapshot's `settings` value while the panel exists: {open, privacy: {enabled, note},
    // version, confirmingReset}.
    nlohmann::json SnapshotValue() const;
    void OpenPrivacy();
    void AskReset();
    void ConfirmReset();
    void CancelReset();

  protected:
    void OnEnable() override;
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void Refresh();
    void OnMusicSwitch(bool on);
    void OnSoundSwitch(bool on);
    void OnMusicVolume(float v);
    void OnSoundVolume(float v);

    bool _privacyAvailable = false;
    bool _listening = false;
    int _ids[8] = {};
    engine::SnapshotKey _snapshot;
};

}  // namespace vorsk
