/*
 * Moves the sound settings between a SoundPreferences value and the engine's preferences. Load
 * passes the struct's own default volumes as fallbacks, so those defaults are set in one place.
 */
#include "services/SoundPreferences.h"

#include <algorithm>
#include <cmath>

#include "engine/storage/PlayerPrefs.h"

namespace vorsk {

namespace {
float Volume(const char* key, float fallback) {
    const float v = engine::PlayerPrefs::GetFloat(key, fallback);
    // The finite test comes first because clamp does not bring NaN into range. A stored 1.7
    // becomes 1, while infinity gives the fallback.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}
}  // namespace

SoundPreferences SoundPreferences::Load() {
    SoundPreferences p;
    p.musicVolume = Volume(kMusicVolume, p.musicVolume);
    p.soundVolume = Volume(kSoundVolume, p.soundVolume);
    p.musicMuted = engine::PlayerPrefs::GetInt(kMusicMuted, 0) != 0;
    p.soundMuted = engine::PlayerPrefs::GetInt(kSoundMuted, 0) != 0;
    return p;
}

void SoundPreferences::Save() const {
    engine::PlayerPrefs::SetFloat(kMusicVolume, musicVolume);
    engine::PlayerPrefs::SetFloat(kSoundVolume, soundVolume);
    engine::PlayerPrefs::SetInt(kMusicMuted, musicMuted ? 1 : 0);
    engine::PlayerPrefs::SetInt(kSoundMuted, soundMuted ? 1 : 0);
    engine::PlayerPrefs::Save();
}

}  // namespace vorsk
