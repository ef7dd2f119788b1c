/*
 * Mixes sound voices and two music decks into clamped stereo samples. Play and PlayMusic turn a
 * request in seconds into positions and steps in clip frames; Mix then calls StepVoice or StepDeck
 * once per output frame, which read the clip through Sample and run it through the request's own
 * SoundEffects. Timed stops and fades only set a step that Mix carries out later, so they hold
 * still while it is paused. Public methods that touch voices or decks take _lock; StartFade,
 * StepVoice and StepDeck expect it to be held already.
 */
#include "sound/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "services/SoundFileObject.h"

namespace vorsk {

namespace {

constexpr float kPi = 3.14159265358979f;
// The longest echo tail kept, in seconds.
constexpr double kMaxTail = 4.0;

}  // namespace

// Computes second-order filter coefficients, already divided by a0 so that Run needs no division.
// At rate 48000, cutoff 12000 and q 0.7071, w is pi/2, c is 0 and alpha 0.7071; the low-pass gets
// b0 = 0.293, b1 = 0.586, a1 = 0 and a2 = 0.172, which passes a constant input at gain 1.
void SoundEffects::Biquad::Set(bool high, float cutoff, float q, int rate) {
    on = true;
    cutoff = std::clamp(cutoff, 10.0f, 0.45f * static_cast<float>(rate));
    // The negated test also catches NaN, and it keeps the division by q below away from zero.
    if (!(q > 0.05f)) q = 0.7071f;
    const float w = 2 * kPi * cutoff / static_cast<float>(rate);
    const float c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const float a0 = 1 + alpha;
    if (high) {
        b0 = (1 + c) / 2 / a0;
        b1 = -(1 + c) / a0;
    } else {
        b0 = (1 - c) / 2 / a0;
        b1 = (1 - c) / a0;
    }
    b2 = b0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
}

// Remembers the last two inputs and outputs, so samples must come in order and two voices cannot
// share a filter.
float SoundEffects::Biquad::Run(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void SoundEffects::Configure(const SoundFileObject& s, int rate) {
    *this = SoundEffects();
    if (s.BypassEffects) return;
    if (s.LowPassFilter.Enabled)
        _lowPass.Set(false, s.LowPassFilter.CutoffFrequency, s.LowPassFilter.LowpassResonanceQ, rate);
    if (s.HighPassFilter.Enabled)
        _highPass.Set(true, s.HighPassFilter.CutoffFrequency, s.HighPassFilter.HighpassResonanceQ, rate);
    if (s.DistortionFilter.Enabled && s.DistortionFilter.DistortionLevel > 0) {
        // Level 0.5 gives drive 5.5. The norm brings a full-scale input back to 1 after tanh,
        // before Process scales it by 1.5 / drive.
        _distortion = 1 + 9 * std::clamp(s.DistortionFilter.DistortionLevel, 0.0f, 1.0f);
        _distortionNorm = 1 / std::tanh(_distortion);
    }
    if (s.EchoFilter.Enabled && s.EchoFilter.Delay > 0) {
        // The delay is in milliseconds.
        const int frames = std::clamp(static_cast<int>(s.EchoFilter.Delay / 1000 * rate), 1, rate * 5);
        _echo.assign(static_cast<size_t>(frames), 0.0f);
        // Kept below 1 so that the feedback in Process dies away.
        _echoDecay = std::clamp(s.EchoFilter.DecayRatio, 0.0f, 0.95f);
        _echoWet = std::max(0.0f, s.EchoFilter.WetMix);
        _echoDry = std::max(0.0f, s.EchoFilter.DryMix);
        // Repeats until the echo falls to a thousandth. Decay 0.5 needs 10; with a 500 ms delay at
        // 48000 that makes 240000 frames, which kMaxTail cuts to 192000. A decay near 0 counts as
        // one repeat, avoiding the logarithm of 0.
        const double repeats = _echoDecay > 0.001f ? std::ceil(std::log(0.001) / std::log(_echoDecay)) : 1;
        _tail = static_cast<int>(std::min(kMaxTail * rate, repeats * frames));
    }
}

float SoundEffects::Process(float x) {
    if (_highPass.on) x = _highPass.Run(x);
    if (_lowPass.on) x = _lowPass.Run(x);
    if (_distortion > 0) x = std::tanh(x * _distortion) * _distortionNorm / _distortion * 1.5f;
    if (!_echo.empty()) {
        // The ring is exactly one delay long, so the slot about to be overwritten holds the sample
        // from one delay ago.
        float& slot = _echo[_echoAt];
        const float delayed = slot;
        slot = x + _echoDecay * delayed;
        _echoAt = (_echoAt + 1) % _echo.size();
        x = _echoDry * x + _echoWet * delayed;
    }
    return x;
}

SoundMixer::SoundMixer(int rate) : _rate(rate > 0 ? rate : 44100) {}

// Prepares the voice before taking the lock, so the device's thread waits only for the list
// change. A missing or empty clip is refused, as is a pitch that is zero, negative or NaN.
bool SoundMixer::Play(VoiceRequest request) {
    if (!request.clip || request.clip->samples.empty() || !(request.pitch > 0)) return false;
    Voice v;
    const double size = static_cast<double>(request.clip->samples.size());
    v.first = std::clamp(request.start * request.clip->rate, 0.0, size - 1);
    v.last = request.end > request.start ? std::min(size, request.end * request.clip->rate) : size;
    if (v.last <= v.first) v.last = size;
    v.pos = v.first;
    // Clip frames per output frame: a 44100 clip at rate 48000 and pitch 1 advances by 0.91875.
    v.step = static_cast<double>(request.clip->rate) / _rate * request.pitch;
    v.delay = static_cast<int>(std::max(0.0, request.delay) * _rate);
    if (request.fadeIn > 0) {
        v.fadeIn = 0;
        v.fadeInStep = static_cast<float>(1.0 / (request.fadeIn * _rate));
    }
    v.request = std::move(request);
    std::lock_guard<std::mutex> hold(_lock);
    // Finished voices stay in the list until the next Play, so Mix itself erases nothing.
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [](const Voice& x) { return x.done; }),
                  _voices.end());
    if (static_cast<int>(_voices.size()) >= kMaxVoices) {
        // Steal the least important voice, the oldest among equals, unless the new one matters less.
        auto victim = _voices.begin();
        for (auto it = _voices.begin(); it != _voices.end(); ++it)
            if (it->request.priority > victim->request.priority) victim = it;
        // A lower value matters more: if the worst voice has 128, a new 256 is dropped, while a
        // new 128 or 64 takes its place.
        if (victim->request.priority < v.request.priority) return false;
        _voices.erase(victim);
    }
    _voices.push_back(std::move(v));
    return true;
}

