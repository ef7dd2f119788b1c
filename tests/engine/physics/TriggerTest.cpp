/*
 * Steps an engine with trigger volumes and moving spheres and compares the notifications that come
 * out, as strings, with the expected list in order. Listener components write to the fixture's
 * event list through a global pointer, which SetUp and TearDown switch on and off. Tests clear the
 * list between phases, so each comparison covers what happened since the last clear. Two tests
 * count instead: one checks the world's overlap count against a test of every pair, the other
 * totals the events of a crowd.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// Listeners are created by the engine and have no link to the fixture, so the list is reached
// through this pointer. It is not owned and is null outside a running test.
std::vector<std::string>* g_events = nullptr;

// Records "<own object>:<enter|exit>:<other object>".
struct Listener : Component, ITriggerListener {
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void Note(const char* what, Collider& other) {
        // Members are destroyed in reverse order, so the event list goes before the engine.
        // TearDown has nulled the pointer by then, and this check keeps a late notification from
        // writing to a dead vector.
        if (g_events) g_events->push_back(name() + ":" + what + ":" + other.name());
    }
};

class TriggerTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }

    // Makes a trigger box with a listener. The default size of 4 puts the faces 2 units either
    // side of the position.
    BoxCollider* Volume(const std::string& name, Vector3 position, Vector3 size = {4, 4, 4}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        go->AddComponent<Listener>();
        return box;
    }
    // Makes a solid sphere that keeps its default radius. Every mover has the same name, so the
    // events can't tell one from another.
    SphereCollider* Mover(Vector3 position) {
        GameObject* go = GameObject::Create("mover");
        go->transform().SetPosition(position);
        auto* s = go->AddComponent<SphereCollider>();
        go->AddComponent<Listener>();
        return s;
    }
    // Steps `frames` frames moving the object by `step` before each.
    void Walk(Transform& t, Vector3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Moving first lets the step see the new position, so after n frames the last step has
            // tested the end point itself.
            t.Translate(step);
            engine.Step();
        }
    }

    Engine engine;
    std::vector<std::string> events;
};

TEST_F(TriggerTest, MovingThroughAVolumeEntersAndExitsOnce) {
    Volume("area", {0, 0, 0});
    SphereCollider* mover = Mover({-10, 0, 0});
    engine.Step();
    EXPECT_TRUE(events.empty());
    // Faces of the volume at x = +-2, sphere radius 0.5: touching from x = -2.5 to 2.5.
    Walk(mover->transform(), {0.25f, 0, 0}, 30);  // to x = -2.5
    // -10 + 30 * 0.25 is exactly -2.5, with no rounding in binary, so this pins down that mere
    // touching counts as an overlap. The volume's listener is told before the mover's.
    EXPECT_EQ(events, (std::vector<std::string>{"area:enter:mover", "mover:enter:area"}));
    events.clear();
    Walk(mover->transform(), {0.25f, 0, 0}, 20);  // inside until x = 2.5
    EXPECT_TRUE(events.empty());
    // One more step takes the sphere to x = 2.75, leaving a gap of 0.25 to the face.
    Walk(mover->transform(), {0.25f, 0, 0}, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"area:exit:mover", "mover:exit:area"}));
    events.clear();
    Walk(mover->transform(), {0.25f, 0, 0}, 20);
    EXPECT_TRUE(events.empty());
}

// The centres are 0.2 apart with radii of 0.5, so the spheres do overlap; it is the lack of a
// trigger that keeps the list empty.
TEST_F(TriggerTest, TwoSolidCollidersNeverNotify) {
    Mover({0, 0, 0});
    Mover({0.2f, 0, 0});
    engine.RunFrames(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, CrossingIntoANeighbourExitsBeforeEntering) {
    Volume("a", {0, 0, 0});
    Volume("b", {5, 0, 0});
    SphereCollider* mover = Mover({0, 0, 0});
    engine.Step();
    events.clear();
    // A single jump leaves a, which ends at x = 2, and lands in the middle of b, which spans 3 to
    // 7. Both changes fall into one step, which makes their order visible.
    Walk(mover->transform(), {5, 0, 0}, 1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"a:exit:mover", "mover:exit:a", "b:enter:mover", "mover:enter:b"}));
}

TEST_F(TriggerTest, DisabledListenerStillHearsOverlaps) {
    BoxCollider* area = Volume("area", {0, 0, 0});
    // Only the listener is switched off; its collider stays enabled and keeps taking part in
    // overlaps.
    area->GetComponent<Listener>()->SetEnabled(false);
    Mover({0, 0, 0});
    engine.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"area:enter:mover", "mover:enter:area"}));
}

TEST_F(TriggerTest, ShapeChangeAndTriggerFlagEndOverlaps) {
    BoxCollider* area = Volume("area", {0, 0, 0});
    // The sphere reaches down to x = 1.9, just inside the face at 2.
    Mover({2.4f, 0, 0});
    engine.Step();
    events.clear();
    area->SetSize({2, 2, 2});  // face at 1, sphere reaches 1.9
    engine.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"area:exit:mover", "mover:exit:area"}));
    events.clear();
    area->SetSize({4, 4, 4});
    engine.Step();
    area->SetIsTrigger(false);  // two solids: no longer an overlap that is reported
    engine.Step();
    // The list was not cleared between the last two steps, so it holds the enter from restoring
    // the size followed by the exit from dropping the flag.
    EXPECT_EQ(events, (std::vector<std::string>{"area:enter:mover", "mover:enter:area", "area:exit:mover",
                                                "mover:exit:area"}));
}

// By default a collider switched off inside a volume leaves silently; switched on again it enters
// afresh.
TEST_F(TriggerTest, DisablingEndsTheOverlapSilentlyByDefault) {
    Volume("area", {0, 0, 0});
    SphereCollider* mover = Mover({0, 0, 0});
    engine.Step();
    events.clear();
    mover->gameObject().SetActive(false);
    engine.Step();
    EXPECT_TRUE(events.empty());
    mover->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"area:enter:mover", "mover:enter:area"}));
}

TEST_F(TriggerTest, ExitOnDisableTellsBothSidesOnce) {
    Physics::SetExitOnDisable(true);
    EXPECT_TRUE(Physics::exitOnDisable());
    Volume("area", {0, 0, 0});
    SphereCollider* mover = Mover({0, 0, 0});
    engine.Step();
    events.clear();

    mover->SetEnabled(false);
    // No step has run since the collider was switched off: the exit is delivered from within the
    // SetEnabled call itself.
    EXPECT_EQ(events, (std::vector<std::string>{"area:exit:mover", "mover:exit:area"}));
    events.clear();
    // Later steps must not report the same exit again.
    engine.RunFrames(2);
    EXPECT_TRUE(events.empty());

    mover->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"area:enter:mover", "mover:enter:area"}));
    events.clear();

    mover->gameObject().SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"area:exit:mover", "mover:exit:area"}));
    events.clear();
    // Brings the overlap back so that destroying the object has something to end; the enter events
    // are thrown away.
    mover->gameObject().SetActive(true);
    engine.Step();
    events.clear();

    Destroy(&mover->gameObject());
    engine.Step();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "area:exit:mover");
    events.clear();
    engine.RunFrames(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, ExitOnDisableIsPerEngine) {
    Physics::SetExitOnDisable(true);
    {
        // While this second engine exists the static Physics calls act on it, with its own default
        // of false. Once it is destroyed they act on the fixture's engine again, whose setting is
        // unchanged.
        Engine other;
        EXPECT_FALSE(Physics::exitOnDisable());
    }
    EXPECT_TRUE(Physics::exitOnDisable());
}

// A listener that switches the other collider off while being told of the overlap.
struct Disabler : Component, ITriggerListener {
    // Changes the world in the middle of a notification, so the code that delivers events must
    // cope with a collider that vanishes during the call.
    void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
    void OnTriggerExit(Collider&) override {}
};

TEST_F(TriggerTest, ListenerThatDisablesTheOtherEndsTheOverlap) {
    BoxCollider* a = Volume("a", {0, 0, 0});
    a->gameObject().AddComponent<Disabler>();
    SphereCollider* mover = Mover({0, 0, 0});
    engine.Step();
    EXPECT_FALSE(mover->gameObject().activeSelf());
    // These frames run without the mover. If the old pair were still remembered afterwards,
    // switching the mover on would bring no second enter and it would stay active.
    engine.RunFrames(2);
    mover->gameObject().SetActive(true);
    engine.Step();
    EXPECT_FALSE(mover->gameObject().activeSelf());  // a new overlap, told again
}

// The sweep finds exactly the pairs a test of every pair finds: triggers with triggers and with
// solids, never two solids, never two colliders of one object, in a crowd that shuffles about.
TEST_F(TriggerTest, SweepFindsThePairsEveryPairTestFinds) {
    std::vector<Collider*> all;
    uint32_t seed = 7;
    // Gives repeatable values from 0 up to but not including 1. The unsigned arithmetic wraps by
    // definition, and the shift leaves 24 bits, which a float holds exactly.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 60; ++i) {
        GameObject* go = GameObject::Create("c" + std::to_string(i));
        go->transform().SetPosition({next() * 20, 0, next() * 6});
        auto* s = go->AddComponent<SphereCollider>();
        s->SetRadius(0.3f + next());
        // Every third sphere is a trigger, 20 of the 60, so the crowd contains all the pairings:
        // two triggers, a trigger and a solid, and two solids.
        s->SetIsTrigger(i % 3 == 0);
        all.push_back(s);
        if (i % 10 == 0) {  // a second collider on the same object, of the other kind
            auto* box = go->AddComponent<BoxCollider>();
            // The opposite flag means the two colliders on one object always include a trigger, so
            // only the rule about sharing an object keeps that pair out of the count.
            box->SetIsTrigger(i % 3 != 0);
            all.push_back(box);
        }
    }
    auto* world = physics::PhysicsWorld::Find();
    ASSERT_NE(world, nullptr);
    for (int round = 0; round < 5; ++round) {
        engine.Step();
        // The two lists run in parallel: shapes[i] belongs to colliders[i]. They are read after
        // the step and before anything moves, so both counts describe the same positions.
        const auto& colliders = world->colliders();
        const auto& shapes = world->shapes();
        size_t expected = 0;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j)
                if ((colliders[i]->isTrigger() || colliders[j]->isTrigger()) &&
                    &colliders[i]->gameObject() != &colliders[j]->gameObject() &&
                    physics::Overlap(shapes[i], shapes[j]))
                    ++expected;
        // Guards against a round in which nothing overlaps, where a sweep that finds nothing would
        // also pass.
        EXPECT_GT(expected, 0u) << "round " << round;
        EXPECT_EQ(world->overlapCount(), expected) << "round " << round;
        // Shifts x by up to 1.5 and z by up to 1 either way. An object with two colliders appears
        // twice in the list and is moved twice.
        for (Collider* c : all) c->transform().Translate({(next() - 0.5f) * 3, 0, (next() - 0.5f) * 2});
        // Index 3 is the sphere of c2, because c0 put both a sphere and a box at the front of the
        // list. The last two rounds run with the changed flag.
        if (round == 2) all[3]->SetIsTrigger(!all[3]->isTrigger());  // a solid becomes a trigger
    }
}

TEST_F(TriggerTest, ManyMoversEachEnterOnce) {
    // Spans x from -50 to 50, wide enough for the whole row, whose last mover stands at -45 + 199
    // * 0.45 = 44.55.
    Volume("area", {0, 0, 0}, {100, 4, 4});
    std::vector<SphereCollider*> movers;
    for (int i = 0; i < 200; ++i) movers.push_back(Mover({-45.0f + static_cast<float>(i) * 0.45f, 0, -10}));
    engine.Step();
    // Forty moves of 0.5 carry the row from z = -10 to 10. It touches the volume at z = -2.5, on
    // the 15th move, and is clear of it on the 26th.
    for (int f = 0; f < 40; ++f) {
        for (auto* m : movers) m->transform().Translate({0, 0, 0.5f});
        engine.Step();
    }
    int enters = 0, exits = 0;
    for (auto& e : events) {
        if (e == "area:enter:mover") ++enters;
        if (e == "area:exit:mover") ++exits;
    }
    EXPECT_EQ(enters, 200);
    EXPECT_EQ(exits, 200);
}

}  // namespace
