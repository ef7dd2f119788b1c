/*
 * Controls music and sound playback together with their volumes and mutes. Music calls return
 * nothing and take no target, while the sound play calls hand back a SoundSourcePtr for the sound
 * they started. Volume is set on three levels, master, sound and music, each with its own setter,
 * mute and apply call.
 */
#pragma once
// Music and sound playback. Music is addressed by a track key, an index or a music asset; sounds
// by a key (at a position or on a scene object), an index or a sound asset.
#include <string>

#include "engine/core/Math.h"
#include "services/SoundFileObject.h"

namespace engine {
// Only pointers to Transform appear below, so this declaration is enough and the full header is
// not pulled in.
class Transform;
}

namespace vorsk {

class ISoundOperationsService {
  public:
    virtual ~ISoundOperationsService() = default;

    // Music.
    virtual void PlayMusic(const std::string& track, bool playFromStartPoint = true) = 0;
    // A literal 0 picks this overload, since it matches int exactly.
    virtual void PlayMusic(int index, bool playFromStartPoint = true) = 0;
    // Taken by non-const reference, so the caller must pass an existing object, not null or a
    // temporary.
    virtual void PlayMusic(SoundFileMusicObject& music, bool playFromStartPoint = true) = 0;
    virtual void PauseMusic() = 0;
    // Default arguments of virtual functions come from the static type of the call. An override
    // that states them must repeat the same values, or calls through the concrete class would
    // differ from calls through this interface.
    virtual void StopMusic(float fadeOutTime = 0) = 0;
    virtual void CrossfadeMusic(const std::string& track, float time, bool playFromStartPoint = true) = 0;
    virtual void CrossfadeMusic(int index, float time, bool playFromStartPoint = true) = 0;
    virtual void CrossfadeMusic(SoundFileMusicObject& music, float time, bool playFromStartPoint = true) = 0;
    virtual void FadeMusicIn(const std::string& track, float time, bool playFromStartPoint = true) = 0;
    virtual void FadeMusicIn(int index, float time, bool playFromStartPoint = true) = 0;
    virtual void FadeMusicIn(SoundFileMusicObject& music, float time, bool playFromStartPoint = true) = 0;
    virtual void SetMusicPosition(float seconds) = 0;
    // Counts samples, not seconds: at 44100 Hz, 88200 samples are 2 seconds in.
    virtual void SetMusicPositionSamples(int samples) = 0;

    // Sounds.
    virtual SoundSourcePtr PlaySound(const std::string& key, const engine::Vector3& position) = 0;
    virtual SoundSourcePtr PlaySound(const std::string& key, engine::Transform* at = nullptr) = 0;
    virtual SoundSourcePtr PlaySound(int index, engine::Transform* at = nullptr) = 0;
    virtual SoundSourcePtr PlaySound(SoundFileObject& sound, engine::Transform* at = nullptr) = 0;
    virtual SoundSourcePtr PlaySoundLoop(const std::string& key, engine::Transform* at = nullptr) = 0;
    virtual SoundSourcePtr PlaySoundLoop(SoundFileObject& sound, engine::Transform* at = nullptr) = 0;
    // Stopping goes by key, not by the SoundSourcePtr that PlaySound returned, so a caller who
    // played by index or asset needs the key as well.
    virtual void StopSound(const std::string& key, bool stopInstantly = false,
                           engine::Transform* at = nullptr) = 0;
    virtual void StopSoundLoop(const std::string& key, bool stopInstantly = false,
                               engine::Transform* at = nullptr) = 0;
    virtual void StopAllSounds(bool stopInstantly = false) = 0;
    virtual void StopAllLoops(bool stopInstantly = false) = 0;

    // Volumes (0..1 as float, 0..100 as int).
    virtual void SetMasterVolume(float volume) = 0;
    // The argument's type selects the scale: 1 means 1 of 100, while 1.0f means full volume. A
    // double such as 0.5 is ambiguous between the two overloads and does not compile, so write
    // 0.5f.
    virtual void SetMasterVolume(int volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetSoundVolume(int volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetMusicVolume(int volume) = 0;
    virtual void MuteMaster(bool mute) = 0;
    virtual void MuteSound(bool mute) = 0;
    virtual void MuteMusic(bool mute) = 0;
    virtual void ApplyGlobalVolume() = 0;
    virtual void ApplySoundVolume() = 0;
    virtual void ApplyMusicVolume() = 0;
};

}  // namespace vorsk
