/*
 * Checks the spider's timeline: the crack shows at once, the monster 1.7 s later, and attack and
 * death then play through the monster's animator. SetUp spawns the prefab and checks its two
 * parts, which the helpers read without further null checks. The delay is measured on real time,
 * so one test stops game time to show that it still runs out.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "game/world/Spider.h"

using namespace vorsk;

using namespace world_test;

namespace {

class SpiderTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Characters/Spider");
        ASSERT_NE(prefab, nullptr);
        spider = engine::Instantiate(*prefab)->GetComponent<Spider>();
        ASSERT_NE(spider, nullptr);
        ASSERT_TRUE(spider->Crack && spider->Monster);
        engine.Step();
    }
    void TearDown() override {
        // A test may leave game time stopped. The scale is static, so it is restored here even
        // when an assertion ended the test early.
        engine::Time::SetTimeScale(1);
        WorldTest::TearDown();
    }
    bool CrackShown() const { return spider->Crack->gameObject().activeSelf(); }
    bool MonsterShown() const { return spider->Monster->gameObject().activeSelf(); }
    Spider* spider = nullptr;
};

TEST_F(SpiderTest, TheModelShowsOnePointSevenSecondsAfterTheCrack) {
    EXPECT_FALSE(CrackShown());
    EXPECT_FALSE(MonsterShown());
    spider->AppearSpider();
    EXPECT_TRUE(CrackShown());
    EXPECT_FALSE(MonsterShown());
    const double start = engine::Time::realtimeSinceStartup();
    ASSERT_GT(StepUntil([&] { return MonsterShown(); }, 3), 0);
    // The condition is polled once per step, so the change may be seen up to one 1/60 s step late.
    // The extra 1e-6 takes up rounding.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, 1.7, 1.0 / 60 + 1e-6);
    EXPECT_EQ(spider->AnimationController(), spider->Monster.get());
}

TEST_F(SpiderTest, TheDelayRunsOnRealTimeAndHidingDoesNotCancelIt) {
    engine::Time::SetTimeScale(0);
    const double gameTime = engine::Time::time();
    spider->AppearSpider();
    engine.RunFor(0.5);
    spider->HideAway();
    EXPECT_FALSE(CrackShown());
    // The total is now 1.6 s, just short of the delay. The 0.2 s that follow bring it to 1.8 s,
    // just past it.
    engine.RunFor(1.1);
    EXPECT_FALSE(MonsterShown());
    engine.RunFor(0.2);
    EXPECT_TRUE(MonsterShown());
    EXPECT_EQ(engine::Time::time(), gameTime);  // game time stood still throughout
}

TEST_F(SpiderTest, DeadStopsTheAttackAndPlaysTheDeath) {
    spider->AppearSpider();
    engine.RunFor(2);
    spider->Attack();
    engine.RunFor(0.5);
    EXPECT_TRUE(spider->Monster->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    spider->Dead();
    EXPECT_FALSE(spider->Monster->GetBool("Attack"));
    EXPECT_TRUE(spider->Monster->GetBool("Dead"));  // the trigger waits for the next evaluation
    engine.RunFor(0.5);
    EXPECT_TRUE(spider->Monster->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    // The trigger was used up when the transition into Dead was taken, so it cannot start the
    // death a second time.
    EXPECT_FALSE(spider->Monster->GetBool("Dead"));
}

}  // namespace
