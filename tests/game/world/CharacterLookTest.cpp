/*
 * Spawns character, spider and coin prefabs in a test world, runs the engine for a set time and
 * checks what a viewer would see: limb directions, mesh colours, body offsets and live particles.
 * Poses are compared as directions, by turning a unit vector with a local rotation and reading one
 * component. Animations are started by setting animator parameters or calling the spider's own
 * methods, and time must pass before a pose is read, because it takes shape over several frames.
 * Assets are loaded by path, so a moved prefab shows up as a failed null check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "WorldTestSupport.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/world/CharacterLook.h"
#include "game/world/Spider.h"

using namespace vorsk;

using namespace world_test;

namespace {

using engine::Vector3;

// Where a limb hanging down from its joint points now, in the model's frame.
Vector3 LimbDirection(const engine::Ref<engine::Transform>& joint) {
    // An unturned joint gives {0, -1, 0}. A limb raised straight forward gives z = 1, and one held
    // overhead gives y = 1.
    return joint->localRotation() * Vector3{0, -1, 0};
}

class CharacterLookTest : public WorldTest {
  protected:
    // A null pose is reported here but still returned: gtest's ASSERT macros return without a
    // value, so they do not compile in a function that returns a pointer.
    CharacterPose* PoseOf(CharacterContext* c) {
        auto* pose = c->gameObject().GetComponentInChildren<CharacterPose>();
        EXPECT_NE(pose, nullptr);
        return pose;
    }
};

TEST_F(CharacterLookTest, StatesPutTheLimbsWhereTheyBelong) {
    struct Case {
        const char* parameter;  // the flag the game sets
        CharacterPoseKind pose;
        float legForward;  // z of the left leg's direction (forward is +z)
        float armUp;       // y of the left arm's direction
        bool rigLowered;
    } cases[] = {
        {"", CharacterPoseKind::Stand, 0.0f, -1.0f, false},
        {"Sit", CharacterPoseKind::Sit, 1.0f, -0.8f, true},
        {"Drag", CharacterPoseKind::Drag, 0.0f, 0.95f, false},
        {"Castom", CharacterPoseKind::Work, 0.0f, -0.35f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        CharacterContext* worker = Worker();
        ASSERT_NE(worker, nullptr);
        CharacterPose* pose = PoseOf(worker);
        ASSERT_NE(pose, nullptr);
        if (*c.parameter) pose->animator->SetBool(c.parameter, true);
        engine.RunFor(1.5);
        EXPECT_EQ(pose->CurrentPose(), c.pose);
        // The tolerance is on one component of a unit vector, so its angle depends on the target.
        // Around z = 0 it allows about 14 degrees either way, while for Sit any z from 0.75 up
        // passes, about 41 degrees off straight forward.
        EXPECT_NEAR(LimbDirection(pose->legL).z, c.legForward, 0.25f);
        EXPECT_NEAR(LimbDirection(pose->armL).y, c.armUp, 0.25f);
        EXPECT_EQ(pose->rig->localPosition().y < -0.2f, c.rigLowered);
        // Each case spawns a worker of its own. The step gives the destroyed one a frame to go
        // before the next is spawned, so that no flag set here reaches the following case.
        engine::Destroy(&worker->gameObject());
        engine.Step();
    }
}

TEST_F(CharacterLookTest, WalkingSwingsTheLegsInTurnAtTheStridesPace) {
    CharacterContext* worker = Worker();
    ASSERT_NE(worker, nullptr);
    CharacterPose* pose = PoseOf(worker);
    pose->animator->SetFloat("Speed", 2);  // the reference speed: full swing
    engine.RunFor(0.5);
    ASSERT_EQ(pose->CurrentPose(), CharacterPoseKind::Walk);

    // Over 3 s at 2 m/s with a 1.3 m stride: 4.6 cycles, two swings forward per cycle.
    int crossings = 0;
    float last = pose->current().legL.x, widest = 0;
    // 180 steps make up the 3 s only while a step lasts 1/60 s.
    for (int i = 0; i < 180; ++i) {
        engine.Step();
        const auto& a = pose->current();
        EXPECT_NEAR(a.legL.x, -a.legR.x, 1.0f);  // one leg forward while the other is back
        // A crossing is a change of sign. Exactly zero counts as not positive, so a leg that stops
        // on zero for a frame is still counted once on its way through.
        if ((a.legL.x > 0) != (last > 0)) ++crossings;
        last = a.legL.x;
        widest = std::max(widest, std::abs(a.legL.x));
    }
    // 6 m over 1.3 m is 4.6 cycles with two crossings each, about 9.2. The count is 9 or 10
    // depending on the phase at the start, and the tolerance accepts 8 to 10.
    EXPECT_NEAR(crossings, 9, 1);
    EXPECT_NEAR(widest, pose->swing, 4.0f);

    // Stopping brings the legs back together.
    pose->animator->SetFloat("Speed", 0);
    engine.RunFor(1.5);
    EXPECT_NEAR(pose->current().legL.x, 0, 1.0f);
    EXPECT_NEAR(pose->current().legR.x, 0, 1.0f);
}

TEST_F(CharacterLookTest, EachVisitorWearsItsOwnColoursFromThePalettes) {
    // Walks the vertex colours of all the look's meshes, fails on a leftover key colour and
    // returns which of the three chosen colours were found. The comparison is exact, so the
    // palette value has to reach the mesh unchanged. A result of size 3 means that each garment
    // colours at least one vertex.
    auto shirtColours = [&](CharacterColors* look) {
        std::set<std::string> seen;
        for (auto& filter : look->meshes)
            for (engine::Color c : filter->sharedMesh->colors) {
                EXPECT_NE(c, CharacterColors::kShirtKey);
                EXPECT_NE(c, CharacterColors::kTrousersKey);
                EXPECT_NE(c, CharacterColors::kHairKey);
                if (c == look->shirt()) seen.insert("shirt");
                if (c == look->trouser()) seen.insert("trousers");
                if (c == look->hairColor()) seen.insert("hair");
            }
        return seen;
    };
    CharacterContext* first = Spawn("Prefabs/Characters/Visitor", {0, 0, 0});
    ASSERT_NE(first, nullptr);
    auto* look = first->gameObject().GetComponentInChildren<CharacterColors>();
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->meshes.size(), 5u);
    EXPECT_EQ(shirtColours(look), (std::set<std::string>{"hair", "shirt", "trousers"}));

    // The shared prefab mesh keeps its keys for the next visitor.
    auto prefabMesh = engine::Resources::Load<engine::Mesh>("Meshes/Characters/VisitorBody");
    ASSERT_NE(prefabMesh, nullptr);
    EXPECT_NE(std::find(prefabMesh->colors.begin(), prefabMesh->colors.end(), CharacterColors::kShirtKey),
              prefabMesh->colors.end());

    // Seeds pick from the palettes, the same seed the same clothes, and the crowd varies.
    std::set<std::tuple<float, float, float>> shirts;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        look->Apply(seed);
        EXPECT_NE(std::find(look->shirts.begin(), look->shirts.end(), look->shirt()), look->shirts.end());
        EXPECT_NE(std::find(look->hair.begin(), look->hair.end(), look->hairColor()), look->hair.end());
        EXPECT_EQ(shirtColours(look).size(), 3u);
        // Stored as a tuple because std::set needs an ordering, which tuples of floats have.
        // Repeats collapse, so the size is the number of different shirts among the twelve seeds.
        shirts.insert({look->shirt().r, look->shirt().g, look->shirt().b});
    }
    EXPECT_GE(shirts.size(), 4u);
    look->Apply(5);
    engine::Color again = look->shirt();
    // Holding this pointer keeps the mesh alive while seed 6 is worn. Equal pointers at the end
    // therefore mean the very same mesh, not a new one at a reused address.
    std::shared_ptr<engine::Mesh> dressed = look->meshes[0]->sharedMesh;
    look->Apply(6);
    look->Apply(5);
    EXPECT_EQ(look->shirt(), again);
    EXPECT_EQ(look->meshes[0]->sharedMesh, dressed);  // visitors dressed alike share one mesh
}

TEST_F(CharacterLookTest, TheSpiderLungesWhileAttackingAndFallsOnItsBack) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Characters/Spider");
    ASSERT_NE(prefab, nullptr);
    auto* spider = engine::Instantiate(*prefab)->GetComponent<Spider>();
    ASSERT_NE(spider, nullptr);
    engine.Step();
    spider->AppearSpider();
    // The monster shows 1.7 s after the crack, so two seconds are enough for it to be active.
    engine.RunFor(2.0);
    ASSERT_TRUE(spider->Monster->gameObject().activeSelf());
    auto* pose = spider->Monster->GetComponent<SpiderPose>();
    ASSERT_NE(pose, nullptr);
    engine::Transform* body = pose->body.get();
    ASSERT_NE(body, nullptr);
    // This is the y of the body's own up axis: above 0.95 it leans less than about 18 degrees. The
    // check after death uses the same measure, where below -0.9 means within about 26 degrees of
    // fully upside down.
    EXPECT_GT((body->localRotation() * Vector3{0, 1, 0}).y, 0.95f);  // upright while idle

    spider->Attack();
    float reach = 0;
    for (int i = 0; i < 90; ++i) {
        engine.Step();
        // The lunge goes out and back, so the furthest point over the 90 steps is kept. A single
        // reading could fall before or after it.
        reach = std::max(reach, body->localPosition().z);
    }
    EXPECT_GT(reach, 0.15f);

    spider->Dead();
    engine.RunFor(2.0);
    EXPECT_LT((body->localRotation() * Vector3{0, 1, 0}).y, -0.9f);
    EXPECT_GT(body->localPosition().y, 0.5f);  // lying on its back, not sunk into the ground
}

TEST_F(CharacterLookTest, TheCrackOpensOutOfTheGround) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Characters/Spider");
    ASSERT_NE(prefab, nullptr);
    auto* spider = engine::Instantiate(*prefab)->GetComponent<Spider>();
    ASSERT_NE(spider, nullptr);
    engine.Step();
    auto* crack = spider->Crack->GetComponent<CrackLook>();
    ASSERT_NE(crack, nullptr);
    spider->AppearSpider();
    // One step only: the scale has to be read near the start of its growth, before it gets close
    // to 1.
    engine.Step();
    const float start = crack->decal->localScale().x;
    EXPECT_LT(start, 0.5f);
    engine.RunFor(1.0);
    EXPECT_NEAR(crack->decal->localScale().x, 1.0f, 0.05f);
    EXPECT_NE(crack->decal->gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
}

TEST_F(CharacterLookTest, CoinsBurstUpAndAreGoneBeforeTheEffectIsRemoved) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Effects/Money");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* fx = engine::Instantiate(*prefab, Vector3{2, 0, 3}, engine::math::Identity());
    ASSERT_NE(fx, nullptr);
    auto* coins = fx->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(coins, nullptr);
    engine.RunFor(0.3);
    // Without this check an empty effect would pass, since the loop below would have nothing to
    // look at.
    ASSERT_GT(coins->particleCount(), 0);
    for (const engine::Particle& p : coins->particles()) EXPECT_GT(p.position.y, 0.5f);  // in world space
    engine.RunFor(0.9);
    int falling = 0;
    for (const engine::Particle& p : coins->particles()) falling += p.velocity.y < 0;
    EXPECT_GT(falling, 0);
    // The characters controller removes the effect after 3 s: nothing may still be showing then.
    engine.RunFor(1.7);
    // The effect has now run 0.3 + 0.9 + 1.7 = 2.9 s, just short of its removal. The name in the
    // message tells which system still had particles.
    for (auto* system : fx->GetComponentsInChildren<engine::ParticleSystem>(true))
        EXPECT_EQ(system->particleCount(), 0) << system->gameObject().name();
}

}  // namespace
