#pragma once
// The sound service: sounds and music of the sound library, mixed by our own mixer and heard
// through the audio device in a window. Headless there is no device and no mixer: plays are only
// recorded (the snapshot's `played`). Pitch and clip choices draw from the service's own random
// source, so the shared one (and a seeded game) is the same with sound on or off.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Snapshot.h"
#include "ioc/Inject.h"
#include "services/ISoundOperationsService.h"
#include "services/SoundPreferences.h"
#include "utilities/ILumenEventsProvider.h"

namespace vorsk {

class SoundDevice;
class SoundLibrary;
class SoundMixer;
struct PcmClip;

class SoundService : public ISoundOperationsService {
  public:
    static constexpr size_t kPlayedKept = 32;
    static constexpr uint32_t kRandomSeed = 0x50554e44u;

    SoundService();
    ~SoundService() override;
    SoundService(const SoundService&) = delete;
    SoundService& operator=(const SoundService&) = delete;

    ioc::Inject<ILumenEventsProvider> EventsProvider{"EventsProvider"};

    // Reads the preferences, opens the device in a window and listens for the app's pause.
    void PostConstruct();
    void TearDown();

    void PlayMusic(const std::string& track, bool playFromStartPoint = true) override;
    void PlayMusic(int index, bool playFromStartPoint = true) override;
    void PlayMusic(SoundFileMusicObject& music, bool playFromStartPoint = true) override;
    void PauseMusic() override;
    void StopMusic(float fadeOutTime = 0) override;
    void CrossfadeMusic(const std::string& track, float time, bool playFromStartPoint = true) override;
    void CrossfadeMusic(int index, float time, bool playFromStartPoint = true) override;
    void CrossfadeMusic(SoundFileMusicObject& music, float time, bool playFromStartPoint = true) override;
    void FadeMusicIn(const std::string& track, float time, bool playFromStartPoint = true) override;
    void FadeMusicIn(int index, float time, bool playFromStartPoint = true) override;
    void FadeMusicIn(SoundFileMusicObject& music, float time, bool playFromStartPoint = true) override;
    void SetMusicPosition(float seconds) override;
    void SetMusicPositionSamples(int samples) override;

    SoundSourcePtr PlaySound(const std::string& key, const engine::Vector3& position) override;
    SoundSourcePtr PlaySound(const std::string& key, engine::Transform* at = nullptr) override;
    SoundSourcePtr PlaySound(int index, engine::Transform* at = nullptr) override;
    SoundSourcePtr PlaySound(SoundFileObject& sound, engine::Transform* at = nullptr) override;
    SoundSourcePtr PlaySoundLoop(const std::string& key, engine::Transform* at = nullptr) override;
    SoundSourcePtr PlaySoundLoop(SoundFileObject& sound, engine::Transform* at = nullptr) override;
    void StopSound(const std::string& key, bool stopInstantly = false,
                   engine::Transform* at = nullptr) override;
    void StopSoundLoop(const std::string& key, bool stopInstantly = false,
                       engine::Transform* at = nullptr) override;
    void StopAllSounds(bool stopInstantly = false) override;
    void StopAllLoops(bool stopInstantly = false) override;

    void SetMasterVolume(float volume) override;
    void SetMasterVolume(int volume) override;
    void SetSoundVolume(float volume) override;
    void SetSoundVolume(int volume) override;
    void SetMusicVolume(float volume) override;
    void SetMusicVolume(int volume) override;
    void MuteMaster(bool mute) override;
    void MuteSound(bool mute) override;
    void MuteMusic(bool mute) override;
    void ApplyGlobalVolume() override;
    void ApplySoundVolume() override;
    void ApplyMusicVolume() override;

    // The snapshot's `sound` value.
    nlohmann::json SnapshotValue() const;
    const std::deque<std::string>& played() const { return _played; }
    const std::string& music() const { return _music; }
    uint64_t mixedFrames() const;
    const SoundPreferences& preferences() const { return _prefs; }
    // Mixing without a device (tests): the service then decodes and mixes into this mixer.
    void UseMixer(std::shared_ptr<SoundMixer> mixer);
    SoundMixer* mixer() const { return _mixer.get(); }

  private:
    enum class MusicStart { Instant, Crossfade, FadeIn };
    const SoundLibrary* Library();
    std::shared_ptr<const PcmClip> Pcm(const AudioClipPtr& clip);
    SoundSourcePtr Start(SoundFileObject& sound, const std::string& key, uintptr_t tag,
                         std::optional<engine::Vector3> position, bool loop);
    SoundFileObject* SoundByKey(const std::string& key);
    SoundFileMusicObject* MusicByKey(const std::string& key);
    SoundFileMusicObject* MusicByIndex(int index);
    void StartMusic(SoundFileMusicObject& music, MusicStart how, float time, bool fromStart);
    void Record(const std::string& key);
    void ApplyGains();
    static std::string KeyOf(const SoundFileObject& sound);

    std::mt19937 _random{kRandomSeed};
    std::shared_ptr<SoundLibrary> _library;
    bool _libraryTried = false;
    std::unique_ptr<SoundDevice> _device;
    std::shared_ptr<SoundMixer> _mixer;
    // Decoded clips, holding the clip so its address stays its own.
    std::map<const engine::AudioClip*, std::pair<AudioClipPtr, std::shared_ptr<const PcmClip>>> _pcm;
    std::deque<std::string> _played;
    std::map<std::string, bool> _warned;
    std::string _music;
    SoundPreferences _prefs;
    float _master = 1;
    bool _masterMuted = false;
    std::shared_ptr<ILumenEventsProvider> _events;
    int _pauseListener = 0;
    bool _constructed = false;
    engine::SnapshotKey _snapshot;
};

}  // namespace vorsk
