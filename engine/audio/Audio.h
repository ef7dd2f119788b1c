#pragma once
// Data-only audio: clips know their name and length, sources track what would be playing.
// Nothing is heard; the playing flags follow the clip's length in unscaled time, as real audio does.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip {
  public:
    AudioClip() = default;
    AudioClip(std::string name, float length) : name(std::move(name)), length(length) {}
    std::string name;
    float length = 0.0f;  // seconds
};

// Seconds of sound in a RIFF/WAVE stream; nullopt when it is not one.
std::optional<float> WavLength(std::istream& in);

class AudioSource : public Component {
  public:
    // Serialised fields.
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return _playing && !_paused; }
    // Seconds into the clip.
    float time() const { return _time; }

    // Plays a clip over whatever is playing, without changing `clip`; stopped by Stop().
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        float remaining = 0.0f;
    };
    // One-shots still sounding.
    const std::vector<OneShot>& oneShots() const { return _oneShots; }
    // Every one-shot started since creation, for checks.
    int oneShotsPlayed() const { return _oneShotsPlayed; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    std::vector<OneShot> _oneShots;
    int _oneShotsPlayed = 0;
};

}  // namespace engine
