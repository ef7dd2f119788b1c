/*
 * Plays one-second and quarter-second clips on an audio source and runs the engine just short of
 * and just past the moment each should end. The fixture supplies the engine, a shared clip and a
 * source whose object can start out inactive.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
  protected:
    // The time scale is static and one test sets it to 0, so it is put back for whatever runs
    // next.
    void TearDown() override { Time::SetTimeScale(1); }
    AudioSource* Make(bool playOnAwake, bool active = true) {
        GameObject* go = GameObject::Create("Speaker");
        // Switching the object off before the component is added lets the fields below be set
        // before the first activation.
        if (!active) go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->clip = clip;
        return s;
    }
    Engine engine;
    std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>("Music", 1.0f);
};

TEST_F(AudioTest, PlaysForTheClipLengthInUnscaledTime) {
    AudioSource* s = Make(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    Time::SetTimeScale(0);  // a paused game still hears its sounds end
    engine.RunFor(0.9);
    EXPECT_TRUE(s->isPlaying());
    engine.RunFor(0.2);
    EXPECT_FALSE(s->isPlaying());

    s->pitch = 2;
    s->Play();
    // At pitch 2 the one-second clip lasts 0.5 seconds, so 0.45 is still inside it and 0.55 is
    // past it.
    engine.RunFor(0.45);
    EXPECT_TRUE(s->isPlaying());
    engine.RunFor(0.1);
    EXPECT_FALSE(s->isPlaying());

    s->pitch = 1;
    s->loop = true;
    s->Play();
    engine.RunFor(3.5);
    EXPECT_TRUE(s->isPlaying());
    // 3.5 seconds are three full loops and half of a fourth.
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndDisable) {
    AudioSource* s = Make(true, false);
    // On an inactive object the first activation is what starts it.
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    AudioSource* quiet = Make(false, false);
    quiet->gameObject().SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());
    AudioSource* empty = Make(false);
    empty->clip.reset();
    empty->Play();  // nothing to play
    EXPECT_FALSE(empty->isPlaying());
}

TEST_F(AudioTest, OneShotsKeepTheClip) {
    AudioSource* s = Make(false);
    auto click = std::make_shared<AudioClip>("Click", 0.25f);
    s->PlayOneShot(click);
    s->PlayOneShot(nullptr);
    EXPECT_EQ(s->clip, clip);
    EXPECT_FALSE(s->isPlaying());
    // This is a running total: the null clip did not add to it, and it stays at 1 after the
    // finished sound leaves the list.
    EXPECT_EQ(s->oneShotsPlayed(), 1);
    ASSERT_EQ(s->oneShots().size(), 1u);
    EXPECT_EQ(s->oneShots()[0].clip, click);
    engine.RunFor(0.3);
    EXPECT_TRUE(s->oneShots().empty());
    EXPECT_EQ(s->oneShotsPlayed(), 1);
}

}  // namespace
