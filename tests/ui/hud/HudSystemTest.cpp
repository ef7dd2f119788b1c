/*
 * Drives the HUD system through setup, per-frame placement, hiding, removal and reuse, and checks
 * the elements in screen pixels. A request goes to SetupHud, which returns an id; the id as text
 * then finds, hides or removes the element. Camera or world changes made by a test show up after
 * the next engine step. Removed elements return to a pool, so pointers to them stay usable and
 * several tests look at an element after its removal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HudFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Snapshot.h"
#include "ui/hud/InteractionHud.h"

using namespace vorsk;

using engine::Vector2;
using engine::Vector3;

namespace {
// Registered during static initialisation under the same name the template's JSON gives as its
// component type. If the two differ, the template cannot create the element.
const auto regTestHud = engine::RegisterComponent<TestHud, BaseHudElement>("TestHud");
const auto regNoTemplateHud = engine::RegisterComponent<NoTemplateHud, BaseHudElement>("NoTemplateHud");
}  // namespace

TEST_F(HudTest, StartWiresTheServiceAndTheFolderTemplates) {
    auto service = context->injectionBinder().GetInstance<HudService>();
    EXPECT_EQ(service->HudSystem(), hud);
    EXPECT_TRUE(hud->HudService);
    EXPECT_TRUE(hud->SetupHudElementSignal);
    EXPECT_TRUE(hud->SetupHudDinamicElementSignal);
    // The packaged folder holds the interaction marker's template.
    EXPECT_TRUE(hud->ElementsCache()->HasTemplate(typeid(InteractionHud)));
}

TEST_F(HudTest, RemovedElementsArePooledAndComeBackWithTheirIdAndTheirPartShown) {
    TestHud* a = SetupAt({0, 0, 0});
    TestHud* b = SetupAt({1, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->Id(), 0);
    EXPECT_NE(a->Id(), b->Id());
    // The id is the component's own instance id. That is why an element taken from the pool comes
    // back with the id it had before.
    EXPECT_EQ(a->Id(), a->GetInstanceID());
    EXPECT_EQ(a->started, 1);
    EXPECT_EQ(a->lifetimes, 1);
    EXPECT_EQ(&a->transform().parent()->gameObject(), &hud->gameObject());  // under the container

    std::string idA = std::to_string(a->Id());
    hud->HideHud(idA);
    // Hide() here reads as "is the part shown": false after HideHud and true again once the
    // element has been removed and reset.
    EXPECT_FALSE(a->Hide());
    hud->RemoveHud(idA);
    EXPECT_EQ(hud->Find(idA), nullptr);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(a->Hide());  // shown again for its next use
    EXPECT_EQ(hud->ElementsCache()->PooledCount(typeid(TestHud)), 1u);
    // Removing an id twice must not put the element in the pool twice, or two later setups would
    // share one object.
    hud->RemoveHud(idA);  // not live any more: nothing
    hud->HideHud(idA);
    EXPECT_TRUE(a->Hide());
    EXPECT_EQ(hud->ElementsCache()->PooledCount(typeid(TestHud)), 1u);

    // The pool is used before the template is copied again. StartHud runs anew on the reused
    // element, so started rises to 2.
    TestHud* again = SetupAt({0, 0, 0});
    EXPECT_EQ(again, a);
    EXPECT_EQ(std::to_string(again->Id()), idA);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_EQ(again->started, 2);
    EXPECT_EQ(hud->ElementsCache()->PooledCount(typeid(TestHud)), 0u);

    // Removal by element, and through the signal with the id's text.
    hud->RemoveHud(static_cast<BaseHudElement*>(b));
    EXPECT_EQ(hud->LiveCount(), 1u);
    hud->RemoveHudElementSignal->Dispatch(idA);
    EXPECT_EQ(hud->LiveCount(), 0u);
    EXPECT_EQ(hud->ElementsCache()->PooledCount(typeid(TestHud)), 2u);
}

TEST_F(HudTest, ClassWithoutTemplateYieldsNoElementAndAnError) {
    engine::LogCapture log;
    int32_t id = hud->SetupHud(HudSetupRequest::For<NoTemplateHud>({0, 0, 0}));
    // 0 means failure, which works because the ids of real elements are not 0.
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Dont find element on Huds folder."));
    EXPECT_EQ(hud->LiveCount(), 0u);
}

TEST_F(HudTest, OptionsOfAnotherClassAreRefusedWithAWarning) {
    auto first = std::make_shared<TestHudOptions>();
    first->value = 7;
    TestHud* e = SetupAt({0, 0, 0}, first);
    EXPECT_EQ(e->TypedOptions(), first);
    engine::LogCapture log;
    // A refused object leaves the earlier options in place; it does not clear them.
    e->SetOptions(std::make_shared<OtherHudOptions>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Unexpected type of option. Expected TestHudOptions Got OtherHudOptions"));
    EXPECT_EQ(e->TypedOptions(), first);
    // A request without options hands over an empty base options object: refused the same way.
    hud->RemoveHud(std::to_string(e->Id()));
    // The pool hands back the same element, so e is still the one being set up, and it still holds
    // the options from its first use.
    hud->SetupHud(HudSetupRequest::For<TestHud>({0, 0, 0}));
    EXPECT_TRUE(log.Contains("Got HudBaseOptions"));
    EXPECT_EQ(e->TypedOptions(), first);
}

TEST_F(HudTest, ElementsAreActiveWhileAnyCornerIsOnScreen) {
    struct Case {
        float screenX, screenY;  // where the element's centre projects
        bool active;
    } cases[] = {
        {640, 360, true},   {1300, 360, true},  // left corners at 1250
        {1331, 360, false},                     // every corner beyond 1280
        {-49, 360, true},                       // right corners at 1
        {-51, 360, false},  {640, 769, true},   // bottom corners at 719
        {640, 771, false},  {-60, -60, false},
        {1325, 765, true},  // only the bottom-left corner (1275, 715) is on screen
    };
    // Each case turns its pixel position back into a world point: 1300 becomes (1300 - 640) / 36 =
    // 18.33. The active state is checked right after setup and again after a frame, since both
    // must agree. Removing the element makes the next case reuse it, sometimes from an inactive
    // state.
    for (const Case& c : cases) {
        TestHud* e = SetupAt({(c.screenX - 640) / 36.0f, 0, (c.screenY - 360) / 36.0f});
        Vector3 s = Screen(e);
        EXPECT_NEAR(s.x, c.screenX, 0.01f);
        EXPECT_NEAR(s.y, c.screenY, 0.01f);
        EXPECT_EQ(e->gameObject().activeSelf(), c.active) << c.screenX << ", " << c.screenY;
        engine.Step();
        EXPECT_EQ(e->gameObject().activeSelf(), c.active) << c.screenX << ", " << c.screenY;
        hud->RemoveHud(std::to_string(e->Id()));
    }
}

TEST_F(HudTest, ElementsFollowTheCameraAndComeBackOnScreen) {
    TestHud* e = SetupAt({0, 0, 0});
    camGo->transform().SetPosition({5, 50, 0});
    engine.Step();
    EXPECT_NEAR(Screen(e).x, 640 - 5 * 36, 0.01f);
    EXPECT_NEAR(Screen(e).y, 360, 0.01f);
    // The point now projects to 640 - 40 * 36 = -800, so no corner is on screen and the object is
    // switched off.
    camGo->transform().SetPosition({40, 50, 0});  // the point is far off to the left
    engine.Step();
    EXPECT_FALSE(e->gameObject().activeSelf());
    // An element that is off screen must still be followed by the HUD system. If updates came only
    // from the inactive object itself, it could never be shown again.
    camGo->transform().SetPosition({-10, 50, 5});
    engine.Step();
    EXPECT_TRUE(e->gameObject().activeSelf());
    EXPECT_NEAR(Screen(e).x, 640 + 10 * 36, 0.01f);
    EXPECT_NEAR(Screen(e).y, 360 - 5 * 36, 0.01f);
    // Zooming out brings the point closer to the centre.
    camera->orthographicSize = 20;
    // 40 units now fill the 720 pixels, so one unit is 18 pixels and the point sits 180 pixels
    // right of the centre.
    engine.Step();
    EXPECT_NEAR(Screen(e).x, 640 + 10 * 18, 0.01f);
}

TEST_F(HudTest, DynamicElementsFollowTheirObjectAtTheirHeight) {
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    walker->transform().SetPosition({2, 0, 1});
    // The second argument is a height added to the object's position: (2, 0, 1) becomes (2, 3, 1).
    // Seen from straight above, it does not move the point on screen.
    int32_t id = hud->SetupDynamicHud(HudDinamicSetupRequest::For<TestHud>(&walker->transform(), 3));
    auto* e = hud->Find(std::to_string(id));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->WorldPosition(), Vector3(2, 3, 1));
    EXPECT_NEAR(Screen(e).x, 640 + 72, 0.01f);
    walker->transform().SetPosition({-3, 0, 2});
    engine.Step();
    EXPECT_NEAR(Screen(e).x, 640 - 108, 0.01f);
    EXPECT_NEAR(Screen(e).y, 360 + 72, 0.01f);
    // Reused for a fixed point: it no longer follows.
    hud->RemoveHud(std::to_string(id));
    TestHud* fixed = SetupAt({1, 0, 0});
    ASSERT_EQ(fixed, e);
    // Reuse for a fixed point has to clear the old target, or the walker would go on dragging the
    // element along.
    EXPECT_EQ(fixed->TargetTransform(), nullptr);
    walker->transform().SetPosition({5, 0, 5});
    engine.Step();
    EXPECT_NEAR(Screen(fixed).x, 640 + 36, 0.01f);
}

// The frame lies 100 pixels inside the surface, and an outside point is scaled towards the centre
// by the smaller of the two axis ratios. For (600, 100) that is 540 / 600 = 0.9, giving (540, 90).
// For (-1280, 720) the ratios are 0.42 and 0.36, so y decides.
TEST_F(HudTest, ClampPullsPointsOntoTheInnerFrameAlongTheirDirection) {
    // The surface is 1280 x 720: the inner frame's half-size is (540, 260).
    struct Case {
        Vector2 p, expected;
    } cases[] = {
        {{0, 0}, {0, 0}},
        {{540, 260}, {540, 260}},
        {{1000, 0}, {540, 0}},
        {{0, -500}, {0, -260}},
        {{-1280, 720}, {-1280 * (260.0f / 720.0f), 260}},
        {{600, 100}, {540, 90}},
    };
    for (const Case& c : cases) {
        Vector2 r = hud->Clamp(c.p);
        EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.p.x << ", " << c.p.y;
        EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.p.x << ", " << c.p.y;
    }
}

TEST_F(HudTest, AlwaysVisibleElementsArePinnedToTheFrameAtSeventyPercent) {
    // The left corners would be at 1640 - 50 = 1590, beyond the screen's 1280, so the pinned
    // element is also shrunk to 0.7.
    TestHud* e = SetupAt({1000 / 36.0f, 0, 0});  // surface (1000, 0): off screen
    e->alwaysVisible = true;
    engine.Step();
    EXPECT_TRUE(e->gameObject().activeSelf());
    EXPECT_NEAR(Screen(e).x, 640 + 540, 0.01f);
    EXPECT_NEAR(Screen(e).y, 360, 0.01f);
    EXPECT_NEAR(e->transform().localScale().x, 0.7f, 1e-5f);

    // Beyond the inner frame but still on the surface: pulled in, full size.
    e->SetWorldPosition({600 / 36.0f, 0, 100 / 36.0f});
    // The centre is at 1240 and its left corners at 1190, so part of it is on screen. It is pulled
    // in to the frame but keeps its full size.
    engine.Step();
    EXPECT_NEAR(Screen(e).x, 640 + 540, 0.01f);
    EXPECT_NEAR(Screen(e).y, 360 + 90, 0.01f);
    EXPECT_NEAR(e->transform().localScale().x, 1.0f, 1e-5f);

    // The same point without the flag leaves the screen.
    e->alwaysVisible = false;
    e->SetWorldPosition({1000 / 36.0f, 0, 0});
    engine.Step();
    EXPECT_FALSE(e->gameObject().activeSelf());
}

// The factor is measured against an orthographic size of 30: increase gives 30 / size and decrease
// gives size / 30. At 15 these are 2 and 0.5. The result multiplies defaultSize on z as well as x,
// so the 0.5 base at factor 2 ends at 1.
TEST_F(HudTest, ScaleFollowsTheCameraManagersOrthographicSize) {
    struct Case {
        ScaleType type;
        float size;
        float expected;
    } cases[] = {
        {ScaleType::none, 15, 1},     {ScaleType::increase, 15, 2}, {ScaleType::decrease, 15, 0.5f},
        {ScaleType::increase, 30, 1}, {ScaleType::decrease, 60, 2}, {ScaleType::increase, 20, 1.5f},
    };
    TestHud* e = SetupAt({0, 0, 0});
    e->defaultSize = {0.5f, 0.5f, 1};
    for (const Case& c : cases) {
        e->scaleType = c.type;
        camera->orthographicSize = c.size;
        engine.Step();
        EXPECT_NEAR(e->transform().localScale().x, 0.5f * c.expected, 1e-5f) << int(c.type) << " " << c.size;
        EXPECT_NEAR(e->transform().localScale().z, 1.0f * c.expected, 1e-5f);
    }
}

TEST_F(HudTest, ABaseScaleWithoutXOrZIsCapturedAgainEveryFrame) {
    TestHud* e = SetupAt({0, 0, 0});
    e->scaleType = ScaleType::increase;
    camera->orthographicSize = 15;  // factor 2
    e->defaultSize = {0, 0, 0};
    // With z at 0 the captured base stays incomplete, so the next frame captures the already
    // scaled value once more. The factor therefore compounds: 1 becomes 2, then 4.
    e->transform().SetLocalScale({1, 1, 0});
    engine.Step();
    EXPECT_NEAR(e->transform().localScale().x, 2, 1e-5f);
    engine.Step();
    EXPECT_NEAR(e->transform().localScale().x, 4, 1e-5f);
    // A complete base scale is kept.
    e->defaultSize = {1, 1, 1};
    // Two frames with a complete base still give 1 * 2 = 2, so nothing builds up.
    engine.Step();
    engine.Step();
    EXPECT_NEAR(e->transform().localScale().x, 2, 1e-5f);
}

TEST_F(HudTest, SnapshotListsLiveElementsInScreenPixels) {
    HudSetupRequest request = HudSetupRequest::For<TestHud>({1, 0, 0}, std::make_shared<TestHudOptions>());
    request.Area = "HotelArea";
    auto* a = dynamic_cast<TestHud*>(hud->Find(std::to_string(hud->SetupHud(request))));
    ASSERT_NE(a, nullptr);
    // Projects to 640 + 3600 = 4240, far off screen. It must still be listed, with active set to
    // false.
    TestHud* b = SetupAt({100, 0, 0});
    engine.Step();
    nlohmann::json snap = engine::Snapshot::Collect();
    ASSERT_TRUE(snap.contains("hud"));
    const nlohmann::json& list = snap["hud"];
    ASSERT_EQ(list.size(), 2u);
    // The list is searched by id because the test does not rely on its order. The next line
    // compares addresses to take whichever entry is left.
    const nlohmann::json& first = list[0]["id"] == std::to_string(a->Id()) ? list[0] : list[1];
    const nlohmann::json& second = &first == &list[0] ? list[1] : list[0];
    EXPECT_EQ(first["type"], "TestHud");
    EXPECT_NEAR(first["screen"][0].get<double>(), 676, 0.01);
    EXPECT_NEAR(first["screen"][1].get<double>(), 360, 0.01);
    EXPECT_EQ(first["active"], true);
    EXPECT_EQ(first["area"], "HotelArea");
    EXPECT_EQ(second["id"], std::to_string(b->Id()));
    EXPECT_EQ(second["active"], false);
    // An element whose request named no area reports null, not an empty string.
    EXPECT_EQ(second["area"], nullptr);
    hud->RemoveHud(std::to_string(a->Id()));
    EXPECT_EQ(engine::Snapshot::Collect()["hud"].size(), 1u);
}

// The marker's glow is driven by an endless tween tied to the glow object. The camera's size of 10
// gives the template's 0.4 scale a factor of 30 / 10 = 3, hence 1.2.
TEST_F(HudTest, InteractionMarkerShowsItsIconAndPulsesWhileShown) {
    auto options = std::make_shared<InteractionHudOptions>();
    options->Icon = std::make_shared<engine::Sprite>();
    options->Icon->name = "Hand";
    HudSetupRequest request = HudSetupRequest::For<InteractionHud>({0, 26, 0}, options);
    int32_t id = hud->SetupHud(request);
    auto* marker = dynamic_cast<InteractionHud*>(hud->Find(std::to_string(id)));
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->icon);
    ASSERT_TRUE(marker->glow);
    EXPECT_EQ(marker->icon->sprite, options->Icon);
    EXPECT_FALSE(marker->icon->raycastTarget);  // touches go through the marker
    EXPECT_EQ(marker->glow->color.a, 1.0f);
    engine.RunFor(0.5);
    float half = marker->glow->color.a;
    EXPECT_LT(half, 1.0f);
    EXPECT_GT(half, 0.3f);
    engine.RunFor(0.6);  // past the low point: on the way back up
    EXPECT_GT(marker->glow->color.a, 0.3f);
    EXPECT_TRUE(tween::IsTweening(marker->glow.get()));
    // The template scales up as the camera zooms in.
    EXPECT_NEAR(marker->transform().localScale().x, 0.4f * 30 / 10, 1e-4f);

    // Removal has to stop the pulse, otherwise a pooled, hidden marker would go on being animated
    // and could come back with its glow half faded.
    hud->RemoveHud(std::to_string(id));
    EXPECT_FALSE(tween::IsTweening(marker->glow.get()));
    // Shown again: the glow starts again from full.
    hud->SetupHud(request);
    EXPECT_EQ(marker->glow->color.a, 1.0f);
    EXPECT_TRUE(tween::IsTweening(marker->glow.get()));
}