void SoundMixer::Stop(const std::string& key, uintptr_t tag, bool loopsOnly, bool instantly) {
    std::lock_guard<std::mutex> hold(_lock);
    for (Voice& v : _voices) {
        if (v.done || (!key.empty() && v.request.key != key) || (tag && v.request.tag != tag) ||
            (loopsOnly && !v.request.loop))
            continue;
        // A voice already fading keeps its first step, so repeated stops do not restart the fade.
        if (instantly || v.request.stopFade <= 0)
            v.done = true;
        else if (v.stopStep == 0)
            v.stopStep = static_cast<float>(1.0 / (v.request.stopFade * _rate));
    }
}

// Starts from the current fade, so interrupting one fade with another makes no jump. Going from
// 0.5 to 0 over 2 s at 48000 gives a step of -0.5 / 96000 per frame.
void SoundMixer::StartFade(Deck& d, float target, double seconds) {
    d.fadeTarget = target;
    if (seconds <= 0) {
        d.fade = target;
        d.fadeStep = 0;
        if (target <= 0) d.on = false;
        return;
    }
    d.fadeStep = static_cast<float>((target - d.fade) / (seconds * _rate));
}

// A request without samples leaves the current music playing. The new track takes the deck that is
// not active, replacing whatever may still be fading out there.
void SoundMixer::PlayMusic(MusicRequest request, double fadeIn, double fadeOutOther) {
    if (!request.clip || request.clip->samples.empty()) return;
    std::lock_guard<std::mutex> hold(_lock);
    _musicPaused = false;
    Deck& old = _decks[_active];
    if (old.on) StartFade(old, 0, fadeOutOther);
    _active = 1 - _active;
    Deck& d = _decks[_active];
    const double size = static_cast<double>(request.clip->samples.size());
    d.on = true;
    d.step = static_cast<double>(request.clip->rate) / _rate * (request.pitch > 0 ? request.pitch : 1.0f);
    d.loopFirst = 0;
    d.loopLast = size;
    if (request.loopMode == LoopMode::LoopWithLoopPoints && request.loopEnd > request.loopStart) {
        d.loopFirst = std::clamp(request.loopStart * request.clip->rate, 0.0, size - 1);
        // At least one frame long, so the fmod in StepDeck never divides by zero.
        d.loopLast = std::clamp(request.loopEnd * request.clip->rate, d.loopFirst + 1, size);
    }
    d.pos = std::clamp(request.start * request.clip->rate, 0.0, size - 1);
    d.fade = 0;
    d.request = std::move(request);
    StartFade(d, 1, fadeIn);
}

