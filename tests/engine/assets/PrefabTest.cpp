/*
 * Builds objects from prefab and scene JSON, or by cloning live ones, and checks that references,
 * fields and placement are right before any Awake runs. The Wired component has many kinds of
 * field and notes in Awake what it could see of its partner, so wrong ordering shows up in its own
 * data. Awake also writes to a shared event list that the two fixtures point at their own vector
 * in SetUp and detach in TearDown. Assets are written to a temporary folder first and then loaded
 * by path, while captured log lines show which problems were reported and how often.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/assets/Registry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TestAssets.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Null outside the two fixtures, and Awake tests for that. TearDown sets it back before the
// fixture's vector is destroyed, so a component can never write into a dead list.
std::vector<std::string>* g_events = nullptr;

// A record holding a reference, as the windows' records do.
struct Slot {
    // A reference one level down, inside a list of records, so cloning has to look for references
    // within structs and not just in a component's own fields.
    Ref<Transform> where;
    float weight = 0;
};
// Makes the struct known to the registry by field name. It stands before the registration of
// Wired, whose slots field holds such records, and variables like these are initialised from top
// to bottom.
const auto kSlot = RegisterStruct<Slot>("Slot", [](auto& f) {
    f.Field("where", &Slot::where);
    f.Field("weight", &Slot::weight);
});

// Carries one field of each kind the loader and the clone must treat differently: a plain value,
// references to a component, an object and a list of transforms, a shared asset, a list of records
// and an event.
struct Wired : Component {
    int value = 0;
    Ref<Wired> partner;
    Ref<GameObject> external;
    std::vector<Ref<Transform>> parts;
    std::shared_ptr<Prefab> spawn;
    std::vector<Slot> slots;
    SceneEvent onPing;
    int pings = 0;
    bool partnerAtAwake = false;
    // Stays at -1 if there was no partner at Awake, a value that none of the test data uses.
    int partnerValueAtAwake = -1;

    void Awake() override {
        partnerAtAwake = partner != nullptr;
        // Reads a field of another component, which is correct here only if every object was
        // filled in before the first Awake was sent.
        if (partner) partnerValueAtAwake = partner->value;
        if (g_events) g_events->push_back(name() + ".Awake");
    }
    void Ping() { ++pings; }
};
// The counter and the two Awake notes are not registered, so data cannot set them by name. Ping is
// registered as a method because events in scene data name their target method by string.
const auto kWired = RegisterComponent<Wired>("Wired", [](auto& f) {
    f.Field("value", &Wired::value);
    f.Field("partner", &Wired::partner);
    f.Field("external", &Wired::external);
    f.Field("parts", &Wired::parts);
    f.Field("spawn", &Wired::spawn);
    f.Field("slots", &Wired::slots);
    f.Field("onPing", &Wired::onPing);
    f.Method("Ping", &Wired::Ping);
});

// Has no registration on purpose of the clone test, where it is left out of the copy and named in
// a warning.
struct Unregistered : Component {};

// A derived transform, as a UI rectangle is.
struct FancyTransform : Transform {
    float width = 1;
};
// Just the added field is registered; the position is given on the object itself and must reach
// the derived transform all the same.
const auto kFancy = RegisterComponent<FancyTransform>(
    "FancyTransform", [](auto& f) { f.Field("width", &FancyTransform::width); });

// Root and leader refer to each other, so one of the references always points forward to an object
// not yet read. Body has no id and is reached by a path that starts at an id, "leader/Body".
constexpr const char* kSquadPrefab = R"({"objects": [
  {"id": "root", "name": "Squad", "position": [0, 0, 2],
   "components": [{"type": "Wired", "value": 1, "partner": "leader", "parts": ["root", "leader/Body"]}]},
  {"id": "leader", "name": "Leader", "parent": "root", "position": [1, 0, 0],
   "components": [{"type": "Wired", "value": 3, "partner": "root"}],
   "children": [{"name": "Body"}]}
]})";

// Members are destroyed in reverse order, so the temporary folder outlives the engine. The prefab
// is written in SetUp, before a test can ask for it.
class PrefabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events = &events;
        files.Write("Prefabs/Squad.json", kSquadPrefab);
    }
    void TearDown() override { g_events = nullptr; }
    test::TempAssets files;
    Engine engine;
    LogCapture log;
    std::vector<std::string> events;
};

TEST_F(PrefabTest, InstantiatedPrefabIsWiredBeforeAwake) {
    GameObject* parent = GameObject::Create("Parent");
    // Moved away from the origin so that local and world placement differ: the prefab's (0, 0, 2)
    // has to end up at (10, 0, 2).
    parent->transform().SetPosition({10, 0, 0});
    auto prefab = Resources::Load<Prefab>("Prefabs/Squad");
    ASSERT_NE(prefab, nullptr);

    GameObject* a = Instantiate(*prefab, &parent->transform());
    // The same call with the shared pointer in place of the reference; both forms must build a
    // full, separate copy.
    GameObject* b = Instantiate(prefab, &parent->transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(a->name(), "Squad");
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    EXPECT_EQ(a->transform().position(), Vector3(10, 0, 2));
    Wired* root = a->GetComponent<Wired>();
    Transform* leaderT = a->transform().Find("Leader");
    ASSERT_NE(leaderT, nullptr);
    Wired* leader = leaderT->gameObject().GetComponent<Wired>();
    EXPECT_EQ(root->partner.get(), leader);
    EXPECT_EQ(leader->partner.get(), root);
    ASSERT_EQ(root->parts.size(), 2u);
    EXPECT_EQ(root->parts[0].get(), &a->transform());
    EXPECT_EQ(root->parts[1].get(), a->transform().Find("Leader/Body"));
    // Awake ran once per component, with references and the partner's fields in place.
    EXPECT_TRUE(root->partnerAtAwake);
    // Squad wakes before Leader, yet already reads Leader's value of 3, so fields are set for the
    // whole copy before the first Awake.
    EXPECT_EQ(root->partnerValueAtAwake, 3);
    EXPECT_TRUE(leader->partnerAtAwake);
    EXPECT_THAT(events, ElementsAre("Squad.Awake", "Leader.Awake", "Squad.Awake", "Leader.Awake"));
    // Each copy refers to its own objects.
    EXPECT_EQ(b->GetComponent<Wired>()->partner.get(),
              b->transform().Find("Leader")->gameObject().GetComponent<Wired>());

    // The given position replaces the prefab's own and is not added to it: the result is (0, 5,
    // 0), without the 2 on the z axis.
    GameObject* placed = Instantiate(*prefab, {0, 5, 0}, math::Identity());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().parent(), nullptr);
    EXPECT_EQ(placed->transform().position(), Vector3(0, 5, 0));
    // A null prefab gives null and one error. The count of one below also shows that the calls in
    // between logged none.
    EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PrefabTest, PrefabInstancesInASceneTakeOverrides) {
    Scene& scene = engine.scenes().CreateScene("Map");
    // The keys beside "prefab" change the instance's root, while "overrides" reach objects inside
    // it, by prefab id ("leader") or by path of names ("Leader/Body"). The missing prefab costs
    // one error and just its own entry; the objects after it are still built. The watcher refers
    // into an instance by a path that starts with the instance's id.
    auto loaded = assets::LoadSceneObjects(scene, R"({"objects": [
      {"id": "map", "name": "Map"},
      {"prefab": "Prefabs/Squad", "id": "s1", "name": "Alpha", "parent": "map", "position": [5, 0, 0],
       "components": [{"type": "Wired", "value": 42, "external": "map"}],
       "overrides": [{"target": "leader", "type": "Wired", "value": 7},
                     {"target": "Leader/Body", "active": false}]},
      {"prefab": "Prefabs/Squad", "id": "s2"},
      {"prefab": "Prefabs/Missing", "id": "s3"},
      {"id": "watcher", "components": [{"type": "Wired", "external": "s1/Leader", "partner": {"ref": "s2"}}]}
    ]})",
                                           "Scenes/Map.json");
    // Fatal because the next lines read the first entry of the list.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Scenes/Map.json"));
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("field 'prefab'"));
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Prefabs/Missing"));

    GameObject* alpha = loaded.Find("s1");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->name(), "Alpha");
    EXPECT_EQ(alpha->transform().parent(), &loaded.Find("map")->transform());
    EXPECT_EQ(alpha->transform().localPosition(), Vector3(5, 0, 0));
    Wired* root = alpha->GetComponent<Wired>();
    EXPECT_EQ(alpha->GetComponents<Wired>().size(), 1u);  // overridden, not added
    // Only the named fields change: value becomes 42, while the partner set in the prefab stays
    // wired, as the check of its value at Awake shows.
    EXPECT_EQ(root->value, 42);
    EXPECT_EQ(root->external.get(), loaded.Find("map"));
    GameObject& leader = alpha->transform().Find("Leader")->gameObject();
    EXPECT_EQ(leader.GetComponent<Wired>()->value, 7);
    EXPECT_FALSE(alpha->transform().Find("Leader/Body")->gameObject().activeSelf());
    // Awake saw the overridden value of its partner.
    EXPECT_EQ(root->partnerValueAtAwake, 7);

    // The second instance has no changes, so it must show the prefab's own name and value 1.
    // Overrides written into the shared prefab would leak into it.
    GameObject* second = loaded.Find("s2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Squad");
    EXPECT_EQ(second->GetComponent<Wired>()->value, 1);

    Wired* watcher = loaded.Find("watcher")->GetComponent<Wired>();
    EXPECT_EQ(watcher->external.get(), &leader);
    // A reference to an instance's id, given in the object form, resolves to the component of the
    // field's type on the instance's root.
    EXPECT_EQ(watcher->partner.get(), second->GetComponent<Wired>());
}

TEST_F(PrefabTest, APrefabThatContainsItselfStopsWithOneError) {
    files.Write(
        "Prefabs/Loop.json",
        R"({"objects": [{"id": "loop", "name": "Loop"}, {"prefab": "Prefabs/Loop", "parent": "loop"}]})");
    // Loading succeeds because the nested prefab is followed when it is instantiated, not when the
    // file is read.
    auto loop = Resources::Load<Prefab>("Prefabs/Loop");
    ASSERT_NE(loop, nullptr);
    GameObject* go = Instantiate(*loop);
    // The objects built before the limit are kept, so the caller still gets a root. The failure is
    // logged once, not again by each level on the way out.
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Prefabs/Loop.json: object 'Loop', field 'prefab'"));
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("nested too deep"));
}

TEST_F(PrefabTest, LiveCloneCopiesFieldsAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    GameObject* hidden = GameObject::Create("Hidden", &b->transform());
    // Switched off before its component is added, so neither the original nor the copy has its
    // Awake called.
    hidden->SetActive(false);
    a->transform().SetPosition({1, 2, 3});
    b->transform().SetLocalPosition({0, 1, 0});
    a->SetLayer(9);
    a->SetTag("Squad");
    Wired* wa = a->AddComponent<Wired>();
    Wired* wb = b->AddComponent<Wired>();
    hidden->AddComponent<Wired>();
    a->AddComponent<Unregistered>();
    wa->value = 5;
    wa->partner = wb;
    wa->external = outside;
    // One reference to the cloned root, one to a child and one to an object outside: the first two
    // must be remapped, the third kept, in the same order.
    wa->parts = {&a->transform(), &b->transform(), &outside->transform()};
    wa->spawn = Resources::Load<Prefab>("Prefabs/Squad");
    wa->slots = {{&b->transform(), 0.5f}, {&outside->transform(), 2}};
    wb->partner = wa;
    // A disabled component on an active object still gets its Awake, unlike one on an inactive
    // object, which is why "B.Awake" is expected below.
    wb->SetEnabled(false);
    {
        // A persistent call to B, as scene data would make it.
        Scene& s = engine.scenes().CreateScene("Calls");
        auto loaded =
            assets::LoadSceneObjects(s, R"({"objects": [{"id": "t", "components": [{"type": "Wired"}]},
            {"id": "w", "components": [{"type": "Wired", "onPing": [{"target": "t", "component": "Wired", "method": "Ping"}]}]}]})",
                                     "calls.json");
        // The event is taken from a loaded component and then aimed at B. Both the target
        // component and its object are replaced, otherwise the call would still refer partly to
        // "t".
        wa->onPing = loaded.Find("w")->GetComponent<Wired>()->onPing;
        wa->onPing.persistentCalls()[0].target = wb;
        wa->onPing.persistentCalls()[0].object = b;
    }
    // Adding components to active objects and loading the scene above have already written Awake
    // lines, which would mix with those of the copy.
    events.clear();
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({100, 0, 0});

    GameObject* copy = Instantiate(*a, &parent->transform());
    ASSERT_NE(copy, nullptr);
    // The suffix goes on the root of the copy alone; the children keep their names, so "B" can
    // still be found by path.
    EXPECT_EQ(copy->name(), "A(Clone)");
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_EQ(copy->transform().localPosition(), Vector3(1, 2, 3));  // local placement kept
    EXPECT_EQ(copy->layer(), 9);
    EXPECT_EQ(copy->tag(), "Squad");
    Transform* copyB = copy->transform().Find("B");
    ASSERT_NE(copyB, nullptr);
    EXPECT_EQ(copyB->localPosition(), Vector3(0, 1, 0));
    EXPECT_FALSE(copy->transform().Find("B/Hidden")->gameObject().activeSelf());

    Wired* ca = copy->GetComponent<Wired>();
    Wired* cb = copyB->gameObject().GetComponent<Wired>();
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->value, 5);
    EXPECT_EQ(ca->partner.get(), cb);  // inside the copy: remapped
    EXPECT_EQ(cb->partner.get(), ca);
    EXPECT_EQ(ca->external.get(), outside);  // outside: kept
    ASSERT_EQ(ca->parts.size(), 3u);
    EXPECT_EQ(ca->parts[0].get(), &copy->transform());
    EXPECT_EQ(ca->parts[1].get(), copyB);
    EXPECT_EQ(ca->parts[2].get(), &outside->transform());
    // Assets are shared, not cloned: both components hold the same prefab.
    EXPECT_EQ(ca->spawn, wa->spawn);
    ASSERT_EQ(ca->slots.size(), 2u);
    EXPECT_EQ(ca->slots[0].where.get(), copyB);
    EXPECT_FLOAT_EQ(ca->slots[0].weight, 0.5f);
    EXPECT_EQ(ca->slots[1].where.get(), &outside->transform());
    EXPECT_FALSE(cb->enabled());
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_THAT(log.Texts(LogLevel::Warning)[0], HasSubstr("Unregistered"));

    // Proves the remapping inside the event: the call made through the copy must reach the copy's
    // B and leave the original's counter at 0.
    ca->onPing.Invoke();
    EXPECT_EQ(cb->pings, 1);
    EXPECT_EQ(wb->pings, 0);

    // Awake of the copy's active components ran after wiring; the hidden one waits.
    EXPECT_TRUE(ca->partnerAtAwake);
    EXPECT_THAT(events, ElementsAre("A(Clone).Awake", "B.Awake"));

    // Without a parent the copy keeps the world placement; a component copy returns its match.
    Wired* single = Instantiate(*wb);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->gameObject().name(), "B(Clone)");
    EXPECT_EQ(single->transform().position(), b->transform().position());
    EXPECT_EQ(single->partner.get(), wa);  // A is outside what was copied
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PrefabTest, DerivedTransformsAreBuiltAndCopied) {
    Scene& scene = engine.scenes().CreateScene("UI");
    auto loaded = assets::LoadSceneObjects(scene, R"({"objects": [
      {"id": "panel", "name": "Panel", "position": [1, 2, 0],
       "components": [{"type": "FancyTransform", "width": 3}, {"type": "Wired", "parts": ["panel", "label"]}]},
      {"id": "label", "name": "Label", "parent": "panel", "components": [{"type": "FancyTransform", "width": 4}]}
    ]})",
                                           "Scenes/UI.json");
    EXPECT_EQ(loaded.errors, 0);
    GameObject* panel = loaded.Find("panel");
    // An object has one transform, so the listed component has to take the place of the plain one.
    // The cast fails if the plain transform was kept.
    auto* fancy = dynamic_cast<FancyTransform*>(&panel->transform());
    ASSERT_NE(fancy, nullptr);
    EXPECT_FLOAT_EQ(fancy->width, 3);
    EXPECT_EQ(fancy->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(panel->transform().GetChild(0), &loaded.Find("label")->transform());
    // The reference must point at the derived transform. One resolved to a plain transform that
    // was replaced afterwards would not match.
    EXPECT_EQ(panel->GetComponent<Wired>()->parts[1].get(), &loaded.Find("label")->transform());

    GameObject* copy = Instantiate(*panel);
    auto* copyFancy = dynamic_cast<FancyTransform*>(&copy->transform());
    ASSERT_NE(copyFancy, nullptr);
    EXPECT_FLOAT_EQ(copyFancy->width, 3);
    auto* copyLabel = dynamic_cast<FancyTransform*>(copy->transform().GetChild(0));
    ASSERT_NE(copyLabel, nullptr);
    EXPECT_FLOAT_EQ(copyLabel->width, 4);
    auto& parts = copy->GetComponent<Wired>()->parts;
    ASSERT_EQ(parts.size(), 2u);
    // The remapped list holds the copy's own derived transforms, compared by address.
    EXPECT_EQ(parts[0].get(), copyFancy);
    EXPECT_EQ(parts[1].get(), copyLabel);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Sets up a project of two scenes. The build list must be on disk before Install, which fails
// without it.
class SceneLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events = &events;
        files.Write("BuildSettings.json", R"({"scenes": [{"name": "First", "path": "Scenes/First"},
                                                         {"name": "Second", "path": "Scenes/Second"}]})");
        files.Write("Scenes/First.json",
                    R"({"objects": [{"name": "Keeper", "components": [{"type": "Wired"}]},
                                                        {"name": "Temp", "components": [{"type": "Wired"}]}]})");
        files.Write("Scenes/Second.json", R"({"objects": [
            {"id": "a", "name": "SecondA", "components": [{"type": "Wired", "partner": "b"}]},
            {"id": "b", "name": "SecondB", "components": [{"type": "Wired", "value": 2}]}]})");
        ASSERT_TRUE(assets::Install(engine, files.root().string()));
    }
    void TearDown() override { g_events = nullptr; }
    test::TempAssets files;
    Engine engine;
    LogCapture log;
    std::vector<std::string> events;
};

TEST_F(SceneLoadingTest, LoadsByBuildIndexOverFramesKeepingDontDestroyOnLoad) {
    auto& sm = engine.scenes();
    ASSERT_EQ(sm.sceneCountInBuildSettings(), 2);
    EXPECT_EQ(sm.buildList()[1].path, "Scenes/Second");
    // Writes to the same list as Awake, so the order between the callback and the objects' waking
    // can be checked in one place.
    sm.sceneLoaded.Add([&](Scene& s) { events.push_back("loaded:" + s.name()); });

    ASSERT_TRUE(sm.LoadScene(0));
    EXPECT_THAT(events, ElementsAre("Keeper.Awake", "Temp.Awake", "loaded:First"));
    GameObject* keeper = engine.Find("Keeper");
    // Held as a Ref because this object is destroyed by the next load: a Ref then tests false,
    // where a raw pointer would dangle. The keeper survives, so a plain pointer is enough for it.
    Ref<GameObject> temp = engine.Find("Temp");
    ASSERT_TRUE(keeper && temp);
    engine.DontDestroyOnLoad(keeper);

    events.clear();
    auto op = sm.LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    int frames = 0;
    // The limit turns a load that never completes into a failed check instead of a test that
    // hangs.
    while (!op->isDone() && frames < 10) {
        engine.Step();
        ++frames;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(frames, 1);
    EXPECT_EQ(sm.GetActiveScene()->name(), "Second");
    EXPECT_EQ(sm.GetActiveScene()->buildIndex(), 1);
    EXPECT_FALSE(temp);  // the first scene's objects are gone
    EXPECT_TRUE(keeper->alive());
    EXPECT_EQ(engine.Find("Keeper"), keeper);
    // sceneLoaded comes after the new objects woke up, wired.
    EXPECT_THAT(events, ElementsAre("SecondA.Awake", "SecondB.Awake", "loaded:Second"));
    // SecondA names a partner that comes later in the file, and still had it at Awake.
    EXPECT_TRUE(engine.Find("SecondA")->GetComponent<Wired>()->partnerAtAwake);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The list has two entries, so index 2 is one past the end: the call returns null and logs the
    // first error of this test.
    EXPECT_EQ(sm.LoadSceneAsync(2), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SceneLoadingTest, MissingSceneFileIsAnErrorAndAnEmptyScene) {
    files.Write("BuildSettings.json", R"({"scenes": [{"name": "Gone", "path": "Scenes/Gone"}]})");
    // Installing again replaces the build list read in SetUp, so "Gone" can be found by name
    // though its file does not exist.
    ASSERT_TRUE(assets::Install(engine, files.root().string()));
    // Loading still reports success: the scene is made and becomes active but stays empty, and the
    // error carries the path that was not found.
    ASSERT_TRUE(engine.scenes().LoadScene("Gone"));
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Gone");
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Scenes/Gone"));
}

TEST(InstallTest, MissingFolderOrBuildListFails) {
    Engine engine;
    LogCapture log;
    EXPECT_FALSE(assets::Install(engine, "/nonexistent/vorsk-assets"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("/nonexistent/vorsk-assets"));
    test::TempAssets empty;
    // Cleared so that the second case, a folder that exists but has no build list, is counted on
    // its own.
    log.Clear();
    EXPECT_FALSE(assets::Install(engine, empty.root().string()));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("BuildSettings.json"));
}

TEST(ProjectAssetsTest, BuildListHasTheApplicationAndGameScenes) {
    const std::string dir = test::AssetsDir();
    // Checked first, so a wrong or unset folder is reported as such and not as a failed install.
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << "no assets folder at '" << dir << "' (VORSK_ASSETS)";
    Engine engine;
    LogCapture log;
    ASSERT_TRUE(assets::Install(engine, dir));
    auto& list = engine.scenes().buildList();
    // Index 0 boots the application, index 1 is the game; further scenes may follow.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Application");
    EXPECT_EQ(list[1].name, "Game");
    // Their components come from modules this test does not link, so only the files are checked.
    for (const auto& info : list) {
        // Reads the file as plain JSON and builds no objects, so unregistered component types
        // cause no errors.
        auto doc = Resources::LoadJson(info.path);
        ASSERT_TRUE(doc.has_value()) << info.path;
        // Asks for the key before using it, so a file without "objects" fails the check with its
        // path and the loop goes on to the next scene.
        EXPECT_TRUE(doc->contains("objects") && (*doc)["objects"].is_array()) << info.path;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
