/*
 * Simulates touches on a 1280 x 720 screen and checks which objects and widgets react, then covers
 * anchors, scaling, text filtering, layout and widgets loaded from scene data. The fixture builds
 * an engine with one event system and one root canvas. Tests place images by screen point, queue a
 * touch and step a frame; the event system finds the object under the finger and passes the event
 * to a Recorder or a widget. Touches are queued, so a step must follow before results are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// Writes "object.event" for a pointer event it receives, for example "Front.down". Recorders can
// share one vector, which then shows the order across objects too. The vector belongs to the test
// and must outlive the events; while log is null they are dropped silently.
struct Recorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IDragHandler {
    std::vector<std::string>* log = nullptr;
    void Note(const std::string& s) {
        if (log) log->push_back(gameObject().name() + "." + s);
    }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // MakeImage and the expected coordinates count on this size. It is set for each test
        // because the anchor test changes it.
        Screen::SetSize(1280, 720);
        Input::Install(engine);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = RectTransform::CreateUIObject("Canvas")->gameObject().AddComponent<Canvas>();
        canvas->gameObject().AddComponent<GraphicRaycaster>();
    }
    // An image of the given size centred at a screen point.
    Image* MakeImage(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        RectTransform* rt = RectTransform::CreateUIObject(name, parent ? parent : &canvas->transform());
        rt->SetSizeDelta(size);
        // New elements are anchored at the parent's centre, so the offset is the wanted point
        // minus the screen centre: (400, 300) becomes (-240, -60). This holds only while the
        // parent is centred on a 1280 x 720 screen.
        rt->SetAnchoredPosition(center - Vector2(640, 360));
        return rt->gameObject().AddComponent<Image>();
    }
    void Touch(int id, Vector2 p, TouchPhase phase) {
        Input::QueueTouch(id, p, phase);
        engine.Step();
    }
    Engine engine;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, ScreenSurfaceMapsAnchorsToPixels) {
    RectTransform* center = RectTransform::CreateUIObject("C", &canvas->transform());
    EXPECT_NEAR(center->position().x, 640, 1e-3);
    EXPECT_NEAR(center->position().y, 360, 1e-3);

    RectTransform* corner = RectTransform::CreateUIObject("TopRight", &canvas->transform());
    // With both anchors on the top right corner the offset counts from (1280, 720), so (-10, -20)
    // gives (1270, 700).
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-10, -20});
    EXPECT_NEAR(corner->position().x, 1270, 1e-3);
    EXPECT_NEAR(corner->position().y, 700, 1e-3);

    // A stretched panel follows the screen when it changes size; the corner keeps its offset.
    RectTransform* panel = RectTransform::CreateUIObject("Panel", &canvas->transform());
    panel->SetAnchors({0, 0}, {1, 1});
    // Between stretched anchors the size delta is added to the anchored span, so -40 leaves 1920 -
    // 40 = 1880 after the resize.
    panel->SetSizeDelta({-40, -40});
    Screen::SetSize(1920, 1080);
    engine.Step();
    EXPECT_NEAR(panel->rect().width, 1880, 1e-3);
    EXPECT_NEAR(corner->position().x, 1910, 1e-3);
    EXPECT_NEAR(corner->position().y, 1060, 1e-3);
}

TEST_F(UiTest, CanvasScalerMatchesReferenceResolution) {
    struct Case {
        ScreenMatchMode mode;
        float match;
        float w, h;
        float expected;
    };
    // The reference is 800 x 600, so 1600 x 900 gives the ratios 2 and 1.5. A match of 0.5 takes
    // their geometric mean, sqrt(2 x 1.5), not the average 1.75. Expand takes the smaller ratio,
    // Shrink the larger.
    const Case cases[] = {
        {ScreenMatchMode::MatchWidthOrHeight, 0, 1600, 900, 2.0f},  // width 1600 / 800
        {ScreenMatchMode::MatchWidthOrHeight, 1, 1600, 900, 1.5f},  // height 900 / 600
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1600, 900, std::sqrt(3.0f)},
        {ScreenMatchMode::Expand, 0, 1600, 900, 1.5f},
        {ScreenMatchMode::Shrink, 0, 1600, 900, 2.0f},
    };
    CanvasScaler scaler;
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ComputeScale(c.w, c.h), c.expected, 1e-4);
    }
}

TEST_F(UiTest, TopmostGraphicGetsTheClickAndUpFollowsThePress) {
    std::vector<std::string> log;
    // Back covers x 300 to 500 and Front x 400 to 500, so (450, 300) lies on both and (350, 300)
    // on Back alone. Front is created later under the same canvas, which puts it on top.
    auto* back = MakeImage("Back", {400, 300}, {200, 200})->gameObject().AddComponent<Recorder>();
    auto* front = MakeImage("Front", {450, 300}, {100, 100})->gameObject().AddComponent<Recorder>();
    back->log = front->log = &log;

    Touch(0, {450, 300}, TouchPhase::Began);
    Touch(0, {450, 300}, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"Front.down", "Front.up", "Front.click"}));

    log.clear();
    Touch(0, {350, 300}, TouchPhase::Began);
    Touch(0, {900, 600}, TouchPhase::Moved);  // leaves every graphic
    Touch(0, {900, 600}, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"Back.down", "Back.drag", "Back.up"}))
        << "drag and up go to the pressed object; no click off it";
}

TEST_F(UiTest, RaycastTargetsRespectGroupsOrderAndActivity) {
    auto* img = MakeImage("Img", {100, 100}, {50, 50});
    EventSystem* es = EventSystem::current();
    EXPECT_TRUE(es->IsPointOverGameObject({100, 100}));
    EXPECT_FALSE(es->IsPointOverGameObject({200, 200}));

    // Three ways to stop a hit are tried in turn: the group, the graphic's own flag and the active
    // state. Each is put back before the next, so a miss has one cause.
    auto* group = img->gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_FALSE(es->IsPointOverGameObject({100, 100}));
    group->blocksRaycasts = true;
    img->raycastTarget = false;
    EXPECT_FALSE(es->IsPointOverGameObject({100, 100}));
    img->raycastTarget = true;
    img->gameObject().SetActive(false);
    EXPECT_FALSE(es->IsPointOverGameObject({100, 100}));
    img->gameObject().SetActive(true);

    // A second surface with a higher order wins over the first.
    auto* top = RectTransform::CreateUIObject("Top")->gameObject().AddComponent<Canvas>();
    top->sortingOrder = 10;
    top->gameObject().AddComponent<GraphicRaycaster>();
    MakeImage("Over", {100, 100}, {50, 50}, &top->transform());
    PointerEventData d;
    d.position = {100, 100};
    std::vector<RaycastResult> hits;
    es->RaycastAll(d, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Over");
}

TEST_F(UiTest, PhysicsRaycasterHitsCollidersOnItsMaskOnly) {
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->SetTag(Camera::kMainCameraTag);
    camGo->transform().SetPosition({0, 0, -10});
    auto* caster = camGo->AddComponent<PhysicsRaycaster>();
    caster->eventMask = 1 << layers::Characters;

    GameObject* box = GameObject::Create("Worker");
    box->SetLayer(layers::Characters);
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    std::vector<std::string> log;
    box->AddComponent<Recorder>()->log = &log;

    // The camera supplies the pixel of the box centre, so the test holds no assumption about the
    // projection.
    Vector3 screen = cam->WorldToScreenPoint({0, 0, 0});
    EventSystem* es = EventSystem::current();
    EXPECT_TRUE(es->IsPointOverGameObject({screen.x, screen.y}));
    Touch(3, {screen.x, screen.y}, TouchPhase::Began);
    Touch(3, {screen.x, screen.y}, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"Worker.down", "Worker.up", "Worker.click"}));

    box->SetLayer(layers::Default);
    EXPECT_FALSE(es->IsPointOverGameObject({screen.x, screen.y}));
}

TEST_F(UiTest, PhysicsTouchRadiusReachesTheNearestHandlerWithinItsPixels) {
    GameObject* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    // The size is half the view height: 720 / (2 x 3.6) = 100.
    cam->orthographicSize = 3.6f;  // 100 pixels a unit on the 720-pixel-high screen
    camGo->transform().SetPosition({0, 0, -10});
    auto* caster = camGo->AddComponent<PhysicsRaycaster>();
    caster->eventMask = 1 << layers::Characters;
    caster->touchRadius = 80;
    std::vector<std::string> log;
    auto character = [&](const std::string& name, float x, bool handler) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layers::Characters);
        go->transform().SetPosition({x, 0, 0});
        go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});  // 100 x 100 pixels
        if (handler) go->AddComponent<Recorder>()->log = &log;
    };
    character("Near", 0, true);       // screen x 590 .. 690
    character("Far", 4, true);        // 990 .. 1090
    character("Scenery", -2, false);  // 390 .. 490, nothing listens
    // Distances run from the touch to the nearest edge of a box on the screen. At 760 that is 760
    // - 690 = 70, at 910 it is 990 - 910 = 80. At 480 the finger is on Scenery itself, which has
    // no handler, so the press goes to Near at 590 - 480 = 110, inside the radius of 120.
    struct Case {
        float radius, x;
        const char* expected;  // nullptr: nothing
    };
    // The middle row of the screen is y 360.
    const Case cases[] = {
        {80, 640, "Near"},   // a direct hit
        {80, 760, "Near"},   // 70 px beside it
        {80, 780, nullptr},  // 90 px from Near, 210 from Far
        {80, 910, "Far"},    // 80 px: the edge counts
        {120, 800, "Near"},  // both within: the nearer one
        {120, 480, "Near"},  // Scenery is nearer, but nothing there takes a press
        {0, 760, nullptr},   // no radius: only the ray
    };
    for (const Case& c : cases) {
        log.clear();
        caster->touchRadius = c.radius;
        Touch(0, {c.x, 360}, TouchPhase::Began);
        Touch(0, {c.x, 360}, TouchPhase::Ended);
        // The first entry is enough, since the down tells who took the press. The check for an
        // empty log must stay, because front() needs an element.
        const std::string got = log.empty() ? "" : log.front();
        EXPECT_EQ(got, c.expected ? std::string(c.expected) + ".down" : "") << c.radius << " px at " << c.x;
    }
}

TEST_F(UiTest, ButtonHonoursInteractableAndGroups) {
    auto* img = MakeImage("Buy", {640, 360}, {100, 40});
    auto* button = img->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Touch(0, {640, 360}, TouchPhase::Began);
    Touch(0, {640, 360}, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    // Press checks the interactable state itself, so calling it from code does not get past a
    // disabled button.
    button->Press();
    EXPECT_EQ(clicks, 1);
    // Switched back on so that the group alone blocks the next press. The group sits on the
    // canvas, an ancestor, and still reaches the button.
    button->SetInteractable(true);
    canvas->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InputFieldKeepsWhatItsContentTypeAccepts) {
    // A limit of 0 means no limit. Rejected characters are skipped and reading goes on. An integer
    // keeps a minus only at the start, so "5-5" gives "55"; a decimal drops a second dot, so
    // "-1.2.3" gives "-1.23", and it accepts a comma too.
    struct Case {
        ContentType type;
        std::string typed;
        int limit;
        std::string expected;
    };
    const Case cases[] = {
        {ContentType::IntegerNumber, "-12a3.5", 0, "-1235"}, {ContentType::IntegerNumber, "5-5", 0, "55"},
        {ContentType::DecimalNumber, "-1.2.3", 0, "-1.23"},  {ContentType::DecimalNumber, "3,5", 0, "3,5"},
        {ContentType::Standard, "hello", 3, "hel"},          {ContentType::Alphanumeric, "a b_c1", 0, "abc1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputField::Validate(c.type, "", c.typed, c.limit), c.expected) << c.typed;
}

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnChange) {
    auto* go = MakeImage("Slider", {640, 360}, {200, 20});
    auto* s = go->gameObject().AddComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(2);
    s->SetValue(1);  // unchanged after clamping: no event
    // From here values are rounded: 3.6 becomes 4 and is reported, while 7 is set silently. So
    // seen ends as 1 and 4 although the value is 7.
    s->wholeNumbers = true;
    s->maxValue = 10;
    s->SetValue(3.6f);
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(seen, (std::vector<float>{1, 4}));
    EXPECT_EQ(s->value(), 7);
    // Pressing at three quarters of its width.
    Touch(0, {640 + 50, 360}, TouchPhase::Began);
    // The slider spans x 540 to 740, so 690 is 0.75 of the way: 7.5 on a range of 0 to 10, rounded
    // to 8 by wholeNumbers.
    EXPECT_NEAR(s->value(), 8, 1e-4);
}

TEST_F(UiTest, VerticalLayoutStacksActiveChildrenTopDown) {
    RectTransform* list = RectTransform::CreateUIObject("List", &canvas->transform());
    // The layout replaces the height of 500 with the fitted 5 + 40 + 10 + 40 = 95, and stretches
    // the children from 50 to the full width of 300.
    list->SetSizeDelta({300, 500});
    auto* layout = list->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->paddingTop = 5;
    layout->fitContentHeight = true;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) {
        RectTransform* it = RectTransform::CreateUIObject("Item", list);
        it->SetSizeDelta({50, 40});
        items.push_back(it);
    }
    // An inactive child takes neither height nor spacing, so the third item moves up next to the
    // first.
    items[1]->gameObject().SetActive(false);
    layout->LayoutNow();
    // A rect's y is its bottom edge, so the gap is the bottom of the first item minus the top, y +
    // height, of the third.
    Rect a = items[0]->worldRect(), c = items[2]->worldRect();
    EXPECT_NEAR(a.width, 300, 1e-3);
    EXPECT_NEAR(a.y - (c.y + c.height), 10, 1e-3) << "spacing between the visible items";
    EXPECT_NEAR(list->rect().height, 5 + 40 + 10 + 40, 1e-3);
    Rect l = list->worldRect();
    EXPECT_NEAR((l.y + l.height) - (a.y + a.height), 5, 1e-3) << "top padding";
}

}  // namespace

namespace {

struct Counter : engine::Component {
    int hits = 0;
    void Hit() { ++hits; }
};
// Runs during static initialisation, before any test, so the type is known when the scene is
// loaded. Both strings must match the scene data: the component type and the method named by
// onClick.
const auto kCounterReg = engine::RegisterComponent<Counter>(
    "UiTestCounter", [](engine::FieldSet<Counter>& f) { f.Method("Hit", &Counter::Hit); });

TEST_F(UiTest, WidgetsLoadFromSceneDataWithBoundCallbacks) {
    LogCapture log;
    const char* scene = R"({ "objects": [
      { "id": "canvas", "components": [ { "type": "Canvas", "sortingOrder": 3 }, { "type": "GraphicRaycaster" } ] },
      { "id": "counter", "components": [ { "type": "UiTestCounter" } ] },
      { "id": "button", "parent": "canvas", "components": [
          { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [100, 50],
            "anchoredPosition": [-60, 40] },
          { "type": "Image", "color": [1, 0, 0, 1] },
          { "type": "Button", "onClick": [ { "target": "counter", "component": "UiTestCounter", "method": "Hit" } ] } ] } ] })";
    auto loaded = assets::LoadSceneObjects(*engine.scenes().GetActiveScene(), scene, "ui.json");
    EXPECT_EQ(loaded.errors, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines()[0].text);
    GameObject* button = loaded.Find("button");
    ASSERT_NE(button, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(&button->transform());
    ASSERT_NE(rt, nullptr) << "a RectTransform entry replaces the plain transform";
    EXPECT_EQ(rt->parent(), &loaded.Find("canvas")->transform());
    EXPECT_NEAR(rt->position().x, 1280 - 60, 1e-3);
    EXPECT_NEAR(rt->position().y, 40, 1e-3);

    Touch(0, {1280 - 60, 40}, TouchPhase::Began);
    Touch(0, {1280 - 60, 40}, TouchPhase::Ended);
    // One hit shows the whole chain at work: the fixture's event system reaches the loaded canvas,
    // and the button calls Hit through its registered name.
    EXPECT_EQ(loaded.Find("counter")->GetComponent<Counter>()->hits, 1);
}

}  // namespace
