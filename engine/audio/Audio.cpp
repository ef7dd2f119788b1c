/*
 * Models playback with a clock and makes no sound. Play sets the clock to zero, Update advances it
 * by unscaled time multiplied by the absolute pitch and wraps or ends it at the clip's length, and
 * OnDisable clears it through Stop. One-shots live in a separate list with their own countdowns,
 * which Pause does not hold back.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void AudioSource::Play() {
    if (!clip) return;
    _playing = true;
    _paused = false;
    _time = 0.0f;
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0f;
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (_playing) _paused = true;
}
void AudioSource::UnPause() {
    _paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    // Pitch is applied once, at the start: a 3 second clip at pitch 1.5 gets 2 seconds. Zero pitch
    // counts as 1, as it can't divide.
    float rate = std::fabs(pitch) > 0.0f ? std::fabs(pitch) : 1.0f;
    _oneShots.push_back({oneShot, volumeScale, oneShot->length / rate});
    ++_oneShotsPlayed;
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
    if (_playing && !_paused && clip) {
        _time += dt * rate;
        if (_time >= clip->length) {
            // fmod keeps the overshoot: 2.1 in a 2 second clip resumes at 0.1.
            if (loop && clip->length > 0.0f)
                _time = std::fmod(_time, clip->length);
            else {
                _playing = false;  // the clip ran out; one-shots keep sounding
                _time = 0.0f;
            }
        }
    }
    for (OneShot& s : _oneShots) s.remaining -= dt;
    _oneShots.erase(std::remove_if(_oneShots.begin(), _oneShots.end(),
                                   [](const OneShot& s) { return s.remaining <= 0.0f; }),
                    _oneShots.end());
}

}  // namespace engine
