#pragma once
// Our own mixer: sound voices and two music decks summed into stereo frames at the device's rate.
// The device's thread calls Mix; everything else comes from the main thread. One lock guards the
// state, held briefly on both sides. Nothing here knows of a device, so tests mix by hand.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/SoundTypes.h"
#include "sound/PcmClip.h"

namespace vorsk {

class SoundFileObject;

// The filters a sound file asks for, run on one voice at the device's rate: low-pass, high-pass,
// distortion and echo. Chorus and reverb are kept as data only.
class SoundEffects {
  public:
    void Configure(const SoundFileObject& sound, int rate);
    float Process(float x);
    // Frames the voice keeps sounding after its clip ends (the echo's tail).
    int TailFrames() const { return _tail; }
    bool any() const { return _lowPass.on || _highPass.on || _distortion > 0 || !_echo.empty(); }

  private:
    struct Biquad {
        bool on = false;
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        void Set(bool high, float cutoff, float q, int rate);
        float Run(float x);
    };
    Biquad _lowPass, _highPass;
    float _distortion = 0;  // drive above 1, 0 for off
    float _distortionNorm = 1;
    std::vector<float> _echo;
    size_t _echoAt = 0;
    float _echoDecay = 0, _echoWet = 0, _echoDry = 1;
    int _tail = 0;
};

struct VoiceRequest {
    std::shared_ptr<const PcmClip> clip;
    std::string key;
    uintptr_t tag = 0;  // the scene object it plays at, 0 for none
    float gain = 1;
    float pan = 0;  // -1 left .. 1 right
    float pitch = 1;
    bool loop = false;
    double start = 0, end = 0;  // seconds into the clip; end 0 is the clip's end
    double delay = 0;           // seconds of silence first
    double fadeIn = 0, fadeOut = 0;
    double stopFade = 0.25;  // a stop that is not instant fades over this
    int priority = static_cast<int>(Priority::Default);
    SoundEffects effects;
};

struct MusicRequest {
    std::shared_ptr<const PcmClip> clip;
    std::string key;
    float gain = 1;
    float pitch = 1;
    LoopMode loopMode = LoopMode::Looping;
    double loopStart = 0, loopEnd = 0;  // seconds; LoopWithLoopPoints only
    double start = 0;                   // seconds
    SoundEffects effects;
};

class SoundMixer {
  public:
    static constexpr int kMaxVoices = 24;

    explicit SoundMixer(int rate);
    int rate() const { return _rate; }

    // False when every voice is busy with sounds of higher or equal priority (a lower
    // Priority value is more important) and the sound was dropped.
    bool Play(VoiceRequest request);
    // Stops voices with the key (every voice when empty) at the tag (any when 0); loopsOnly
    // leaves one-shots alone. Not instantly: each fades over its stop fade.
    void Stop(const std::string& key, uintptr_t tag, bool loopsOnly, bool instantly);

    // Starts music on the free deck, fading in over `fadeIn` s (0: at once); the deck playing
    // until now fades out over `fadeOutOther` s (0: stops at once). Both sound meanwhile.
    void PlayMusic(MusicRequest request, double fadeIn, double fadeOutOther);
    void StopMusic(double fade);
    void PauseMusic(bool paused);
    // The music now heard: seconds into its clip; setting it moves the deck.
    double MusicPosition() const;
    void SetMusicPosition(double seconds);
    void SetMusicPositionSamples(int64_t samples);

    void SetGains(float master, float sound, float music);
    // The whole output holds (app paused): nothing advances, silence is sent.
    void SetPaused(bool paused);

    // Stereo, interleaved, `frames` frames.
    void Mix(float* out, int frames);
    void Mix(int16_t* out, int frames);

    // Frames mixed while something could be heard.
    uint64_t mixedFrames() const { return _mixedFrames.load(); }
    int activeVoices() const;
    int activeDecks() const;

  private:
    struct Voice {
        VoiceRequest request;
        double pos = 0, first = 0, last = 0;  // source frames
        double step = 1;
        int delay = 0;
        int tail = -1;  // frames of effect tail left once the clip ran out; -1 while it plays
        float fadeIn = 1, fadeInStep = 1;
        float stop = 1, stopStep = 0;  // stopStep > 0 while a stop fades
        bool done = false;
    };
    struct Deck {
        MusicRequest request;
        bool on = false;
        double pos = 0, step = 1, loopFirst = 0, loopLast = 0;
        float fade = 1, fadeTarget = 1, fadeStep = 0;
    };
    static float Sample(const PcmClip& clip, double pos);
    float StepVoice(Voice& v);
    float StepDeck(Deck& d);
    void StartFade(Deck& d, float target, double seconds);

    const int _rate;
    mutable std::mutex _lock;
    std::vector<Voice> _voices;
    Deck _decks[2];
    int _active = 0;  // the deck of the newest music
    bool _musicPaused = false;
    bool _paused = false;
    float _master = 1, _sound = 1, _music = 1;
    std::vector<float> _scratch;
    std::atomic<uint64_t> _mixedFrames{0};
};

}  // namespace vorsk