void SoundMixer::StopMusic(double fade) {
    std::lock_guard<std::mutex> hold(_lock);
    for (Deck& d : _decks)
        if (d.on) StartFade(d, 0, fade);
}

void SoundMixer::PauseMusic(bool paused) {
    std::lock_guard<std::mutex> hold(_lock);
    _musicPaused = paused;
}

// Reads the newest deck, so during a crossfade this is the incoming track's position.
double SoundMixer::MusicPosition() const {
    std::lock_guard<std::mutex> hold(_lock);
    const Deck& d = _decks[_active];
    return d.on ? d.pos / d.request.clip->rate : 0.0;
}

void SoundMixer::SetMusicPosition(double seconds) {
    std::lock_guard<std::mutex> hold(_lock);
    Deck& d = _decks[_active];
    if (d.on)
        d.pos = std::clamp(seconds * d.request.clip->rate, 0.0,
                           static_cast<double>(d.request.clip->samples.size() - 1));
}

void SoundMixer::SetMusicPositionSamples(int64_t samples) {
    std::lock_guard<std::mutex> hold(_lock);
    Deck& d = _decks[_active];
    if (d.on)
        d.pos = std::clamp(static_cast<double>(samples), 0.0,
                           static_cast<double>(d.request.clip->samples.size() - 1));
}

void SoundMixer::SetGains(float master, float sound, float music) {
    std::lock_guard<std::mutex> hold(_lock);
    _master = std::clamp(master, 0.0f, 1.0f);
    _sound = std::clamp(sound, 0.0f, 1.0f);
    _music = std::clamp(music, 0.0f, 1.0f);
}

void SoundMixer::SetPaused(bool paused) {
    std::lock_guard<std::mutex> hold(_lock);
    _paused = paused;
}

int SoundMixer::activeVoices() const {
    std::lock_guard<std::mutex> hold(_lock);
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.done; }));
}

int SoundMixer::activeDecks() const {
    std::lock_guard<std::mutex> hold(_lock);
    return _decks[0].on + _decks[1].on;
}

// Interpolates linearly: position 2.25 gives three quarters of sample 2 and one quarter of sample
// 3. The last sample has no neighbour and is held.
float SoundMixer::Sample(const PcmClip& clip, double pos) {
    const size_t n = clip.samples.size();
    const size_t i = static_cast<size_t>(pos);
    if (i >= n) return 0;
    const float a = clip.samples[i];
    const float b = i + 1 < n ? clip.samples[i + 1] : a;
    return a + (b - a) * static_cast<float>(pos - static_cast<double>(i));
}

