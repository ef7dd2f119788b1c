/*
 * Checks the components that fit panels, cameras, pictures and popup windows to the screen, its
 * safe area or its orientation, along with an alpha fade and a size notifier. Tests use a fixture
 * that owns an engine: they set the fake screen, build objects in code, and read the resulting
 * anchors, scales or sizes. Some effects must show right after the call that causes them and
 * others only after the engine steps, so where a Step stands, or is absent, is part of what is
 * tested. Screen, device model and safe area settings are static and shared between tests, which
 * is why the fixture puts them back after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "rendering/screen/OrientationLayout.h"
#include "rendering/screen/SafeArea.h"
#include "rendering/screen/ScaleRelativeToCamera.h"
#include "rendering/screen/UiFitters.h"

using namespace engine;
using namespace rendering;

namespace {

class ScreenTest : public ::testing::Test {
  protected:
    // These settings belong to classes, not to the engine, so a fresh engine would not clear them.
    // A simulated device or a phone model left behind would change the safe area that the next
    // test sees.
    void TearDown() override {
        Screen::Reset();
        SystemInfo::SetDeviceModel("Desktop");
        SafeArea::DebugLog = false;
        SafeArea::Sim = SimDevice::None;
    }
    // A full-screen panel under a root canvas, with its SafeArea.
    SafeArea* MakePanel() {
        GameObject* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        RectTransform* panel = RectTransform::CreateUIObject("Panel", &canvasGo->transform());
        // The area is applied as soon as the component is added, so a test has to set the screen
        // size, safe area and debug flag before it calls this.
        return panel->gameObject().AddComponent<SafeArea>();
    }
    // Each test gets its own engine. As a fixture member it is destroyed after the test body's
    // locals, so handlers that capture locals must not fire during its shutdown.
    Engine engine;
};

// The tolerance of 0.01 is needed because the expected areas are written as rounded decimals, such
// as 2148.28.
void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.width, expected.width, 0.01f);
    EXPECT_NEAR(actual.height, expected.height, 0.01f);
}

TEST_F(ScreenTest, KnownDevicesGetTheirCorrectedSafeArea) {
    struct Case {
        const char* model;
        int w, h;
        Rect expected;
    };
    // The corrected areas scale with the screen. For the listed model the long side keeps 2148.28
    // / 2280, about 0.942, and in landscape the same fraction moves from the height to the width.
    const Case cases[] = {
        // Whatever the device reports, the listed model in portrait takes the Pixel 3 XL area.
        {"samsung SM-G973F", 1080, 2280, {0, 0, 1080, 2148.28f}},
        {"samsung SM-G973F", 2280, 1080, {0, 0, 2148.28f, 1080}},
        // Not in the exact list, but "s10" in lower case: the iPhone X pair.
        {"Galaxy S10e", 1000, 2000, {0, 83.7438f, 1000, 1807.8818f}},
        // The exact list is case-sensitive and nothing else matches: the reported area stays.
        {"SAMSUNG SM-G973F", 1080, 2280, {0, 50, 1080, 2180}},
    };
    for (const Case& c : cases) {
        Engine e;
        Screen::SetSize(c.w, c.h);
        // Reports an area inset by 50 at the bottom and the top, which differs from each corrected
        // result. For 1080 x 2280 it is {0, 50, 1080, 2180}, exactly what the last case expects to
        // come through untouched.
        Screen::SetSafeArea({0, 50, static_cast<float>(c.w), static_cast<float>(c.h - 100)});
        SystemInfo::SetDeviceModel(c.model);
        GameObject* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        auto* safe = RectTransform::CreateUIObject("Panel", &canvasGo->transform())
                         ->gameObject()
                         .AddComponent<SafeArea>();
        e.Step();
        ExpectRect(safe->LastSafeArea, c.expected);
        // Anchors are fractions of the screen, so the top anchor is the area's upper edge over the
        // height: (83.7438 + 1807.8818) / 2000 is about 0.9458 for the S10e case.
        EXPECT_NEAR(safe->Panel->anchorMax().y, (c.expected.y + c.expected.height) / c.h, 1e-5f) << c.model;
        // Code that must agree with the panels (the camera's start view) sees the same area.
        ExpectRect(SafeArea::Current(), c.expected);
    }
}

TEST_F(ScreenTest, AppliesOnlyWhenTheAreaChangesAndConformsPerAxis) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea({20, 100, 960, 1800});
    int applied = 0;
    Rect last;
    // Registered before the panel exists, so that the application made on creation is counted too.
    int id = SafeArea::UpdateSafe.Add([&](Rect r) {
        ++applied;
        last = r;
    });
    SafeArea* safe = MakePanel();
    EXPECT_EQ(applied, 1);  // when created
    // The anchors are the area's edges divided by the screen size: 20 / 1000 and 100 / 2000 for
    // the minimum, (20 + 960) / 1000 and (100 + 1800) / 2000 for the maximum.
    EXPECT_NEAR(safe->Panel->anchorMin().x, 0.02f, 1e-6f);
    EXPECT_NEAR(safe->Panel->anchorMin().y, 0.05f, 1e-6f);
    EXPECT_NEAR(safe->Panel->anchorMax().x, 0.98f, 1e-6f);
    EXPECT_NEAR(safe->Panel->anchorMax().y, 0.95f, 1e-6f);
    engine.RunFrames(3);
    EXPECT_EQ(applied, 1);  // unchanged: nothing re-applied

    // A rotation changes the area once.
    Screen::SetSize(2000, 1000);
    Screen::SetSafeArea({100, 0, 1800, 1000});
    // With X not conformed, the area's x becomes 0 and its width the full 2000. It is switched off
    // before the next frame, so the single new application already uses it.
    safe->ConformX = false;
    engine.RunFrames(3);
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(safe->LastSafeArea, (Rect{100, 0, 1800, 1000}));  // as received
    EXPECT_EQ(last, (Rect{0, 0, 2000, 1000}));                  // after conforming
    EXPECT_EQ(safe->Panel->anchorMin().x, 0.0f);
    EXPECT_EQ(safe->Panel->anchorMax().x, 1.0f);
    // The event is static and the handler captures two locals by reference, so it must be gone
    // before they go out of scope.
    SafeArea::UpdateSafe.Remove(id);
}

TEST_F(ScreenTest, DebugLogLineAndMissingRectangle) {
    LogCapture log;
    SafeArea::DebugLog = true;
    // No safe area is set here, and the logged line shows that the area is then the whole 800 x
    // 600 screen.
    Screen::SetSize(800, 600);
    SafeArea* safe = MakePanel();
    EXPECT_TRUE(
        log.Contains("New safe area applied to Panel: x=0, y=0, w=800, h=600 on full extents w=800, h=600"));
    (void)safe;

    // This object has no RectTransform, so there is nothing to anchor: an error naming it is
    // logged and the object is gone after a step. It is looked up by name because the pointer may
    // no longer be valid.
    GameObject* plain = GameObject::Create("NoRect");
    plain->AddComponent<SafeArea>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoRect"));
    engine.Step();
    EXPECT_EQ(engine.Find("NoRect"), nullptr);
}

TEST_F(ScreenTest, SimulatorCyclesDevicesInTheEditorAndLeavesDevices) {
    Input::Install(engine);
    engine.application().SetIsEditor(true);
    LogCapture log;
    auto* sim = GameObject::Create("sim")->AddComponent<SafeAreaSimulator>();
    for (SimDevice expected : {SimDevice::iPhoneX, SimDevice::iPhoneXsMax, SimDevice::Pixel3XL_LSL,
                               SimDevice::Pixel3XL_LSR, SimDevice::None}) {
        // Each turn presses and releases the key with a step after each, so the next turn is a new
        // press rather than a held key.
        Input::QueueKey("a", true);
        engine.Step();
        Input::QueueKey("a", false);
        engine.Step();
        EXPECT_EQ(SafeArea::Sim, expected);
    }
    // Five presses visit four devices and then None, which brings the index back to its start.
    EXPECT_EQ(sim->SimIdx, 0);
    EXPECT_TRUE(log.Contains("Switched to sim device iPhoneX with debug key 'a'"));

    engine.application().SetIsEditor(false);
    // Outside the editor the simulator removes only itself: the object is still there to be asked
    // for the component.
    GameObject* onDevice = GameObject::Create("deviceSim");
    onDevice->AddComponent<SafeAreaSimulator>();
    engine.Step();
    EXPECT_EQ(onDevice->GetComponent<SafeAreaSimulator>(), nullptr);
    Input::Reset();
}

TEST_F(ScreenTest, CameraAspectRatioFitterFitsOrFillsTheReference) {
    Screen::SetSize(1800, 900);  // 2:1
    struct Case {
        AspectMode mode;
        float visibleHeight;
    };
    // The reference is 16 x 9 and the view is 2:1. Fitting shows all of it, so the height is 9 and
    // the width 18. Enveloping keeps the view inside it, so the width is 16 and the height 8. None
    // expects the same 9 as fitting.
    for (Case c :
         {Case{AspectMode::FitInParent, 9}, Case{AspectMode::EnvelopeParent, 8}, Case{AspectMode::None, 9}}) {
        GameObject* go = GameObject::Create("cam");
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(true);
        auto* fitter = go->AddComponent<CameraAspectRatioFitter>();
        fitter->SetReferenceSize({16, 9});
        fitter->SetAspectMode(c.mode);
        fitter->SetDirty();
        // The orthographic size is half the visible height. No step runs before this check, so the
        // fitter has to act within the calls above.
        EXPECT_NEAR(cam->orthographicSize * 2, c.visibleHeight, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(ScreenTest, ScaleAspectRatioFitterScalesIntoItsParent) {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    RectTransform* parent = RectTransform::CreateUIObject("Parent", &canvasGo->transform());
    parent->SetSizeDelta({400, 100});
    struct Case {
        AspectMode mode;
        Vector3 scale;
    };
    // Parent over reference is 400 / 100 = 4 across and 100 / 50 = 2 up: fitting takes the
    // smaller, enveloping the larger. The other two modes keep one side and scale the other to the
    // parent's 4:1 shape: 100 wide gives 25 high, a factor of 0.5, and 50 high gives 200 wide, a
    // factor of 2.
    const Case cases[] = {{AspectMode::FitInParent, {2, 2, 2}},
                          {AspectMode::EnvelopeParent, {4, 4, 4}},
                          {AspectMode::WidthControlsHeight, {1, 0.5f, 1}},
                          {AspectMode::HeightControlsWidth, {2, 1, 1}}};
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::CreateUIObject("Fitted", parent);
        auto* fitter = rt->gameObject().AddComponent<ScaleAspectRatioFitter>();
        fitter->SetReferenceSize({100, 50});
        fitter->SetAspectMode(c.mode);
        EXPECT_EQ(rt->localScale(), c.scale) << static_cast<int>(c.mode);
        // The rect stays at the reference size, since only the scale does the fitting.
        EXPECT_EQ(rt->rect().width, 100.0f);
        EXPECT_EQ(rt->rect().height, 50.0f);
    }
    // A parent that grows refits on the next frame.
    RectTransform* rt = RectTransform::CreateUIObject("Follow", parent);
    auto* fitter = rt->gameObject().AddComponent<ScaleAspectRatioFitter>();
    fitter->SetReferenceSize({100, 50});
    fitter->SetAspectMode(AspectMode::FitInParent);
    // Both ratios are now 4, where fitting gave 2 before. The fitter itself is not called, so it
    // has to notice the parent's new size during the step.
    parent->SetSizeDelta({400, 200});
    engine.Step();
    EXPECT_EQ(rt->localScale(), (Vector3{4, 4, 4}));
}

TEST_F(ScreenTest, SpriteInFrontOfTheCameraFitsOrCovers) {
    Screen::SetSize(1280, 720);
    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->orthographicSize = 5;  // view 17.78 × 10
    camGo->transform().SetPosition({1, 2, -10});
    GameObject* pic = GameObject::Create("background");
    auto* sr = pic->AddComponent<SpriteRenderer>();
    sr->sprite = std::make_shared<Sprite>();
    sr->sprite->rect = {0, 0, 200, 100};  // 2 × 1 units
    auto* scale = pic->AddComponent<ScaleRelativeToCamera>();
    // The camera and offset are plain fields, so they are filled in before SetAspectMode, which
    // places and scales the picture at once.
    scale->cam = cam;
    scale->offset = {0, 0, 5};
    scale->SetAspectMode(AspectMode::FitInParent);
    // The view is 17.78 wide and the sprite 2, giving 8.89, less than the 10 / 1 that the height
    // would allow.
    EXPECT_NEAR(pic->transform().localScale().x, 1280.0f / 720.0f * 10 / 2, 1e-4f);  // the width limits
    EXPECT_NEAR(pic->transform().position().z, -5, 1e-5f);
    EXPECT_NEAR(pic->transform().position().x, 1, 1e-5f);
    scale->SetAspectMode(AspectMode::EnvelopeParent);
    EXPECT_NEAR(pic->transform().localScale().x, 10, 1e-4f);  // the height covers
    // A pivot off centre shifts the picture by the same fraction of the view.
    sr->sprite->pivot = {0, 0.5f};
    // Writing to the sprite's pivot does not go through the component, so it is told to recompute.
    // The pivot at the left edge lands at 1 - 8.89 = -7.89, the left edge of the view.
    scale->SetDirty();
    EXPECT_NEAR(pic->transform().position().x, 1 - 0.5f * 1280.0f / 720.0f * 10, 1e-3f);

    // A height of 2 at distance 1 is a half height of 1, and twice the arctangent of 1 is 90
    // degrees.
    EXPECT_NEAR(ScaleRelativeToCameraBase::FOVForHeightAndDistance(2, 1), 90, 1e-3f);
}

TEST_F(ScreenTest, QuadInFrontOfThePerspectiveCameraTakesItsTextureAspect) {
    Screen::SetSize(1280, 720);
    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 90;  // at distance 4 the view is 8 high
    GameObject* quad = GameObject::Create("quad");
    quad->AddComponent<MeshFilter>()->SetMesh(meshes::Quad());
    auto* r = quad->AddComponent<MeshRenderer>();
    auto mat = std::make_shared<Material>(std::make_shared<Shader>("S"));
    mat->SetMainTexture(std::make_shared<Texture2D>(200, 100));  // 2:1
    r->SetSharedMaterial(mat);
    auto* scale = quad->AddComponent<ScaleQuadRelativeToCamera>();
    scale->cam = cam;
    scale->offset = {0, 0, 4};
    const float h = 8, w = 8 * 1280.0f / 720.0f;
    EXPECT_NEAR(scale->GetParentSize().y, h, 1e-4f);
    scale->SetAspectMode(AspectMode::FitInParent);
    Vector3 s = quad->transform().localScale();
    // The scale is compared directly with world sizes, which relies on the quad mesh being one
    // unit wide and high. Fitting gives about 14.22 x 7.11 and enveloping 16 x 8.
    EXPECT_NEAR(s.x, w, 1e-3f);  // the width limits a 2:1 picture on a 16:9 view
    EXPECT_NEAR(s.y, w / 2, 1e-3f);
    EXPECT_EQ(s.z, 0.0f);
    scale->SetAspectMode(AspectMode::EnvelopeParent);
    s = quad->transform().localScale();
    EXPECT_NEAR(s.x, 2 * h, 1e-3f);  // the height covers
    EXPECT_NEAR(s.y, h, 1e-3f);
    EXPECT_NEAR(quad->transform().position().z, 4, 1e-5f);
}

TEST_F(ScreenTest, CanvasGroupCrossFadeRunsOnFramesOrAtOnceWhenInactive) {
    GameObject* go = GameObject::Create("group");
    auto* group = go->AddComponent<CanvasGroup>();
    group->alpha = 0;
    CanvasGroupExt::CrossFadeAlpha(group, 1, 1, false);
    ASSERT_NE(go->GetComponent<CoroutineContainer>(), nullptr);
    engine.RunFor(0.5);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    // A new fade replaces the running one.
    CanvasGroupExt::CrossFadeAlpha(group, 0, 0.25f, true);
    // Read before any frame runs, to show that the new fade starts from the current alpha instead
    // of jumping.
    float from = group->alpha;
    // Long enough for the first fade to have reached 1 as well, so ending at 0 proves that it was
    // stopped.
    engine.RunFor(1.0);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_GT(from, 0.4f);

    go->SetActive(false);
    // The duration of 5 is ignored on an inactive object: the target value is there without a
    // step.
    CanvasGroupExt::CrossFadeAlpha(group, 0.7f, 5, false);
    EXPECT_EQ(group->alpha, 0.7f);
}

TEST_F(ScreenTest, PanelrectNotifierReportsSizeAndActivation) {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    RectTransform* rt = RectTransform::CreateUIObject("Panel", &canvasGo->transform());
    rt->SetSizeDelta({100, 40});
    auto* n = rt->gameObject().AddComponent<PanelrectNotifier>();
    std::vector<std::string> calls;
    n->OnRectWidthChange.Add([&](float w) { calls.push_back("w" + std::to_string(static_cast<int>(w))); });
    n->OnRectHeightChange.Add([&](float h) { calls.push_back("h" + std::to_string(static_cast<int>(h))); });
    int offId = n->OnDisableCall.Add([&] { calls.push_back("off"); });
    n->OnEnableCall.Add([&] { calls.push_back("on"); });
    engine.Step();
    // Neither the initial size nor the first activation is reported, only later changes.
    EXPECT_TRUE(calls.empty());
    rt->SetSizeDelta({120, 60});
    engine.Step();
    // Size changes are reported during the step, width before height, while activation is reported
    // inside SetActive, so no step follows here.
    rt->gameObject().SetActive(false);
    rt->gameObject().SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"w120", "h60", "off", "on"}));
    n->OnDisableCall.Remove(offId);  // the engine outlives `calls`
}

}  // namespace

namespace {

// A popup container in a notched phone's safe area: windows shrink into it, whatever their show
// tween does to their own scale, and are never blown up.
TEST_F(ScreenTest, ShrinkToFitParentKeepsWindowsWholeInsideTheSafeArea) {
    Screen::SetSize(720, 1280);
    Screen::SetSafeArea({0, 100, 720, 1080});
    SafeArea* area = MakePanel();
    // With no size added to its anchors the panel is exactly the safe area, 720 x 1080, and the
    // fit object below fills it in the same way.
    area->Panel->SetSizeDelta({0, 0});
    engine.Step();
    RectTransform* fit = RectTransform::CreateUIObject("PopupFit", &area->transform());
    fit->SetAnchors({0, 0}, {1, 1});
    fit->SetSizeDelta({0, 0});
    auto* shrink = fit->gameObject().AddComponent<ShrinkToFitParent>();
    // Leaves half extents of 350 x 530 around the centre. Working in halves lets something that
    // sticks out on one side only, like the ribbon, count in full.
    shrink->margin = 10;
    auto window = [&](Vector2 size) {
        RectTransform* w = RectTransform::CreateUIObject("Window", fit);
        w->SetSizeDelta(size);
        w->gameObject().AddComponent<Image>();
        return w;
    };
    RectTransform* popup = window({1000, 700});
    // A title ribbon that sticks out 40 above the window.
    RectTransform* ribbon = RectTransform::CreateUIObject("Ribbon", popup);
    // Anchored to the middle of the window's top edge, so half of its 80 height lies above that
    // edge.
    ribbon->SetAnchors({0.5f, 1}, {0.5f, 1});
    ribbon->SetSizeDelta({300, 80});
    ribbon->gameObject().AddComponent<Image>();

    struct Case {
        const char* what;
        Vector3 windowScale;
        float expected;
    };
    // The width limits: (720 / 2 - 10) / 500.
    const Case cases[] = {
        {"shown", {1, 1, 1}, 0.7f}, {"opening", {0, 0, 0}, 0.7f}, {"overshooting", {1.1f, 1.1f, 1}, 0.7f}};
    // The window's own scale must not enter the measurement. Counting the 1.1 would give 350 /
    // 550, about 0.64, and a scale of 0 would leave no size to divide by.
    for (const Case& c : cases) {
        popup->SetLocalScale(c.windowScale);
        engine.Step();
        EXPECT_NEAR(fit->localScale().x, c.expected, 1e-4f) << c.what;
    }
    popup->SetLocalScale({1, 1, 1});
    engine.Step();
    Vector3 corners[4];
    popup->GetWorldCorners(corners);
    const Rect safe = Screen::safeArea();
    // At 0.7 the 1000 wide window takes 700 of the 720, which leaves the margin of 10 on either
    // side.
    EXPECT_GE(corners[0].x, safe.x);
    EXPECT_LE(corners[2].x, safe.x + safe.width);

    // A tall window: the height, ribbon included, limits: (1080 / 2 - 10) / (900 + 40).
    popup->SetSizeDelta({400, 1800});
    engine.Step();
    EXPECT_NEAR(fit->localScale().x, 530.0f / 940.0f, 1e-4f);
    // A small one keeps its size; with none open nothing changes.
    popup->SetSizeDelta({300, 200});
    engine.Step();
    EXPECT_FLOAT_EQ(fit->localScale().x, 1);
    popup->gameObject().SetActive(false);
    engine.Step();
    EXPECT_FLOAT_EQ(fit->localScale().x, 1);
}

// A window placed as a bottom sheet upright and as a centred panel sideways; turning the screen
// while it is open places it again.
TEST_F(ScreenTest, OrientationLayoutPlacesByTheScreensShapeAndFollowsATurn) {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    RectTransform* window = RectTransform::CreateUIObject("Window", &canvasGo->transform());
    // Deactivated before the component is added, so that both placements are filled in by the time
    // it is first enabled.
    window->gameObject().SetActive(false);
    auto* layout = window->gameObject().AddComponent<OrientationLayout>();
    // Stretched along the bottom edge, 16 narrower than its parent and raised by 8. The landscape
    // placement has a fixed 1240 x 800 size and sits 24 below the centre.
    layout->portrait = {{0, 0}, {1, 0}, {0.5f, 0}, {-16, 800}, {0, 8}};
    layout->landscape = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1240, 800}, {0, -24}};
    struct Case {
        Vector2 screen;
        bool sheet;
    };
    // The square screen counts as landscape: the sheet needs a height greater than the width.
    const Case cases[] = {
        {{720, 1280}, true}, {{1280, 720}, false}, {{800, 800}, false}, {{1170, 2532}, true}};
    auto expectPlaced = [&](const Case& c) {
        const RectPlacement& want = c.sheet ? layout->portrait : layout->landscape;
        EXPECT_EQ(window->anchorMin(), want.anchorMin) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(window->anchorMax(), want.anchorMax) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(window->pivot(), want.pivot) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(window->sizeDelta(), want.sizeDelta) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(window->anchoredPosition(), want.anchoredPosition) << c.screen.x << "x" << c.screen.y;
    };
    for (const Case& c : cases) {
        // Opened on this screen: placed before its first frame.
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        window->gameObject().SetActive(true);
        expectPlaced(c);
        window->gameObject().SetActive(false);
    }
    // The last screen set was upright, so here the second and fourth cases change the shape, while
    // the first and third must keep the placement already in use.
    window->gameObject().SetActive(true);
    for (const Case& c : cases) {
        // Turned while open: placed again on the next frame.
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        engine.Step();
        expectPlaced(c);
    }
}

}  // namespace
