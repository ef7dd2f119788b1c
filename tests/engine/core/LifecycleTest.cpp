/*
 * Drives a real Engine frame by frame and compares the exact sequence of component callbacks with
 * an expected list. The recording components append "tag.Callback" strings to the vector behind
 * g_calls, which the fixture points at its own member for the length of one test. A test changes
 * objects, calls Step, compares the list and clears it, so that the next comparison covers only
 * what happened since. The same engine then serves checks of references to destroyed objects,
 * throwing components, re-parenting, lookup by name and cached world placement.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Global because AddComponent builds the components without arguments, so they cannot be handed
// the list; while it is null, callbacks go unrecorded.
std::vector<std::string>* g_calls = nullptr;

struct Recorder : Component {
    std::string tag = "r";
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(tag + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Counts before it throws, so the counter shows that Update was entered even though no call
// returns normally.
struct Thrower : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls = &calls; }
    // Runs before the members are destroyed. calls goes before engine, being declared after it, so
    // a callback from the engine's own teardown would otherwise write into a dead vector.
    void TearDown() override { g_calls = nullptr; }
    Engine engine;
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, CallsRunInEngineOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    calls.clear();
    go->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
    calls.clear();
    engine.Step();
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    engine.Step();
    // No second r.Start: re-enabling repeats OnEnable, while Start stays a one-time call.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Update", "r.LateUpdate"}));
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(calls.empty()) << "destroy waits for the end of the frame";
    engine.Step();
    // The doomed object still gets a full frame of updates, and OnDisable comes before OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>();
    engine.Step();
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    // Both calls happen inside SetActive on the parent, without a Step; Start is absent because no
    // frame has run since.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotUpdate) {
    GameObject* go = GameObject::Create("A");
    // The batch holds back Awake and OnEnable, which AddComponent would otherwise call at once, so
    // the component is already disabled when its Awake runs.
    engine.BeginBatch();
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    engine.EndBatch();
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake"}));
    calls.clear();
    r->SetEnabled(true);
    engine.Step();
    // Start waited for the first frame in which the component was enabled, so it comes after
    // OnEnable although Awake ran long before.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

// Components whose Update or LateUpdate is the empty default leave the frame's lists after their
// first frame; those that do something keep their order through disabling, re-enabling and a
// component switched off by another one's Update.
struct UpdateOnly : Component {
    std::string tag;
    void Update() override {
        if (g_calls) g_calls->push_back(tag + ".Update");
    }
};
struct LateOnly : Component {
    std::string tag;
    void LateUpdate() override {
        if (g_calls) g_calls->push_back(tag + ".LateUpdate");
    }
};
struct Quiet : Component {};
struct Switcher : Component {
    Component* target = nullptr;
    void Update() override {
        if (g_calls) g_calls->push_back("s.Update");
        // Runs ahead of the target's Update when the switcher was enabled first, so the target
        // must be skipped in this very frame; clearing the pointer makes it a one-time switch.
        if (target) target->SetEnabled(false);
        target = nullptr;
    }
};

TEST_F(LifecycleTest, OnlyComponentsWithFrameWorkStayInTheFrame) {
    auto* s = GameObject::Create("S")->AddComponent<Switcher>();
    GameObject* go = GameObject::Create("A");
    auto* quiet = go->AddComponent<Quiet>();
    auto* a = go->AddComponent<UpdateOnly>();
    a->tag = "a";
    auto* b = go->AddComponent<LateOnly>();
    b->tag = "b";
    auto* c = go->AddComponent<UpdateOnly>();
    c->tag = "c";
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"s.Update", "a.Update", "c.Update", "b.LateUpdate"}));
    // A negative slot means that the component is not in that frame list.
    EXPECT_LT(quiet->engineState().updateSlot, 0) << "an empty Update is not called again";
    EXPECT_LT(quiet->engineState().lateSlot, 0);
    EXPECT_LT(a->engineState().lateSlot, 0);
    EXPECT_LT(b->engineState().updateSlot, 0);

    // Rounds build on each other: a change acts on the state the earlier rounds left, so c,
    // switched off in the fourth, is still missing in the fifth.
    struct Round {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> frame;
    };
    const std::vector<Round> rounds = {
        {"a off", [&] { a->SetEnabled(false); }, {"s.Update", "c.Update", "b.LateUpdate"}},
        {"a on again: after c",
         [&] { a->SetEnabled(true); },
         {"s.Update", "c.Update", "a.Update", "b.LateUpdate"}},
        {"the object off and on: in enable order again",
         [&] {
             // Both components re-enter the list in the order they were added, which undoes the c,
             // a order left by the round before.
             go->SetActive(false);
             go->SetActive(true);
         },
         {"s.Update", "a.Update", "c.Update", "b.LateUpdate"}},
        {"c switched off by an earlier Update",
         [&] { s->target = c; },
         {"s.Update", "a.Update", "b.LateUpdate"}},
        {"the empty one on again stays out",
         [&] {
             quiet->SetEnabled(false);
             quiet->SetEnabled(true);
         },
         {"s.Update", "a.Update", "b.LateUpdate"}},
    };
    for (const Round& r : rounds) {
        r.change();
        // Cleared after the change, so frame lists only the calls made by Step.
        calls.clear();
        engine.Step();
        EXPECT_EQ(calls, r.frame) << r.what;
    }
    // Quiet records nothing, so the call lists cannot show whether it came back; its slot can.
    EXPECT_LT(quiet->engineState().updateSlot, 0);
}

TEST_F(LifecycleTest, RefReadsNullOnlyAfterDestruction) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(r);
    Destroy(go);
    // Destroy only marks the object until the end of the frame, so the reference still holds here.
    EXPECT_TRUE(goRef);
    engine.Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(compRef.destroyed());
    EXPECT_EQ(engine.liveObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildren) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C", &p->transform());
    Ref<GameObject> childRef(c);
    engine.DestroyImmediate(p);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.liveObjectCount(), 0u);
}

TEST_F(LifecycleTest, ExceptionIsLoggedAndFrameGoesOn) {
    LogCapture log;
    GameObject* go = GameObject::Create("Bad");
    auto* t = go->AddComponent<Thrower>();
    GameObject* ok = GameObject::Create("Good");
    ok->AddComponent<Recorder>();
    engine.Step();
    engine.Step();
    // Two updates in two frames: a component that throws is not switched off. Good was created
    // after Bad, so its updates show that the exception did not cut the loop short.
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Update"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad/Thrower.Update: boom"));
}

TEST_F(LifecycleTest, ReparentKeepsWorldOrLocalPlacement) {
    GameObject* p = GameObject::Create("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("C");
    c->transform().SetPosition({11, 0, 0});
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(c->transform().position().x, 11.0f, 1e-5);
    // World x stays 11 under a parent at 10 with scale 2, so the local x becomes (11 - 10) / 2 =
    // 0.5.
    EXPECT_NEAR(c->transform().localPosition().x, 0.5f, 1e-5);
    GameObject* d = GameObject::Create("D");
    d->transform().SetPosition({1, 0, 0});
    d->transform().SetParent(&p->transform(), false);
    // The local x of 1 is kept instead, which gives 10 + 2 * 1 = 12.
    EXPECT_NEAR(d->transform().position().x, 12.0f, 1e-5);
}

TEST_F(LifecycleTest, FindByNameAndPathSkipsInactive) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    GameObject* b2 = GameObject::Create("B");
    EXPECT_EQ(engine.Find("A/B"), b);
    EXPECT_EQ(engine.Find("B"), b);
    b->SetActive(false);
    EXPECT_EQ(engine.Find("B"), b2);
    // The path leads through the inactive b, and the active b2 is no substitute because it has no
    // parent A.
    EXPECT_EQ(engine.Find("A/B"), nullptr);
}

}  // namespace

namespace {

// Reading the leaf after a change fills its cache again, so the next change is tested against a
// fresh entry that must be dropped.
TEST(TransformCacheTest, WorldPlacementFollowsEveryKindOfChange) {
    Engine engine;
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->transform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
    leaf->transform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(leaf->transform().position().x, 1, 1e-5);  // primes the caches

    root->transform().SetLocalPosition({10, 0, 0});
    EXPECT_NEAR(leaf->transform().position().x, 11, 1e-5) << "a grandparent moved";
    mid->transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(leaf->transform().position().x, 12, 1e-5) << "a parent scaled";
    mid->transform().SetLocalRotation(math::Euler(0, 90, 0));
    // A quarter turn about y takes the leaf's offset (1, 0, 0) to (0, 0, -1), and mid's scale of 2
    // makes that -2.
    EXPECT_NEAR(leaf->transform().position().z, -2, 1e-4) << "a parent turned";

    GameObject* other = GameObject::Create("Other");
    other->transform().SetPosition({0, 5, 0});
    leaf->transform().SetParent(&other->transform(), false);
    EXPECT_NEAR(leaf->transform().position().y, 5, 1e-5) << "re-parented";
    EXPECT_NEAR(leaf->transform().position().x, 1, 1e-5);
}

}  // namespace
