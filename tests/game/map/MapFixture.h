/*
 * Builds the scene that the map tests run in and gives them helpers to fill and advance it. SetUp
 * prepares the engine, the ground and the camera, stores fresh services in MapTestContext's static
 * members and only then creates the context, whose bindings read them. Tests add squads and areas
 * under the context's root, step the engine, and end jobs by raising a flag on a ManualPoint.
 * TearDown clears the static state so that nothing carries over to the next test.
 */
#pragma once
// A small map for area, squad, tile and drag tests: a walkable 40 x 40 m ground, an orthographic
// camera looking down (a world point (x, _, z) shows at (640 + 36 x, 360 + 36 z)), a HUD surface,
// and a game-like context binding the scene's signals and services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "frame/camera/NullCameraManager.h"
#include "game/contracts/HudSignals.h"
#include "game/contracts/ICurrencyHolder.h"
#include "game/contracts/IVisitorStats.h"
#include "game/economy/InteractionManager.h"
#include "game/economy/ProductionData.h"
#include "game/interaction/DragAndDrop.h"
#include "game/world/ActionArea.h"
#include "game/world/ActionPoint.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"
#include "ioc/Context.h"
#include "ioc/ContextView.h"
#include "tests/support/CountingVisitorStats.h"
#include "tests/support/TestAssets.h"
#include "tween/Tween.h"
#include "ui/hud/HudSystem.h"

using namespace vorsk;

namespace map_test {

// A point whose job lasts until the test finishes it.
class ManualPoint : public ActionPoint {
  public:
    // Works once: the job that sees it clears it again. Raised while no job runs, it stays up and
    // lets the next job end at its first check.
    bool finish = false;
    // Counts starts over the point's whole life and is never reset, so tests compare it with an
    // earlier reading.
    int started = 0;
    void ActionStart(CharacterContext* manager) override {
        ActionPoint::ActionStart(manager);
        ++started;
    }
    // Replaces the base class's job with a wait on the flag. The flag is cleared before the
    // completion is dispatched; otherwise a listener that starts the point again at once would
    // find it still raised, and the new job would end immediately.
    engine::Routine Processing() override {
        co_await engine::WaitUntil([this] { return finish; });
        finish = false;
        OnActionComplete.Dispatch(this);
    }
};

// Keeps the balance in memory only. Writing the public field directly changes the amount without
// telling subscribers; SetCoinsAmount also raises the event.
class Coins : public ICurrencyHolder {
  public:
    double coins = 0;
    engine::Event<std::string> update;
    double coinsAmount() const override { return coins; }
    void SetCoinsAmount(double value) override {
        // Negative amounts become zero, so setting -5 stores 0. The event is raised even when the
        // stored amount did not change.
        coins = value < 0 ? 0 : value;
        update.Invoke("Coins");
    }
    engine::Event<std::string>& Update() override { return update; }
    void OnUpdateModel(const std::string&) override {}
};

using Served = test::CountingVisitorStats;

// The services are static because the context is created by type and takes no test objects. They
// must be filled before Context::Create, and tests reach the same instances through them.
class MapTestContext : public ioc::Context {
  public:
    using ioc::Context::Context;
    static inline std::shared_ptr<ICameraManager> cameraManager;
    static inline std::shared_ptr<Coins> coins;
    static inline std::shared_ptr<Served> served;
    static inline std::shared_ptr<ProductionData> production;

