/*
 * Runs cleaning, fighting and look-out points with real characters and measures their jobs in game
 * time. A point is claimed, its character walks there, the job starts on arrival and ends by
 * itself, and ActionExit releases the point. The fixture listens to the start and completion
 * events and notes count and time, from which the tests work out durations. Other tests break the
 * sequence: they leave early, start twice or release a point during the walk.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WorldTestSupport.h"
#include "engine/animation/AnimationClip.h"
#include "engine/particles/ParticleSystem.h"
#include "game/world/CleaningPoint.h"
#include "game/world/FightingPoint.h"
#include "game/world/SeePoint.h"
#include "game/world/Spider.h"

using namespace vorsk;

using namespace world_test;
using engine::Vector3;

namespace {

// Length of one frame, used as the unit for timing tolerances.
constexpr double kFrame = 1.0 / 60.0;

class ActionPointTest : public WorldTest {
  protected:
    // Both events are connected here, so any point made this way feeds the same counters. A test
    // with several rounds has to compare with an earlier count.
    template <class P>
    P* MakePoint(Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("Point");
        go->transform().SetPosition(at);
        P* p = go->AddComponent<P>();
        p->OnActionStart.AddListener(this, &ActionPointTest::Started);
        p->OnActionComplete.AddListener(this, &ActionPointTest::Completed);
        return p;
    }
    // The emission rate is the amount of radiation left to clean: the job lowers it and is done
    // when it reaches zero.
    engine::ParticleSystem* Radiation(CleaningPoint& point, float rate) {
        engine::GameObject* go = engine::GameObject::Create("Radiation", &point.transform());
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->emission.rateOverTime = rate;
        point.radiation = ps;
        point.animationClip = engine::Resources::Load<engine::AnimationClip>("Animation/Clips/Cleaning");
        return ps;
    }
    void Started(ActionPoint*) {
        ++started;
        startedAt = engine::Time::time();
    }
    void Completed(ActionPoint*) {
        ++completed;
        completedAt = engine::Time::time();
    }
    // Claims the point for the character, as its owners do, and waits for the job to start.
    void SendAndWaitForStart(ActionPoint& point, CharacterContext& who) {
        // Remembering the count lets a test send a character more than once, as the one that
        // resumes cleaning does. The wait is for a new start, not for an old one.
        const int before = started;
        point.Using = true;
        point.MoveToAction(&who);
        ASSERT_GT(StepUntil([&] { return started > before; }, 20), 0) << "the character never arrived";
    }

    // Nothing resets these during a test, and a new start overwrites startedAt.
    int started = 0, completed = 0;
    double startedAt = 0, completedAt = 0;
};

TEST_F(ActionPointTest, CleaningAtTwentyWithSpeedHalfTakesFortySecondsAndTheWait) {
    CharacterContext* worker = Worker({-6, 0, 0});
    auto* point = MakePoint<CleaningPoint>({2, 0, 0});
    engine::ParticleSystem* radiation = Radiation(*point, 20);
    SendAndWaitForStart(*point, *worker);
    EXPECT_EQ(point->Manager(), worker);
    EXPECT_TRUE(point->Using);
    EXPECT_LT(Flat(worker->transform().position(), {2, 0, 0}), 0.15f);
    EXPECT_NE(std::dynamic_pointer_cast<CustomAnimationState>(worker->Walker()->StateMachine().State()),
              nullptr);
    engine::ParticleSystem* spray = worker->SmbBehaviour()->ShowObjects[0].get();
    EXPECT_TRUE(spray->gameObject().activeSelf());

    engine.RunFor(20);
    // 20 seconds at 0.5 per second take away 10 of the 20. The rate falls from the very start, so
    // the one-second wait must come after the cleaning; a wait at the beginning would leave 10.5
    // here.
    EXPECT_NEAR(radiation->emission.rateOverTime, 10, 0.1);
    EXPECT_EQ(completed, 0);
    ASSERT_GT(StepUntil([&] { return completed > 0; }, 30), 0);
    // 20 at 0.5 per second is 40 seconds, plus the wait of 1 second. Three frames are allowed for
    // the stepwise countdown.
    EXPECT_NEAR(completedAt - startedAt, 41.0, 3 * kFrame);
    EXPECT_LE(radiation->emission.rateOverTime, 0);
    EXPECT_FALSE(radiation->isEmitting());
    EXPECT_EQ(completed, 1);

    point->ActionExit();
    EXPECT_FALSE(point->Using);
    EXPECT_EQ(point->Manager(), nullptr);
    EXPECT_FALSE(spray->gameObject().activeSelf());
}

TEST_F(ActionPointTest, CleaningAnEmptyPatchCompletesAfterTheWaitAndAFrame) {
    CharacterContext* worker = Worker({0, 0, 0});
    auto* point = MakePoint<CleaningPoint>({1, 0, 0});
    Radiation(*point, 0);
    SendAndWaitForStart(*point, *worker);
    ASSERT_GT(StepUntil([&] { return completed > 0; }, 3), 0);
    // With nothing to clean, one frame finds the rate at zero and the wait of 1 second follows.
    // The tolerance is far below a frame, so one frame more or less would fail.
    EXPECT_NEAR(completedAt - startedAt, 1.0 + kFrame, 1e-6);
}

TEST_F(ActionPointTest, CleaningResumesFromTheReducedRate) {
    CharacterContext* worker = Worker({0, 0, 0});
    auto* point = MakePoint<CleaningPoint>({2, 0, 0});
    engine::ParticleSystem* radiation = Radiation(*point, 20);
    SendAndWaitForStart(*point, *worker);
    engine.RunFor(20);
    point->ActionExit();
    // What is left after half the job, about 10. It lives in the particle system, not in the job,
    // which is why stopping does not lose it.
    const float left = radiation->emission.rateOverTime;
    EXPECT_NEAR(left, 10, 0.1);

    worker->Walker()->MoveTo({-4, 0, 0});
    // Longer than the 41 seconds of a whole job, so one that went on running after the exit would
    // have completed or lowered the rate by now.
    engine.RunFor(45);
    EXPECT_EQ(completed, 0);  // the stopped job never completes
    EXPECT_FLOAT_EQ(radiation->emission.rateOverTime, left);

    SendAndWaitForStart(*point, *worker);
    ASSERT_GT(StepUntil([&] { return completed > 0; }, 30), 0);
    // The remaining 10 take 20 seconds, and the wait is served in full again: 21 in all, not 41.
    EXPECT_NEAR(completedAt - startedAt, 21.0, 3 * kFrame);
}

// Adds a spider that has already appeared, a point with it as the enemy, and a soldier eight units
// from the point.
class FightingPointTest : public ActionPointTest {
  protected:
    void SetUp() override {
        ActionPointTest::SetUp();
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Characters/Spider");
        ASSERT_NE(prefab, nullptr);
        engine::GameObject* go = engine::Instantiate(*prefab, Vector3{6, 0, 3}, engine::math::Identity());
        spider = go->GetComponent<Spider>();
        ASSERT_NE(spider, nullptr);
        spider->AppearSpider();
        point = MakePoint<FightingPoint>({2, 0, 0});
        point->enemy = spider;
        point->animationClip = engine::Resources::Load<engine::AnimationClip>("Animation/Clips/Fighting");
        soldier = Spawn("Prefabs/Characters/Soldier", {-6, 0, 0});
        ASSERT_NE(soldier, nullptr);
    }
    // Reads the animator's own parameter, so the tests see what the spider shows and not what the
    // point believes.
    bool Attacking() const { return spider->Monster->GetBool("Attack"); }
    Spider* spider = nullptr;
    FightingPoint* point = nullptr;
    CharacterContext* soldier = nullptr;
};

TEST_F(FightingPointTest, AFightEndsExactlyTenSecondsAfterItStartsAndKillsTheSpider) {
    SendAndWaitForStart(*point, *soldier);
    EXPECT_TRUE(Attacking());
    // Gives both sides time to turn towards each other before their directions are compared.
    engine.RunFor(1);
    // The two face each other.
    Vector3 toSpider = spider->transform().position() - soldier->transform().position();
    // Height is dropped because facing is about the direction on the ground. A dot product above
    // 0.99 allows about 8 degrees of error.
    toSpider.y = 0;
    EXPECT_GT(glm::dot(soldier->transform().forward(), glm::normalize(toSpider)), 0.99f);
    Vector3 toSoldier = -toSpider;
    EXPECT_GT(glm::dot(spider->Monster->transform().forward(), glm::normalize(toSoldier)), 0.99f);

    ASSERT_GT(StepUntil([&] { return completed > 0; }, 12), 0);
    EXPECT_NEAR(completedAt - startedAt, 10.0, 1e-6);
    EXPECT_FALSE(Attacking());
    // Completion comes first, and the animator needs a moment to get into its Dead state.
    engine.RunFor(0.5);
    EXPECT_TRUE(spider->Monster->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
}

TEST_F(FightingPointTest, LeavingEarlyLeavesTheSpiderAttackingAndNeverCompletes) {
    SendAndWaitForStart(*point, *soldier);
    engine.RunFor(5);
    point->ActionExit();
    // The fight was left after 5 of its 10 seconds. Ten more go well past its planned end, so a
    // job still running would have completed.
    engine.RunFor(10);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Attacking());
}

TEST_F(ActionPointTest, ALookOutLastsWithinItsRange) {
    CharacterContext* guard = Spawn("Prefabs/Characters/Soldier", {0, 0, 0});
    auto* point = MakePoint<SeePoint>({0, 0, 0});
    for (int round = 0; round < 6; ++round) {
        // Six fixed seeds, 100 to 105, give different lengths that are the same on each run of the
        // test.
        engine::Random::InitState(100 + round);
        const int before = completed;
        // Called directly, as the guard already stands at the point and no walk is needed.
        point->ActionStart(guard);
        EXPECT_NE(std::dynamic_pointer_cast<IdleState>(guard->Walker()->StateMachine().State()), nullptr);
        ASSERT_GT(StepUntil([&] { return completed > before; }, 11), 0);
        const double took = completedAt - startedAt;
        EXPECT_GE(took, 3.0 - 1e-6) << "round " << round;
        // The wait ends on the first frame at or after the drawn time, so the longest one may
        // overrun by a frame.
        EXPECT_LE(took, 10.0 + kFrame) << "round " << round;
        // Ends the round, so the next start does not meet a job that is still running, which would
        // start no new one.
        point->ActionExit();
    }
}

TEST_F(ActionPointTest, ASecondStartWhileTheJobRunsStartsNoSecondJob) {
    CharacterContext* guard = Spawn("Prefabs/Characters/Soldier", {0, 0, 0});
    auto* point = MakePoint<SeePoint>({0, 0, 0});
    point->timeProcess = RangedFloat::Value(4, 4);
    point->ActionStart(guard);
    // Kept now because the second start raises the event again and overwrites startedAt.
    const double first = startedAt;
    engine.RunFor(2);
    point->ActionStart(guard);
    EXPECT_EQ(started, 2);
    // A second job begun at 2 seconds would end at 6. This runs to 7, so it would have been
    // counted.
    engine.RunFor(5);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt - first, 4.0, 1e-6);
}

TEST_F(ActionPointTest, ReleasingAPointWhileItsCharacterWalksLeavesTheWalkAlone) {
    CharacterContext* worker = Worker({-8, 0, 0});
    Walker* walker = worker->Walker();
    CompletionCounter done(*walker);
    auto* point = MakePoint<SeePoint>({8, 0, 0});
    point->Using = true;
    point->MoveToAction(worker);
    engine.RunFor(1);
    // The state object itself is kept, so the checks below can tell the same walk from a new one
    // to the same place.
    auto walk = std::dynamic_pointer_cast<WalkState>(walker->StateMachine().State());
    ASSERT_NE(walk, nullptr);

    point->ActionExit();
    EXPECT_EQ(walker->StateMachine().State(), walk);
    EXPECT_GT(glm::length(walker->Agent()->velocity()), 1.0f);
    ASSERT_GT(StepUntil([&] { return done.count > 0; }, 15), 0);
    EXPECT_LT(Flat(worker->transform().position(), {8, 0, 0}), 0.15f);
    engine.RunFor(1);
    // The character did reach the point, but the point had been released by then, so the arrival
    // must not start a job.
    EXPECT_EQ(started, 0);
    EXPECT_EQ(walker->StateMachine().State(), walk);  // not made idle by the point
    EXPECT_FALSE(point->Using);
    EXPECT_FALSE(point->IsProcessing());

    // Claimed later by someone else, the point is not started by the first character's walks.
    CharacterContext* other = Worker({8, 0, -6});
    point->Using = true;
    point->MoveToAction(other);
    // The first character sets off from the point while the second is on its way there. The
    // manager checked below shows whose arrival started the job.
    walker->MoveTo({-8, 0, 0});
    ASSERT_GT(StepUntil([&] { return started > 0; }, 15), 0);
    EXPECT_EQ(point->Manager(), other);
    EXPECT_LT(Flat(other->transform().position(), {8, 0, 0}), 0.15f);
}

}  // namespace
