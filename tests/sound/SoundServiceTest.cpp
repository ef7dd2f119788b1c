/*
 * Runs the sound service against the built sound library, both headless and with a mixer the tests
 * drive themselves. A service is made with fake application events, plays sounds by name, and is
 * judged by its record of plays, its snapshot, its mixer's state and the stored preferences. With
 * a mixer attached, audio time passes only while a test mixes, and 22050 frames are one second.
 * The preferences live in a scratch folder, so a second service in the same test can pick up what
 * the first one saved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Snapshot.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundMixer.h"
#include "sound/SoundService.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestAssets.h"

using namespace vorsk;

namespace {

// The events are public members, so a test can fire a pause by hand and the service hears it
// through the interface.
class FakeEvents : public ILumenEventsProvider {
  public:
    engine::Event<bool>& OnApplicationFocusEvent() override { return focus; }
    engine::Event<bool>& OnApplicationPauseEvent() override { return pause; }
    engine::Event<>& OnApplicationQuitEvent() override { return quit; }
    engine::Event<bool> focus, pause;
    engine::Event<> quit;
};

// The game's own sound library from the built assets, preferences in a scratch folder.
class SoundServiceTest : public ::testing::Test {
  protected:
    // The data root is set first, so that preferences read or written later land in the scratch
    // folder. Assets are installed before the library is loaded from them.
    void SetUp() override {
        engine::DataPaths::SetRoot(data.path());
        ASSERT_TRUE(engine::assets::Install(engine, test::AssetsDir()));
        ASSERT_TRUE(engine::Resources::Load<SoundLibrary>(SoundLibrary::kPath)) << "no sound library";
    }
    // The events provider is in place before PostConstruct runs. Without mixing, mixer() stays
    // null, so Mix must not be called on such a service.
    std::unique_ptr<SoundService> Make(bool mixing) {
        auto s = std::make_unique<SoundService>();
        s->EventsProvider = events;
        s->PostConstruct();
        if (mixing) s->UseMixer(std::make_shared<SoundMixer>(22050));
        return s;
    }
    // Takes the place of the audio device and returns how many samples are not zero. Both channels
    // count, so the result can reach twice the number of frames, and 0 means full silence.
    static int Mix(SoundService& s, int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        s.mixer()->Mix(out.data(), frames);
        int loud = 0;
        for (float v : out) loud += v != 0;
        return loud;
    }

    // Declared first and so destroyed last: the folder outlives the engine and the events.
    test::ScratchDir data{"sound"};
    engine::Engine engine;
    std::shared_ptr<FakeEvents> events = std::make_shared<FakeEvents>();
};

TEST_F(SoundServiceTest, HeadlessRecordsWhatPlaysAndMixesNothing) {
    auto s = Make(false);
    EXPECT_EQ(s->mixer(), nullptr) << "a headless engine opens no device";
    s->PlaySound("Tap");
    s->PlaySound(std::string("Coin"), engine::Vector3(1, 0, 2));
    s->PlaySoundLoop("CleaningLoop");
    s->PlaySound("NoSuchSound");
    s->PlaySound(1);  // the library's second entry
    s->PlayMusic("Theme");
    const nlohmann::json snap = engine::Snapshot::Collect()["sound"];
    // The unknown name leaves no entry, the play by index is recorded under the entry's name, and
    // music is kept apart from this list.
    EXPECT_EQ(snap["played"], nlohmann::json({"Tap", "Coin", "CleaningLoop", "PickUp"}));
    EXPECT_EQ(snap["music"], "Theme");
    EXPECT_EQ(snap["mixedFrames"], 0);
    s->StopMusic();
    EXPECT_TRUE(engine::Snapshot::Collect()["sound"]["music"].is_null());

    // Odd steps play Fight and even ones Tap, so the last, i = 39, is a Fight. The plays from
    // above are already in the list when these arrive.
    for (int i = 0; i < 40; ++i) s->PlaySound(i % 2 ? "Fight" : "Tap");
    ASSERT_EQ(s->played().size(), SoundService::kPlayedKept);
    EXPECT_EQ(s->played().back(), "Fight") << "newest last";
    EXPECT_EQ(s->played().front(), "Tap");
}

TEST_F(SoundServiceTest, NeverDrawsFromTheSharedRandomSource) {
    for (bool mixing : {false, true}) {
        auto s = Make(mixing);
        // Seeded after the service is made, so the check covers just the plays below.
        engine::Random::InitState(1234);
        for (int i = 0; i < 50; ++i) {
            s->PlaySound("Fight");  // pitch shift 0.1
            s->PlaySound("Coin");   // a library with NeverRepeat
            s->CrossfadeMusic("Theme", 1);
        }
        // A new generator with the same seed gives the value the shared one must give next. A
        // single draw by the service would have moved the shared one on and the two would differ.
        std::mt19937 fresh(1234);
        EXPECT_EQ(engine::Random::Gen()(), fresh()) << (mixing ? "mixing" : "headless");
    }
}

TEST_F(SoundServiceTest, PlaysTheLibrarysClipsThroughTheMixer) {
    auto s = Make(true);
    s->PlaySound("DropAccepted");
    EXPECT_EQ(s->mixer()->activeVoices(), 1);
    EXPECT_GT(Mix(*s, 2000), 0);
    EXPECT_GT(s->mixedFrames(), 0u);
    // Loops run until stopped; a faded stop lets them ring out.
    s->PlaySoundLoop("CleaningLoop");
    Mix(*s, 22050 * 3);
    EXPECT_EQ(s->mixer()->activeVoices(), 1) << "DropAccepted ended, the loop goes on";
    s->StopSoundLoop("CleaningLoop");
    // A hundred frames are under 5 ms, too short for the loop's fade to finish, while the full
    // second mixed next is enough.
    Mix(*s, 100);
    EXPECT_EQ(s->mixer()->activeVoices(), 1) << "fading out";
    Mix(*s, 22050);
    EXPECT_EQ(s->mixer()->activeVoices(), 0);
}

TEST_F(SoundServiceTest, CrossfadeFromTheLoadingMusicKeepsThePosition) {
    auto s = Make(true);
    s->FadeMusicIn("ThemeLoading", 0.5f);
    Mix(*s, 22050 * 3);
    const double at = s->mixer()->MusicPosition();
    EXPECT_NEAR(at, 3.0, 0.01);
    // Passing false carries the position of about 3 s over to the new track instead of starting it
    // from the top.
    s->CrossfadeMusic("Theme", 1.5f, false);
    EXPECT_NEAR(s->mixer()->MusicPosition(), at, 0.01) << "the map's music picks up the same bar";
    EXPECT_EQ(s->mixer()->activeDecks(), 2);
    // Two seconds outlast the 1.5 s crossfade, so the old deck is gone.
    Mix(*s, 22050 * 2);
    EXPECT_EQ(s->mixer()->activeDecks(), 1);
    EXPECT_EQ(s->music(), "Theme");
    s->SetMusicPosition(9.9f);
    // One second from 9.9 s would reach 10.9 s, which is 0.9 s past the loop's end.
    Mix(*s, 22050);
    // Past the loop's end (10 s) it went back to the loop's start (2 s).
    EXPECT_NEAR(s->mixer()->MusicPosition(), 2.0 + 0.9, 0.01);
}

TEST_F(SoundServiceTest, VolumesAndMutesAreKeptInThePreferences) {
    {
        auto s = Make(true);
        s->MuteSound(true);
        s->SetMusicVolume(25);  // 0..100 as int
        s->PlaySound("Tap");
        EXPECT_EQ(Mix(*s, 1000), 0) << "muted sound is silent";
        EXPECT_EQ(s->mixedFrames(), 0u);
        EXPECT_EQ(s->played().back(), "Tap") << "and still recorded";
    }
    // The first service is gone by now and the preferences are read again, so the values below
    // come from what was stored.
    engine::PlayerPrefs::Reload();
    auto s = Make(true);
    EXPECT_TRUE(s->preferences().soundMuted);
    EXPECT_FALSE(s->preferences().musicMuted);
    EXPECT_FLOAT_EQ(s->preferences().musicVolume, 0.25f);
    const nlohmann::json snap = s->SnapshotValue();
    EXPECT_EQ(snap["soundMuted"], true);
    EXPECT_DOUBLE_EQ(snap["musicVolume"].get<double>(), 0.25);
    s->MuteSound(false);
    // The float overload takes a fraction, so 3.0 is held to 1.0, while the int overload above
    // turned 25 into 0.25.
    s->SetSoundVolume(3.0f);  // brought into range
    EXPECT_FLOAT_EQ(SoundPreferences::Load().soundVolume, 1.0f);
    EXPECT_FALSE(SoundPreferences::Load().soundMuted);
}

TEST_F(SoundServiceTest, TheAppsPauseHoldsTheOutput) {
    auto s = Make(true);
    s->PlayMusic("Theme");
    Mix(*s, 100);
    events->pause.Invoke(true);
    // Taken after the pause, to show that mixing while paused leaves the count where it was.
    const uint64_t frames = s->mixedFrames();
    EXPECT_EQ(Mix(*s, 1000), 0);
    EXPECT_EQ(s->mixedFrames(), frames);
    events->pause.Invoke(false);
    EXPECT_GT(Mix(*s, 1000), 0);
    s->TearDown();
    events->pause.Invoke(true);  // no listener left
}

}  // namespace