  protected:
    void mapBindings() override {
        injectionBinder().Bind<HudService>().To<HudService>().ToSingleton();
        injectionBinder().Bind<ICameraManager>().ToValue(cameraManager);
        // The pointer is held by its concrete type so that tests can use its own members, and is
        // cast here to the interface it is bound under.
        injectionBinder().Bind<ICurrencyHolder>().ToValue(std::static_pointer_cast<ICurrencyHolder>(coins));
        injectionBinder().Bind<ProductionData>().ToValue(production);
        injectionBinder().Bind<IVisitorStats>().ToValue(std::static_pointer_cast<IVisitorStats>(served));
        injectionBinder().Bind<InteractionManager>().To<InteractionManager>().ToSingleton();
        // Signals are singletons so that the sender and the listeners share one object; a separate
        // instance per request would dispatch to nobody.
        injectionBinder().Bind<SetupHudElementSignal>().To<SetupHudElementSignal>().ToSingleton();
        injectionBinder()
            .Bind<SetupHudDinamicElementSignal>()
            .To<SetupHudDinamicElementSignal>()
            .ToSingleton();
        injectionBinder().Bind<RemoveHudElementSignal>().To<RemoveHudElementSignal>().ToSingleton();
        injectionBinder().Bind<AreasActivatorSignal>().To<AreasActivatorSignal>().ToSingleton();
        injectionBinder().Bind<DragAndDropSubscribeSignal>().To<DragAndDropSubscribeSignal>().ToSingleton();
    }
};

class MapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string dir = test::AssetsDir();
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(std::filesystem::is_directory(dir))
            << "no assets folder at '" << dir << "' (VORSK_ASSETS)";
        engine::Resources::SetRoot(dir);
        // A fixed seed makes the engine's random choices repeat from run to run.
        engine::Random::InitState(7);
        engine::Screen::SetSize(1280, 720);
        engine::Input::Install(engine);
        tween::Install(engine);
        // Drops the first context an earlier test may have registered, before this test creates
        // its own.
        ioc::Context::ResetFirstContext();

        ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::layers::Ground);
        ground->AddComponent<engine::PlaneCollider>()->SetSize({40, 40});
        // Built once, when the ground is the only object in the scene. Squads and areas added
        // later are therefore not part of the walkable mesh.
        ASSERT_TRUE(engine::NavMesh::Build());

        camGo = engine::GameObject::Create("Camera");
        camGo->transform().SetPosition({0, 50, 0});
        camGo->transform().SetEulerAngles({90, 0, 0});
        camera = camGo->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // Half the visible height in world units: 720 pixels over 20 units gives 36 pixels per
        // unit, so x = 4 shows at 640 + 144 = 784.
        camera->orthographicSize = 10;
        MapTestContext::cameraManager = std::make_shared<NullCameraManager>(camera);
        MapTestContext::coins = std::make_shared<Coins>();
        MapTestContext::served = std::make_shared<Served>();
        MapTestContext::production = std::make_shared<ProductionData>();

        // The root has to exist before the context, which is created on it. The HUD surface and
        // the objects made by Child are placed beneath it.
        root = engine::GameObject::Create("GameRoot")->AddComponent<ioc::ContextView>();
        context = ioc::Context::Create<MapTestContext>(*root);
        engine::GameObject* surface = engine::GameObject::Create("Hud", &root->transform());
        surface->AddComponent<engine::Canvas>();
        hud = surface->AddComponent<HudSystem>();
        hud->camera = camera;
        engine.Step();
    }
    // The static services would outlive the fixture, so they are released by hand. The engine is a
    // member and goes later, with the fixture itself.
    void TearDown() override {
        MapTestContext::cameraManager.reset();
        MapTestContext::coins.reset();
        MapTestContext::served.reset();
        MapTestContext::production.reset();
        ioc::Context::ResetFirstContext();
        engine::Resources::SetRoot({});
    }

    // The position is in world space and is set after parenting. The returned pointer does not
    // pass ownership to the caller.
    engine::GameObject* Child(const std::string& name, engine::Vector3 position) {
        engine::GameObject* go = engine::GameObject::Create(name, &root->transform());
        go->transform().SetPosition(position);
        return go;
    }

    // A squad of `count` workers (or soldiers) around `position`, with its drag translator.
    SquadManager* Squad(const std::string& name, InteractionType type, int count, engine::Vector3 position) {
        engine::GameObject* go = Child(name, position);
        auto* squad = go->AddComponent<SquadManager>();
        squad->interaction = type;
        // The squad and its translator refer to each other, so both links are set here. The mask
        // has one bit set, that of the ground layer.
        auto* translator = go->AddComponent<DragAndDropItemTranslator>();
        translator->context = squad;
        translator->dragLayerMask = 1 << engine::layers::Ground;
        squad->dragAndDrop = translator;
        auto prefab = engine::Resources::Load<engine::Prefab>(
            type == InteractionType::Fighting ? "Prefabs/Characters/Soldier" : "Prefabs/Characters/Worker");
        // A non-fatal check, since the fatal kind cannot be used in a function that returns a
        // value. Without the prefab the loop is skipped and the squad comes back empty.
        EXPECT_TRUE(prefab);
        for (int i = 0; i < count && prefab; ++i) {
            // Workers stand one metre apart along x: in a squad at x = -8 the second starts at -7.
            // The same offset goes to the translator, which keeps the formation while dragging.
            engine::Vector3 offset{static_cast<float>(i), 0, 0};
            engine::GameObject* c = engine::Instantiate(*prefab, &go->transform());
            c->SetName(name + "_" + std::to_string(i));
            c->transform().SetPosition(position + offset);
            c->AddComponent<DragAndDropHandler>();
            auto* ctx = c->GetComponent<CharacterContext>();
            squad->characters.push_back(ctx);
            translator->characters.push_back({engine::Ref<CharacterContext>(ctx), offset});
        }
        return squad;
    }

    // An area with `points` manual points in a row, its trigger a 4 x 4 m box on Ignore Raycast.
    template <class A>
    A* Area(const std::string& name, InteractionType type, engine::Vector3 position, int points) {
        engine::GameObject* go = Child(name, position);
        auto* area = go->AddComponent<A>();
        area->interaction = type;
        // The trigger is a child of the area, so it moves with it, and the two refer to each
        // other.
        engine::GameObject* t = engine::GameObject::Create(name + "Trigger", &go->transform());
        t->SetLayer(engine::layers::IgnoreRaycast);
        t->transform().SetLocalPosition({0, 0, 0});
        auto* box = t->AddComponent<engine::BoxCollider>();
        box->SetSize({4, 2, 4});
        box->SetIsTrigger(true);
        auto* trigger = t->AddComponent<AreaTrigger>();
        trigger->area = area;
        area->areaTrigger = trigger;
        for (int i = 0; i < points; ++i) {
            engine::GameObject* p =
                engine::GameObject::Create(name + "Point" + std::to_string(i), &go->transform());
            // For two points the x offsets are -1 and 0, for three -1.5, -0.5 and 0.5; all lie 1 m
            // further along z, within the 4 x 4 m trigger.
            p->transform().SetPosition(position +
                                       engine::Vector3(static_cast<float>(i) - points * 0.5f, 0, 1));
            area->actionPoints.push_back(engine::Ref<ActionPoint>(p->AddComponent<ManualPoint>()));
        }
        return area;
    }

    // The index is not checked, so it must be below the number of points. The result is null for a
    // point of another class.
    static ManualPoint* Point(ActionArea* area, size_t i) {
        return dynamic_cast<ManualPoint*>(area->ActionPoints()[i].get());
    }
    // Counts jobs that are really running. A point that is merely reserved for a worker still on
    // its way does not count.
    static int Started(ActionArea* area) {
        int n = 0;
        for (auto& p : area->ActionPoints())
            if (auto* m = dynamic_cast<ManualPoint*>(p.get()); m && m->Manager() && m->IsProcessing()) ++n;
        return n;
    }
    // Steps before it checks, so the condition is first tested after one step. The limit is engine
    // time, not wall-clock time; with 0 seconds it returns false without stepping.
    template <class F>
    bool StepUntil(F done, double seconds) {
        const double start = engine::Time::time();
        while (engine::Time::time() - start < seconds) {
            engine.Step();
            if (done()) return true;
        }
        return false;
    }

    // Declared before the other members, and a new one is made for each test, as GoogleTest
    // constructs a new fixture each time. The pointers below refer to objects living in its scene.
    engine::Engine engine;
    engine::GameObject* ground = nullptr;
    engine::GameObject* camGo = nullptr;
    engine::Camera* camera = nullptr;
    ioc::ContextView* root = nullptr;
    MapTestContext* context = nullptr;
    HudSystem* hud = nullptr;
};

}  // namespace map_test
