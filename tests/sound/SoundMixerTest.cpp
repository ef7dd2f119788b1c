/*
 * Checks the mixer, the effect chain and the WAV decoder on numbers small enough to work out by
 * hand, with no audio device. The mixer tests build a clip whose samples reveal either gain or
 * position, start it as a voice or as music, then pull frames and compare single samples. Mixing
 * is what moves time forward, so each pull carries on where the last one stopped and the order of
 * calls within a test matters. The effect tests feed samples straight into a chain, and the
 * decoder test reads files assembled in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "services/SoundFileObject.h"
#include "sound/PcmClip.h"
#include "sound/SoundMixer.h"

using namespace vorsk;

namespace {

// At this rate seconds times 1000 is the frame number, so 0.010 s is ten frames.
constexpr int kRate = 1000;  // small numbers: one clip sample per output frame

// Every sample is the same, so a mixed level shows gains and the number of sources, whatever the
// position.
std::shared_ptr<const PcmClip> Constant(float value, int frames, int rate = kRate) {
    auto c = std::make_shared<PcmClip>();
    c->rate = rate;
    c->samples.assign(static_cast<size_t>(frames), value);
    return c;
}

// Sample i is i / 1000, so a frame's left channel tells the position it came from.
std::shared_ptr<const PcmClip> Ramp(int frames) {
    auto c = std::make_shared<PcmClip>();
    c->rate = kRate;
    for (int i = 0; i < frames; ++i) c->samples.push_back(static_cast<float>(i) / 1000.0f);
    return c;
}

// The mixer writes interleaved stereo, two floats a frame, so frame f has its left sample at 2 *
// f. Each call also advances the mixer by that many frames, even when the result is thrown away.
std::vector<float> Left(SoundMixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.Mix(out.data(), frames);
    std::vector<float> left;
    for (int f = 0; f < frames; ++f) left.push_back(out[2 * static_cast<size_t>(f)]);
    return left;
}

VoiceRequest Voice(std::shared_ptr<const PcmClip> clip, const std::string& key = "k") {
    VoiceRequest v;
    v.clip = std::move(clip);
    v.key = key;
    return v;
}

TEST(SoundMixer, OneShotsEndAndLoopsWrapWithinTheirRange) {
    SoundMixer m(kRate);
    m.Play(Voice(Constant(0.5f, 10)));
    auto out = Left(m, 20);
    EXPECT_FLOAT_EQ(out[9], 0.5f);
    EXPECT_FLOAT_EQ(out[10], 0.0f);
    EXPECT_EQ(m.activeVoices(), 0);

    VoiceRequest loop = Voice(Ramp(100), "loop");
    loop.loop = true;
    loop.start = 0.010;  // frames 10..19 only
    loop.end = 0.020;
    m.Play(loop);
    // The range holds ten frames, so 25 frames are two and a half passes: output 0 to 9 reads clip
    // frames 10 to 19, and output 10 reads frame 10 again.
    out = Left(m, 25);
    EXPECT_NEAR(out[0], 0.010f, 1e-6);
    EXPECT_NEAR(out[9], 0.019f, 1e-6);
    EXPECT_NEAR(out[10], 0.010f, 1e-6) << "the loop goes back to its start";
    EXPECT_EQ(m.activeVoices(), 1);
}

// All three voices share the key "a", so only the tag and the loop flag can tell them apart.
TEST(SoundMixer, StopsByKeyTagAndKindInstantlyOrFaded) {
    SoundMixer m(kRate);
    VoiceRequest a = Voice(Constant(0.1f, 1000), "a");
    a.loop = true;
    a.tag = 7;
    a.stopFade = 0.010;
    VoiceRequest b = a;
    b.tag = 8;
    VoiceRequest shot = Voice(Constant(0.1f, 1000), "a");
    m.Play(a);
    m.Play(b);
    m.Play(shot);
    m.Stop("a", 7, true, true);  // the loop at tag 7, at once
    EXPECT_EQ(m.activeVoices(), 2);
    // Tag 0 matches the loop at tag 8, so it stands for whichever tag. The fourth argument false
    // lets stopFade run instead of cutting.
    m.Stop("a", 0, true, false);  // the other loop fades; the one-shot stays
    auto out = Left(m, 20);
    // The fade of 0.010 s lasts ten frames and its first frame is already one step down: 0.1 from
    // the one-shot plus 0.1 * 0.9 from the loop.
    EXPECT_NEAR(out[0], 0.1f + 0.1f * 0.9f, 1e-5);
    EXPECT_NEAR(out[15], 0.1f, 1e-5) << "after the fade only the one-shot sounds";
    EXPECT_EQ(m.activeVoices(), 1);
    // With the third argument false the stop reaches the one-shot, which the loop-only stops above
    // passed over.
    m.Stop({}, 0, false, true);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(SoundMixer, PitchAndTheClipRateSetTheStep) {
    SoundMixer m(kRate);
    VoiceRequest v = Voice(Ramp(100));
    v.pitch = 2;
    m.Play(v);
    // At pitch 2 the position moves two samples a frame, so output frame 2 reads sample 4, which
    // is 0.004.
    auto out = Left(m, 3);
    EXPECT_NEAR(out[2], 0.004f, 1e-6);

    SoundMixer twice(2 * kRate);  // a clip at half the device's rate takes half steps
    twice.Play(Voice(Ramp(100)));
    std::vector<float> buf(8);
    twice.Mix(buf.data(), 4);
    // Frame 3 stands at position 1.5, halfway between 0.001 and 0.002. Its left sample is at index
    // 6.
    EXPECT_NEAR(buf[2 * 3], 0.0015f, 1e-6) << "linear interpolation between samples";
}

TEST(SoundMixer, CrossfadeSumsBothDecksThenOnlyTheNewOne) {
    SoundMixer m(kRate);
    MusicRequest first;
    first.clip = Constant(1.0f, 1000);
    first.key = "first";
    // The second argument is the fade-in of the new music and the third the fade-out of the old.
    // Both 0 means full level from the first frame.
    m.PlayMusic(first, 0, 0);
    EXPECT_FLOAT_EQ(Left(m, 1)[0], 1.0f);
    MusicRequest second;
    second.clip = Constant(0.5f, 1000);
    second.key = "second";
    m.PlayMusic(second, 0.010, 0.010);  // ten frames
    auto out = Left(m, 20);
    EXPECT_EQ(m.activeDecks(), 1);
    // Halfway: the old at half, the new at half.
    EXPECT_NEAR(out[5], 1.0f * 0.5f + 0.5f * 0.5f, 0.06f);
    EXPECT_NEAR(out[15], 0.5f, 1e-6);

    // A fade-in cuts the old music and raises the new one from silence.
    m.PlayMusic(first, 0.010, 0);
    out = Left(m, 12);
    EXPECT_NEAR(out[0], 0.0f, 1e-6);
    EXPECT_NEAR(out[11], 1.0f, 1e-6);
    m.StopMusic(0);
    EXPECT_EQ(m.activeDecks(), 0);
}

TEST(SoundMixer, MusicLoopsBetweenItsLoopPointsAndMovesOnRequest) {
    SoundMixer m(kRate);
    MusicRequest music;
    music.clip = Ramp(100);
    music.loopMode = LoopMode::LoopWithLoopPoints;
    music.loopStart = 0.020;
    music.loopEnd = 0.030;
    m.PlayMusic(music, 0, 0);
    // Frames 0 to 29 run straight from the clip's start through the first pass of the loop. Frame
    // 30 would reach loopEnd and goes back to clip frame 20.
    auto out = Left(m, 35);
    EXPECT_NEAR(out[29], 0.029f, 1e-6);
    EXPECT_NEAR(out[30], 0.020f, 1e-6) << "the intro plays once, then the loop";
    // A position beyond loopEnd is taken as given, and it reads back at once without any mixing.
    m.SetMusicPosition(0.050);
    EXPECT_NEAR(m.MusicPosition(), 0.050, 1e-9);
    m.SetMusicPositionSamples(7);
    EXPECT_NEAR(Left(m, 1)[0], 0.007f, 1e-6);

    music.loopMode = LoopMode::NoLooping;
    // Starting at frame 95 of 100 leaves five frames, so mixing ten runs past the end and frees
    // the deck.
    music.start = 0.095;
    m.PlayMusic(music, 0, 0);
    Left(m, 10);
    EXPECT_EQ(m.activeDecks(), 0) << "music without looping ends with its clip";
}

TEST(SoundMixer, MutedOrPausedOutputCountsNoFrames) {
    SoundMixer m(kRate);
    VoiceRequest v = Voice(Constant(0.5f, 1000));
    v.loop = true;
    m.Play(v);
    Left(m, 100);
    EXPECT_EQ(m.mixedFrames(), 100u);
    // The gains are master, sound, music. The looping voice stays active throughout, so it is the
    // gain and later the pause that stop the count, not a lack of voices.
    m.SetGains(1, 0, 1);  // sound muted, no music playing
    EXPECT_FLOAT_EQ(Left(m, 50)[10], 0.0f);
    EXPECT_EQ(m.mixedFrames(), 100u);
    m.SetGains(1, 1, 1);
    m.SetPaused(true);
    EXPECT_FLOAT_EQ(Left(m, 50)[10], 0.0f);
    EXPECT_EQ(m.mixedFrames(), 100u);
    m.SetPaused(false);
    MusicRequest music;
    music.clip = Constant(0.25f, 1000);
    m.PlayMusic(music, 0, 0);
    m.SetGains(0.5f, 0, 1);  // master halves the music; sound muted
    // 0.25 times the master's 0.5 gives 0.125, and the muted loop adds nothing. These ten frames
    // take the count from 100 to 110.
    EXPECT_NEAR(Left(m, 10)[0], 0.125f, 1e-6);
    EXPECT_EQ(m.mixedFrames(), 110u) << "the music is heard";
}

TEST(SoundMixer, FullVoicesStealTheLeastImportant) {
    SoundMixer m(kRate);
    // Nothing is mixed in this test, so no voice can end by itself and each change in the table
    // comes from Play.
    for (int i = 0; i < SoundMixer::kMaxVoices; ++i) {
        VoiceRequest v = Voice(Constant(0.01f, 1000), "spam");
        v.priority = static_cast<int>(Priority::Spam);
        ASSERT_TRUE(m.Play(v));
    }
    VoiceRequest high = Voice(Constant(0.01f, 1000), "high");
    high.priority = static_cast<int>(Priority::High);
    EXPECT_TRUE(m.Play(high));
    EXPECT_EQ(m.activeVoices(), SoundMixer::kMaxVoices);
    // Every voice high now? No: one spam left the room. Fill with high ones, then spam is refused.
    for (int i = 0; i < SoundMixer::kMaxVoices; ++i) m.Play(high);
    VoiceRequest spam = Voice(Constant(0.01f, 1000), "spam");
    spam.priority = static_cast<int>(Priority::Spam);
    EXPECT_FALSE(m.Play(spam));
}

// The filters, on a tone: low-pass and high-pass keep their side of the cutoff, distortion
// squeezes peaks, echo repeats after its delay and outlives the clip.
TEST(SoundEffects, FiltersDoWhatTheirFieldsSay) {
    const int rate = 22050;
    // Sums the squared output over a quarter of a second, leaving out the first twentieth while
    // the filter settles. Each call configures a new chain, so no filter state carries over
    // between measurements.
    auto energy = [&](SoundFileObject& s, float hz) {
        SoundEffects fx;
        fx.Configure(s, rate);
        double sum = 0;
        for (int i = 0; i < rate / 4; ++i) {
            const float y = fx.Process(std::sin(2 * 3.14159265f * hz * static_cast<float>(i) / rate));
            if (i > rate / 20) sum += y * y;
        }
        return sum;
    };
    SoundFileObject plain;
    SoundFileObject low;
    low.LowPassFilter = {true, 500, 1};
    SoundFileObject high;
    high.HighPassFilter = {true, 2000, 1};
    // One reference serves the other frequencies too, because a plain sine of equal height has
    // nearly the same energy over this span whatever its pitch.
    const double ref = energy(plain, 4000);
    EXPECT_LT(energy(low, 4000), ref * 0.05);
    EXPECT_GT(energy(low, 100), energy(plain, 100) * 0.8);
    EXPECT_LT(energy(high, 200), ref * 0.05);
    EXPECT_GT(energy(high, 8000), ref * 0.8);
    low.BypassEffects = true;
    EXPECT_NEAR(energy(low, 4000), ref, ref * 1e-6) << "BypassEffects skips every filter";

    SoundFileObject drive;
    drive.DistortionFilter = {true, 1.0f};
    SoundEffects d;
    d.Configure(drive, rate);
    // An undistorted signal would give a ratio of 1.0 / 0.1 = 10, so a result below 5 means the
    // loud input was held down more than the quiet one.
    EXPECT_LT(d.Process(1.0f) / d.Process(0.1f), 5.0f) << "peaks are squeezed";

    SoundFileObject echo;
    echo.EchoFilter = {true, 10, 0.5f, 1, 1};  // 10 ms
    SoundEffects e;
    // At 1000 frames a second the 10 ms delay is ten calls: the impulse passes at call 0, calls 1
    // to 9 are silent and call 10 brings it back.
    e.Configure(echo, 1000);
    EXPECT_FLOAT_EQ(e.Process(1.0f), 1.0f);
    for (int i = 1; i < 10; ++i) EXPECT_FLOAT_EQ(e.Process(0), 0.0f);
    EXPECT_FLOAT_EQ(e.Process(0), 1.0f) << "the first repeat after the delay";
    EXPECT_GT(e.TailFrames(), 50);

    SoundFileObject chorus;
    chorus.ChorusFilter.Enabled = true;
    chorus.ReverbFilter.Enabled = true;
    SoundEffects none;
    none.Configure(chorus, rate);
    EXPECT_FALSE(none.any()) << "chorus and reverb are data only";
}

TEST(PcmClip, DecodesSixteenAndEightBitMonoAndStereo) {
    // Assembles a WAV file byte by byte. le writes the n lowest bytes, least significant first, so
    // 8000 in two bytes is 40 1f. The small LIST chunk before the data makes the decoder skip a
    // chunk it does not need.
    auto wav = [](int channels, int bits, const std::string& data) {
        auto le = [](uint32_t v, int n) {
            std::string s;
            for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
            return s;
        };
        const int block = channels * bits / 8;
        return "RIFF" + le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVE" + "fmt " + le(16, 4) +
               le(1, 2) + le(static_cast<uint32_t>(channels), 2) + le(8000, 4) + le(8000u * block, 4) +
               le(block, 2) + le(static_cast<uint32_t>(bits), 2) + "LIST" + le(2, 4) + "ab" + "data" +
               le(static_cast<uint32_t>(data.size()), 4) + data;
    };
    std::string error;
    // The explicit length 4 is needed because the data starts with a zero byte, which would end a
    // plain literal. The samples are 16384 and -16384, which over 32768 give 0.5 and -0.5.
    std::istringstream mono16(wav(1, 16, std::string("\x00\x40\x00\xc0", 4)));
    auto a = DecodeWav(mono16, &error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->rate, 8000);
    ASSERT_EQ(a->samples.size(), 2u);
    EXPECT_FLOAT_EQ(a->samples[0], 0.5f);
    EXPECT_FLOAT_EQ(a->samples[1], -0.5f);
    // Eight-bit samples are unsigned around 128, so 192 and 64 are 0.5 and -0.5, and their mean is
    // 0.
    std::istringstream stereo8(wav(2, 8, std::string("\xc0\x40", 2)));
    auto b = DecodeWav(stereo8, &error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(b->samples.size(), 1u);
    EXPECT_FLOAT_EQ(b->samples[0], 0.0f) << "the channels are averaged";

    // The last entry keeps 56 bytes: 54 come before the samples, so two of the four promised data
    // bytes remain.
    const struct {
        std::string bytes;
        const char* why;
    } bad[] = {
        {"RIFX", "not a RIFF/WAVE file"},
        {wav(3, 16, "ab"), "unsupported format"},
        {wav(1, 24, "abc"), "unsupported format"},
        {wav(1, 16, "abcd").substr(0, 56), "short data chunk"},
    };
    for (const auto& c : bad) {
        std::istringstream in(c.bytes);
        // Cleared for each case, so a message left by the one before cannot satisfy the search
        // below.
        error.clear();
        EXPECT_EQ(DecodeWav(in, &error), nullptr) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
