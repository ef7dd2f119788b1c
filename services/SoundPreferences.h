#pragma once
// The player's sound settings, kept in the preferences: the sound service reads them when it
// starts and writes them when the settings change; the settings panel shows them.
namespace vorsk {

struct SoundPreferences {
    static constexpr const char* kMusicVolume = "sound.musicVolume";
    static constexpr const char* kSoundVolume = "sound.soundVolume";
    static constexpr const char* kMusicMuted = "sound.musicMuted";
    static constexpr const char* kSoundMuted = "sound.soundMuted";

    float musicVolume = 0.7f;
    float soundVolume = 1.0f;
    bool musicMuted = false;
    bool soundMuted = false;

    // Values out of 0..1 (a hand-edited file) are brought into range.
    static SoundPreferences Load();
    // Writes the four keys and saves the preference file.
    void Save() const;
};

}  // namespace vorsk
