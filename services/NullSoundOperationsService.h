/*
 * Answers the whole sound interface without playing anything. Each override drops its arguments
 * and ends in Warn, either directly or, where a source must be returned, through Blank. No volume,
 * mute or position is remembered between calls, so their order has no effect here.
 */
#pragma once
// Warns on every operation; what returns a sound source returns a new blank one (attached to no
// object).
#include <memory>

#include "kit/NullDebug.h"
#include "services/ISoundOperationsService.h"

namespace vorsk {

class NullSoundOperationsService : public ISoundOperationsService {
  public:
    void PlayMusic(const std::string&, bool) override { Warn(); }
    void PlayMusic(int, bool) override { Warn(); }
    // The object arrives by non-const reference but is left untouched.
    void PlayMusic(SoundFileMusicObject&, bool) override { Warn(); }
    void PauseMusic() override { Warn(); }
    void StopMusic(float) override { Warn(); }
    void CrossfadeMusic(const std::string&, float, bool) override { Warn(); }
    void CrossfadeMusic(int, float, bool) override { Warn(); }
    void CrossfadeMusic(SoundFileMusicObject&, float, bool) override { Warn(); }
    void FadeMusicIn(const std::string&, float, bool) override { Warn(); }
    void FadeMusicIn(int, float, bool) override { Warn(); }
    void FadeMusicIn(SoundFileMusicObject&, float, bool) override { Warn(); }
    void SetMusicPosition(float) override { Warn(); }
    void SetMusicPositionSamples(int) override { Warn(); }

    // Each call makes its own source, so two plays of one key give two unrelated objects.
    SoundSourcePtr PlaySound(const std::string&, const engine::Vector3&) override { return Blank(); }
    SoundSourcePtr PlaySound(const std::string&, engine::Transform*) override { return Blank(); }
    SoundSourcePtr PlaySound(int, engine::Transform*) override { return Blank(); }
    // No clip is drawn from the sound object, so its LastClipIndex stays as it was.
    SoundSourcePtr PlaySound(SoundFileObject&, engine::Transform*) override { return Blank(); }
    SoundSourcePtr PlaySoundLoop(const std::string&, engine::Transform*) override { return Blank(); }
    SoundSourcePtr PlaySoundLoop(SoundFileObject&, engine::Transform*) override { return Blank(); }
    void StopSound(const std::string&, bool, engine::Transform*) override { Warn(); }
    void StopSoundLoop(const std::string&, bool, engine::Transform*) override { Warn(); }
    void StopAllSounds(bool) override { Warn(); }
    void StopAllLoops(bool) override { Warn(); }

    // The argument's type picks the overload: 1 goes to the int version, 1.0f to the float
    // version. Both must be overridden, even though they do the same here.
    void SetMasterVolume(float) override { Warn(); }
    void SetMasterVolume(int) override { Warn(); }
    void SetSoundVolume(float) override { Warn(); }
    void SetSoundVolume(int) override { Warn(); }
    void SetMusicVolume(float) override { Warn(); }
    void SetMusicVolume(int) override { Warn(); }
    void MuteMaster(bool) override { Warn(); }
    void MuteSound(bool) override { Warn(); }
    void MuteMusic(bool) override { Warn(); }
    void ApplyGlobalVolume() override { Warn(); }
    void ApplySoundVolume() override { Warn(); }
    void ApplyMusicVolume() override { Warn(); }

  private:
    static void Warn() { NullDebug::LogWarning<NullSoundOperationsService>(); }
    // Logs by itself, so an override that returns Blank() must not call Warn too, or one play
    // would log twice. The result is never null.
    static SoundSourcePtr Blank() {
        Warn();
        return std::make_shared<engine::AudioSource>();
    }
};

}  // namespace vorsk
