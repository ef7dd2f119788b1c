/*
 * Exercises how a sound object chooses its clip and pitch, and how its music variant is filled
 * from JSON. GoogleTest builds the fixture anew for each test, so changes to the fixture's sound
 * do not carry over. Clip and pitch draws take a generator handed in by the test, which makes a
 * run repeatable from its seed. The asset test goes without the fixture: it finds the type in the
 * registry and lets each field's own reader write into the object.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "services/SoundFileObject.h"

using namespace vorsk;

namespace {

AudioClipPtr Clip(const char* name) {
    return std::make_shared<engine::AudioClip>(name, 1.0f);
}

class SoundFileObjectTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    SoundFileObject sound;
    std::mt19937 random{7};
    // The time scale is not held by a fixture member, and one test leaves it at 0, so it goes back
    // to 1 here before another test in the process computes a pitch.
    ~SoundFileObjectTest() override { engine::Time::SetTimeScale(1); }
};

TEST_F(SoundFileObjectTest, ConstructionValues) {
    EXPECT_EQ(sound.LastClipIndex, -1);
    EXPECT_EQ(sound.RelativeVolume, 1.0f);
    EXPECT_EQ(sound.Priority, Priority::Default);
    EXPECT_EQ(sound.StartingPitch, 1.0f);
    EXPECT_FLOAT_EQ(sound.PitchShift, 0.05f);
    SoundFileMusicObject music;
    EXPECT_EQ(music.LoopMode, LoopMode::Looping);
    EXPECT_EQ(music.Bpm, 120);
    // Any value other than -1 will do: it gives Initialize something to reset.
    sound.LastClipIndex = 4;
    sound.Initialize();
    EXPECT_EQ(sound.LastClipIndex, -1);
}

TEST_F(SoundFileObjectTest, PitchFollowsTimeScaleUnlessIgnored) {
    // Without a shift the pitch is exact: 1.2 times the time scale of 0.5 gives 0.6.
    sound.PitchShift = 0;
    sound.StartingPitch = 1.2f;
    engine::Time::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(sound.GetRandomPitch(random), 0.6f);
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(sound.GetRandomPitch(random), 0.0f);
    // The time scale is still 0, so getting 1.2 back shows that it was left out of the product.
    sound.IgnoreTimeScale = true;
    EXPECT_FLOAT_EQ(sound.GetRandomPitch(random), 1.2f);
}

TEST_F(SoundFileObjectTest, PitchShiftStaysWithinItsBandAndTheClamp) {
    sound.PitchShift = 0.1f;
    for (int i = 0; i < 100; ++i) {
        float p = sound.GetRandomPitch(random);
        // The band is 1 plus or minus 0.1; the extra 1e-6 absorbs float rounding at its ends.
        EXPECT_GE(p, 0.9f - 1e-6f);
        EXPECT_LE(p, 1.1f + 1e-6f);
    }
    // An upward shift from 2.95 soon passes 3, so the upper clamp has to act in some of the draws.
    sound.StartingPitch = 2.95f;
    sound.PitchShift = 0.5f;
    for (int i = 0; i < 100; ++i) EXPECT_LE(sound.GetRandomPitch(random), 3.0f);
}

TEST_F(SoundFileObjectTest, LibraryOfMissingClipsIsEmpty) {
    sound.UseLibrary = true;
    // Null entries do not count as files: two slots, yet a count of 0.
    sound.Files = {nullptr, nullptr};
    EXPECT_EQ(sound.GetFileCount(), 0);
    EXPECT_TRUE(sound.IsLibraryEmpty());
    EXPECT_EQ(sound.GetFirstAvailableFile(), nullptr);

    auto b = Clip("b");
    sound.Files = {nullptr, b, Clip("c")};
    EXPECT_EQ(sound.GetFileCount(), 2);
    EXPECT_EQ(sound.GetFirstAvailableFile(), b);
    EXPECT_TRUE(sound.HasAudioClip(b));

    // Files still holds two clips, but with the library off only File counts, and that is null
    // until set below.
    sound.UseLibrary = false;
    EXPECT_EQ(sound.GetFileCount(), 0);
    EXPECT_TRUE(sound.IsLibraryEmpty());
    sound.File = Clip("a");
    EXPECT_EQ(sound.GetFileCount(), 1);
    EXPECT_EQ(sound.GetFirstAvailableFile(), sound.File);
}

TEST_F(SoundFileObjectTest, CompareBySafeName) {
    SoundFileObject a, b;
    a.SafeName = "alpha";
    b.SafeName = "beta";
    EXPECT_LT(sound.Compare(&a, &b), 0);
    EXPECT_GT(sound.Compare(&b, &a), 0);
    EXPECT_EQ(sound.Compare(&a, nullptr), 0);
}

}  // namespace

#include "engine/assets/Registry.h"

namespace {

TEST(SoundAssetDataTest, MusicAssetReadsItsOwnAndInheritedFields) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find("SoundFileMusicObject");
    ASSERT_NE(info, nullptr);
    SoundFileMusicObject music;
    engine::FieldContext ctx("Audio/Theme.json");
    // The values differ from the constructed ones (120, Looping, 0.05), so a reader that returned
    // true without writing would be caught.
    nlohmann::json data = {{"Bpm", 90},
                           {"LoopMode", "LoopWithLoopPoints"},
                           {"PitchShift", 0},
                           {"Priority", "High"},
                           {"EchoFilter", {{"Enabled", true}, {"Delay", 0.25}}}};
    for (auto& [key, value] : data.items()) {
        const engine::FieldInfo* field = info->FindField(key);
        ASSERT_NE(field, nullptr) << key;
        EXPECT_TRUE(field->read(&music, value, ctx)) << key;
    }
    EXPECT_EQ(music.Bpm, 90);
    EXPECT_EQ(music.LoopMode, LoopMode::LoopWithLoopPoints);
    EXPECT_EQ(music.PitchShift, 0.0f);
    EXPECT_EQ(music.Priority, Priority::High);
    EXPECT_TRUE(music.EchoFilter.Enabled);
    EXPECT_FLOAT_EQ(music.EchoFilter.Delay, 0.25f);
}

}  // namespace

TEST_F(SoundFileObjectTest, PitchDrawsFromTheGivenSourceNotTheSharedOne) {
    sound.PitchShift = 0.2f;
    // If the pitch drew from the shared source, its next number would no longer be the first one
    // of a fresh generator seeded with 99.
    engine::Random::InitState(99);
    std::mt19937 a{5}, b{5};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sound.GetRandomPitch(a), sound.GetRandomPitch(b));
    std::mt19937 fresh{99};
    EXPECT_EQ(engine::Random::Gen()(), fresh()) << "the shared source was drawn from";
}

TEST_F(SoundFileObjectTest, NextClipHonoursTheLibraryAndNeverRepeat) {
    auto a = Clip("a"), b = Clip("b"), c = Clip("c");
    sound.File = a;
    EXPECT_EQ(sound.NextClip(random), a);
    EXPECT_EQ(sound.LastClipIndex, -1);

    sound.UseLibrary = true;
    sound.Files = {b, nullptr, c};
    sound.NeverRepeat = true;
    AudioClipPtr last = sound.NextClip(random);
    for (int i = 0; i < 40; ++i) {
        AudioClipPtr next = sound.NextClip(random);
        ASSERT_TRUE(next == b || next == c);
        EXPECT_NE(next, last) << "play " << i << " repeated its clip";
        // LastClipIndex points into Files with the null slot included, so c is at 2, not 1.
        EXPECT_EQ(sound.Files[sound.LastClipIndex], next);
        last = next;
    }
    // One present clip may repeat; none gives none.
    sound.Files = {nullptr, b};
    // LastClipIndex still comes from the previous library, either 0 or 2, and 2 lies past the end
    // of this one.
    EXPECT_EQ(sound.NextClip(random), b);
    EXPECT_EQ(sound.NextClip(random), b);
    sound.Files = {nullptr};
    sound.LastClipIndex = -1;
    EXPECT_EQ(sound.NextClip(random), nullptr);

    // Without NeverRepeat both clips come up.
    sound.NeverRepeat = false;
    sound.Files = {b, c};
    int bs = 0;
    // Each comparison adds 0 or 1, so a total strictly between 0 and 60 means both clips were
    // played.
    for (int i = 0; i < 60; ++i) bs += sound.NextClip(random) == b;
    EXPECT_GT(bs, 0);
    EXPECT_LT(bs, 60);
}
