/*
 * Builds the engine, camera, injection context and HUD surface anew for each test and offers
 * helpers to place elements and read their pixels. The order in SetUp matters: the camera manager
 * is stored in a static before the context is created, because the context's bindings read it, and
 * one engine step must pass before the element cache exists to take the test template. The test
 * element counts its start and lifetime calls so that reuse from the pool can be seen.
 */
#pragma once
// A HUD like the game's: a screen-space surface carrying the HUD system in a context that binds
// its service, the camera manager and the signals, over an orthographic camera looking straight
// down, so a world point (x, _, z) shows at screen (640 + 36 x, 360 + 36 z) at size 10.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "frame/camera/NullCameraManager.h"
#include "ioc/Context.h"
#include "ioc/ContextView.h"
#include "tests/support/TestAssets.h"
#include "tween/Tween.h"
#include "ui/hud/HudSystem.h"

using namespace vorsk;

class TestHudOptions : public HudBaseOptions {
  public:
    int value = 0;
};
// A sibling of TestHudOptions with no relation to it, used to show that an element refuses options
// of the wrong class.
class OtherHudOptions : public HudBaseOptions {};

class TestHud : public HudElement<TestHudOptions> {
  public:
    // The counters are never reset, so they add up over each use of a pooled element.
    int started = 0;
    int lifetimes = 0;
    void StartHud() override { ++started; }
    engine::Routine Lifetime() override {
        ++lifetimes;
        co_await engine::NextFrame();
    }
};
// Takes the same options as TestHud but gets no template, which leads setup down its failure path.
class NoTemplateHud : public HudElement<TestHudOptions> {};

class HudTestContext : public ioc::Context {
  public:
    using ioc::Context::Context;
    // Static because the context is made by type through Create, which leaves no place to pass an
    // instance. SetUp must fill it before creating the context and TearDown clears it.
    static inline std::shared_ptr<ICameraManager> cameraManager;

  protected:
    void mapBindings() override {
        injectionBinder().Bind<HudService>().To<HudService>().ToSingleton();
        injectionBinder().Bind<ICameraManager>().ToValue(cameraManager);
        injectionBinder().Bind<SetupHudElementSignal>().To<SetupHudElementSignal>().ToSingleton();
        injectionBinder()
            .Bind<SetupHudDinamicElementSignal>()
            .To<SetupHudDinamicElementSignal>()
            .ToSingleton();
        injectionBinder().Bind<RemoveHudElementSignal>().To<RemoveHudElementSignal>().ToSingleton();
    }
};

class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::SetRoot(test::AssetsDir());
        engine::Screen::SetSize(1280, 720);
        engine::Input::Install(engine);
        tween::Install(engine);
        ioc::Context::ResetFirstContext();

        camGo = engine::GameObject::Create("Camera");
        camGo->transform().SetPosition({0, 50, 0});
        camGo->transform().SetEulerAngles({90, 0, 0});
        camera = camGo->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        // This is half the visible height, so 720 pixels cover 20 units, which gives the 36 pixels
        // per unit used throughout the tests.
        camera->orthographicSize = 10;
        HudTestContext::cameraManager = std::make_shared<NullCameraManager>(camera);

        root = engine::GameObject::Create("GameRoot")->AddComponent<ioc::ContextView>();
        context = ioc::Context::Create<HudTestContext>(*root);
        engine::GameObject* surface = engine::GameObject::Create("Hud", &root->transform());
        surface->AddComponent<engine::Canvas>();
        hud = surface->AddComponent<HudSystem>();
        hud->camera = camera;
        engine.Step();  // the HUD system starts
        ASSERT_NE(hud->ElementsCache(), nullptr);
        ASSERT_TRUE(hud->ElementsCache()->AddTemplate(TestTemplate()));
    }
    void TearDown() override {
        engine::Screen::ClearSafeArea();  // the screen outlives the engine
        // Statics outlast the fixture, so a manager left here would still point to this test's
        // destroyed camera.
        HudTestContext::cameraManager.reset();
        ioc::Context::ResetFirstContext();
    }

    // The root is 100 by 100, so its corners lie 50 pixels from its centre, which the visibility
    // tests count on. hideElement names the child by its id, "part", and not by its object name.
    static std::shared_ptr<engine::Prefab> TestTemplate() {
        nlohmann::json data = {{"objects",
                                {{{"id", "root"},
                                  {"name", "TestHud"},
                                  {"scale", {1, 1, 1}},
                                  {"components",
                                   {{{"type", "RectTransform"}, {"sizeDelta", {100, 100}}},
                                    {{"type", "TestHud"}, {"hideElement", "part"}}}}},
                                 {{"id", "part"},
                                  {"name", "Part"},
                                  {"parent", "root"},
                                  {"components", {{{"type", "RectTransform"}}}}}}}};
        return std::make_shared<engine::Prefab>("Huds/TestHud", "Huds/TestHud.json", data);
    }

    // Missing options are replaced by a TestHudOptions, so the element accepts them. A test that
    // wants a request without options has to call SetupHud itself.
    TestHud* SetupAt(engine::Vector3 world, std::shared_ptr<HudBaseOptions> options = nullptr) {
        int32_t id = hud->SetupHud(
            HudSetupRequest::For<TestHud>(world, options ? options : std::make_shared<TestHudOptions>()));
        return dynamic_cast<TestHud*>(hud->Find(std::to_string(id)));
    }
    static engine::Vector3 Screen(const BaseHudElement* e) { return e->transform().position(); }

    // Created afresh with the fixture for each test. The raw pointers below refer to objects
    // living in this engine and are not deleted here.
    engine::Engine engine;
    engine::GameObject* camGo = nullptr;
    engine::Camera* camera = nullptr;
    ioc::ContextView* root = nullptr;
    HudTestContext* context = nullptr;
    HudSystem* hud = nullptr;
};