// The clip's own fades act before the effects, so an echo rings on past them; a stop fade acts
// after the effects and takes the echo down too.
float SoundMixer::StepVoice(Voice& v) {
    if (v.delay > 0) {
        --v.delay;
        return 0;
    }
    float x = 0;
    if (v.tail < 0) {
        x = Sample(*v.request.clip, v.pos);
        float gain = v.fadeIn;
        if (v.fadeIn < 1) v.fadeIn = std::min(1.0f, v.fadeIn + v.fadeInStep);
        if (!v.request.loop && v.request.fadeOut > 0) {
            // Seconds of output left. Dividing by the step makes a higher pitch begin its fade at
            // an earlier clip position.
            const double left = (v.last - v.pos) / v.step / _rate;
            if (left < v.request.fadeOut) gain *= static_cast<float>(left / v.request.fadeOut);
        }
        x *= gain;
        v.pos += v.step;
        if (v.pos >= v.last) {
            // The overshoot is kept: with first 1000 and last 5000, position 5000.5 becomes
            // 1000.5.
            if (v.request.loop)
                v.pos = v.first + std::fmod(v.pos - v.first, v.last - v.first);
            else
                v.tail = v.request.effects.TailFrames();
        }
    } else if (v.tail-- == 0) {
        // A tail of 2 feeds two silent frames through the effects and ends the voice on the third
        // call.
        v.done = true;
        return 0;
    }
    x = v.request.effects.Process(x);
    if (v.stopStep > 0) {
        v.stop -= v.stopStep;
        if (v.stop <= 0) {
            v.done = true;
            return 0;
        }
        x *= v.stop;
    }
    return x * v.request.gain;
}

float SoundMixer::StepDeck(Deck& d) {
    float x = d.request.effects.Process(Sample(*d.request.clip, d.pos)) * d.fade * d.request.gain;
    if (d.fadeStep != 0) {
        d.fade += d.fadeStep;
        // A step seldom lands exactly on the target, so passing it counts as arriving; arriving at
        // 0 frees the deck.
        if ((d.fadeStep > 0 && d.fade >= d.fadeTarget) || (d.fadeStep < 0 && d.fade <= d.fadeTarget)) {
            d.fade = d.fadeTarget;
            d.fadeStep = 0;
            if (d.fade <= 0) d.on = false;
        }
    }
    d.pos += d.step;
    if (d.pos >= d.loopLast) {
        if (d.request.loopMode == LoopMode::NoLooping)
            d.on = false;
        else
            d.pos = d.loopFirst + std::fmod(d.pos - d.loopFirst, d.loopLast - d.loopFirst);
    }
    return x;
}

void SoundMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> hold(_lock);
    if (_paused || frames <= 0) return;
    const float sound = _master * _sound, music = _master * _music;
    bool audible = false;
    for (Voice& v : _voices) {
        if (v.done) continue;
        audible = audible || sound > 0;
        // Pan 0.3 gives left 0.7 and right 1: one side is lowered, the other is not boosted.
        const float left = sound * std::min(1.0f, 1 - v.request.pan),
                    right = sound * std::min(1.0f, 1 + v.request.pan);
        for (int f = 0; f < frames && !v.done; ++f) {
            const float x = StepVoice(v);
            out[2 * f] += x * left;
            out[2 * f + 1] += x * right;
        }
    }
    if (!_musicPaused)
        for (Deck& d : _decks) {
            if (!d.on) continue;
            audible = audible || music > 0;
            for (int f = 0; f < frames && d.on; ++f) {
                const float x = StepDeck(d) * music;
                out[2 * f] += x;
                out[2 * f + 1] += x;
            }
        }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (audible) _mixedFrames += static_cast<uint64_t>(frames);
}

// _scratch is resized outside the lock, so two threads must not call this at once. Samples of 1
// and -1 become 32767 and -32767.
void SoundMixer::Mix(int16_t* out, int frames) {
    _scratch.resize(static_cast<size_t>(std::max(frames, 0)) * 2);
    Mix(_scratch.data(), frames);
    for (size_t i = 0; i < _scratch.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(_scratch[i] * 32767));
}

}  // namespace vorsk
