#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}
void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    float rate = std::fabs(pitch) > 0.0f ? std::fabs(pitch) : 1.0f;
    oneShots_.push_back({oneShot, volumeScale, oneShot->length / rate});
    ++oneShotsPlayed_;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    float dt = Time::unscaledDeltaTime();
    float rate = std::fabs(pitch);
    if (playing_ && !paused_ && clip) {
        time_ += dt * rate;
        if (time_ >= clip->length) {
            if (loop && clip->length > 0.0f)
                time_ = std::fmod(time_, clip->length);
            else {
                playing_ = false;  // the clip ran out; one-shots keep sounding
                time_ = 0.0f;
            }
        }
    }
    for (OneShot& s : oneShots_) s.remaining -= dt;
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.remaining <= 0.0f; }),
                    oneShots_.end());
}

}  // namespace engine
