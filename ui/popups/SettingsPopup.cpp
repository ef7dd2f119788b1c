/*
 * Connects the settings panel's controls to the sound service, the privacy SDK and the progress
 * reset. OnViewStart adds the listeners, and Refresh, run there and at each enabling, loads the
 * stored preferences, the privacy state and the version into the controls. Changes made by the
 * player go straight to the sound service, with no copy kept here. A reset takes two steps:
 * AskReset shows the confirmation, and ConfirmReset requests a restart whose callback moves the
 * saves.
 */
#include "ui/popups/SettingsPopup.h"

#include <chrono>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "persistence/ProgressReset.h"
#include "sdk/bundle/OrvikSDKCore.h"
#include "services/SoundPreferences.h"
#include "services/Sounds.h"

namespace vorsk {

namespace {

// Gives text such as "Version 1.2 (build 57)". Line ends and spaces are cut from the end of the
// build number so they do not land before the bracket; a missing or empty number leaves the
// version alone.
std::string VersionText() {
    std::string text = "Version " + engine::Engine::Get().application().version();
    if (auto build = engine::Resources::LoadText("BuildPipeline/buildNumber")) {
        std::string number = *build;
        while (!number.empty() && (number.back() == '\n' || number.back() == '\r' || number.back() == ' '))
            number.pop_back();
        if (!number.empty()) text += " (build " + number + ")";
    }
    return text;
}

}  // namespace

nlohmann::json SettingsPopup::SnapshotValue() const {
    // "open" depends on the parents too, while "confirmingReset" reads only the panel's own flag,
    // so the two can differ.
    return {{"open", gameObject().activeInHierarchy()},
            {"privacy", {{"enabled", _privacyAvailable}, {"note", privacyNote ? privacyNote->text() : ""}}},
            {"version", versionText ? versionText->text() : ""},
            {"confirmingReset", confirmPanel && confirmPanel->gameObject().activeSelf()}};
}

void SettingsPopup::OnViewStart() {
    // A second start would add every listener twice and overwrite the ids needed to remove the
    // first set.
    if (_listening) return;
    _listening = true;
    _snapshot = engine::SnapshotKey("settings", [this] { return SnapshotValue(); });
    // Each control has a fixed slot in _ids, and OnViewDestroy must use the same one: 0 to 3 for
    // sound, 4 for privacy, 5 to 7 for the reset buttons.
    if (musicToggle)
        _ids[0] = musicToggle->onValueChanged.AddListener([this](bool on) { OnMusicSwitch(on); });
    if (soundToggle)
        _ids[1] = soundToggle->onValueChanged.AddListener([this](bool on) { OnSoundSwitch(on); });
    if (musicSlider) _ids[2] = musicSlider->onValueChanged.AddListener([this](float v) { OnMusicVolume(v); });
    if (soundSlider) _ids[3] = soundSlider->onValueChanged.AddListener([this](float v) { OnSoundVolume(v); });
    if (privacyButton) _ids[4] = privacyButton->onClick.AddListener([this] { OpenPrivacy(); });
    if (resetButton) _ids[5] = resetButton->onClick.AddListener([this] { AskReset(); });
    if (confirmResetButton) _ids[6] = confirmResetButton->onClick.AddListener([this] { ConfirmReset(); });
    if (cancelResetButton) _ids[7] = cancelResetButton->onClick.AddListener([this] { CancelReset(); });
    Refresh();
}

void SettingsPopup::OnViewDestroy() {
    if (!_listening) return;
    _listening = false;
    // The key's callback captures this, so it is dropped before the view goes.
    _snapshot.Reset();
    if (musicToggle) musicToggle->onValueChanged.RemoveListener(_ids[0]);
    if (soundToggle) soundToggle->onValueChanged.RemoveListener(_ids[1]);
    if (musicSlider) musicSlider->onValueChanged.RemoveListener(_ids[2]);
    if (soundSlider) soundSlider->onValueChanged.RemoveListener(_ids[3]);
    if (privacyButton) privacyButton->onClick.RemoveListener(_ids[4]);
    if (resetButton) resetButton->onClick.RemoveListener(_ids[5]);
    if (confirmResetButton) confirmResetButton->onClick.RemoveListener(_ids[6]);
    if (cancelResetButton) cancelResetButton->onClick.RemoveListener(_ids[7]);
}

void SettingsPopup::OnEnable() {
    BaseOptionsWindow<SettingsPopupOption>::OnEnable();
    // Each opening shows the stored settings and the law as it is now.
    Refresh();
}

void SettingsPopup::Refresh() {
    const SoundPreferences prefs = SoundPreferences::Load();
    // The WithoutNotify setters keep a refresh from running the change handlers, which would send
    // the loaded values back to the sound service and play taps. The switches mean "on", hence the
    // negated mute flags.
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(!prefs.musicMuted);
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(!prefs.soundMuted);
    if (musicSlider) musicSlider->SetValueWithoutNotify(prefs.musicVolume);
    if (soundSlider) soundSlider->SetValueWithoutNotify(prefs.soundVolume);
    // A muted channel still shows its stored volume, but its slider is locked, as the switch
    // handlers also do.
    if (musicSlider) musicSlider->SetInteractable(!prefs.musicMuted);
    if (soundSlider) soundSlider->SetInteractable(!prefs.soundMuted);

    std::string why;
    auto* core = OrvikSDK::OrvikSDKCore::Instance();
    // CanOptOut is handed why for the reason shown in the note when opting out is not possible.
    // Without an SDK instance nothing fills it, so a fixed text is used.
    _privacyAvailable = core ? core->CanOptOut(&why) : false;
    if (!core) why = "Privacy choices are not available";
    if (privacyButton) {
        privacyButton->SetInteractable(_privacyAvailable);
        // A row that cannot be used looks it.
        if (auto* image = privacyButton->GetComponent<engine::Image>())
            image->color = _privacyAvailable ? engine::Color::White() : engine::Color{0.55f, 0.55f, 0.55f, 1};
    }
    if (privacyNote) privacyNote->SetText(_privacyAvailable ? "Choose what the game may share" : why);
    if (versionText) versionText->SetText(VersionText());
    // A confirmation left open at the last closing must not greet the player at the next opening.
    if (confirmPanel) confirmPanel->gameObject().SetActive(false);
}

void SettingsPopup::OnMusicSwitch(bool on) {
    Sounds::Play("Tap");
    if (Sound) Sound->MuteMusic(!on);
    if (musicSlider) musicSlider->SetInteractable(on);
}

void SettingsPopup::OnSoundSwitch(bool on) {
    if (Sound) Sound->MuteSound(!on);
    if (soundSlider) soundSlider->SetInteractable(on);
    // Played after the mute change, so the tap falls under the new setting; OnMusicSwitch has no
    // such need and taps first.
    Sounds::Play("Tap");
}

void SettingsPopup::OnMusicVolume(float v) {
    if (Sound) Sound->SetMusicVolume(v);
}

void SettingsPopup::OnSoundVolume(float v) {
    if (Sound) Sound->SetSoundVolume(v);
}

void SettingsPopup::OpenPrivacy() {
    auto* core = OrvikSDK::OrvikSDKCore::Instance();
    // The button's state dates from the last Refresh, so availability is asked again before the
    // panel is hidden.
    if (!core || !core->CanOptOut()) return;
    Sounds::Play("Tap");
    // The law's popup takes over; this panel closes under it.
    Hide();
    core->TriggerOptOut();
}

void SettingsPopup::AskReset() {
    Sounds::Play("Tap");
    if (confirmPanel) confirmPanel->gameObject().SetActive(true);
}

void SettingsPopup::CancelReset() {
    Sounds::Play("Tap");
    if (confirmPanel) confirmPanel->gameObject().SetActive(false);
}

void SettingsPopup::ConfirmReset() {
    if (confirmPanel) confirmPanel->gameObject().SetActive(false);
    engine::Log::Info("Settings: resetting progress; the game starts again");
    // The models load once at boot, so the whole game restarts; the saves move once the old game
    // (and whatever it writes while it ends) is gone.
    engine::Engine::Get().application().RequestRestart([] {
        // The callback captures nothing from the popup, which belongs to the game that has ended
        // by then. A success with an empty movedTo is not logged, as there is no place to report.
        std::string movedTo, error;
        if (!MoveSavesAside(std::chrono::system_clock::now(), movedTo, error))
            engine::Log::Error("Progress reset: " + error);
        else if (!movedTo.empty())
            engine::Log::Info("Progress reset: the saves are in " + movedTo);
    });
}

}  // namespace vorsk
