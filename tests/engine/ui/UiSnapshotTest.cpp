/*
 * Builds small canvases and checks the JSON list that UiSnapshot makes of them: which elements
 * appear and in what order, their screen rects, texts and font sizes, whether a press would reach
 * them, and their colour. The fixture supplies two root canvases and helpers that place rects by
 * their bottom-left corner. Each test adds its elements first and then takes the snapshot, which
 * is a plain value looked up by path; later changes to the scene show only in a new snapshot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSnapshot.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// Two surfaces, the popups over the HUD, on an 800x600 screen whose HUD scaler doubles
// everything; names repeat across them.
class UiSnapshotTest : public ::testing::Test {
  protected:
    // Popups is created first but has the higher sorting order, so the order in the list cannot
    // come from creation. The screen is sized before the scaler is laid out: 800 / 400 and 600 /
    // 300 both give 2, so it does not matter which axis the scaler follows. Popups has no scaler
    // and stays at scale 1.
    void SetUp() override {
        Screen::SetSize(800, 600);
        popups = Surface("Popups", 20);
        hud = Surface("Hud", 10);
        auto* scaler = hud->gameObject().AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {400, 300};
        hud->RefreshLayout();
    }
    Canvas* Surface(const std::string& name, int order) {
        auto* c = RectTransform::CreateUIObject(name)->gameObject().AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // A rect of `size` whose bottom-left corner sits at `corner` of its parent's bottom-left.
    RectTransform* Rect(const std::string& name, Transform& parent, Vector2 corner, Vector2 size) {
        RectTransform* rt = RectTransform::CreateUIObject(name, &parent);
        // With anchors and pivot all at zero, the anchored position is the bottom-left corner
        // itself, measured from the parent's.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(corner);
        return rt;
    }
    // Keeps the order of the list, so comparing the result checks the drawing order too.
    static std::vector<std::string> Paths(const nlohmann::json& ui) {
        std::vector<std::string> out;
        for (const auto& e : ui) out.push_back(e["path"]);
        return out;
    }
    // The reference points into `ui`, so the snapshot must outlive its use. An unknown path
    // records a failure and returns a null value kept in a static, because a reference to a local
    // would dangle.
    static const nlohmann::json& At(const nlohmann::json& ui, const std::string& path) {
        for (const auto& e : ui)
            if (e["path"] == path) return e;
        static const nlohmann::json none;
        ADD_FAILURE() << "no element " << path;
        return none;
    }
    Engine engine;
    Canvas* hud = nullptr;
    Canvas* popups = nullptr;
};

TEST_F(UiSnapshotTest, ListsVisibleNamedElementsInDrawingOrderWithScreenRects) {
    RectTransform* panel = Rect("Panel", hud->transform(), {10, 20}, {100, 50});
    panel->gameObject().AddComponent<Image>();
    auto* label = Rect("Label", *panel, {0, 0}, {100, 50})->gameObject().AddComponent<Text>();
    label->fontSize = 16;
    label->SetText("10K");
    // Containers without a graphic, hidden graphics, empty texts and inactive objects are left out.
    RectTransform* group = Rect("Group", hud->transform(), {0, 0}, {10, 10});
    // Each child of Group breaks one condition: alpha 0, no text, inactive, and a height of 0 in
    // Flat.
    Rect("Faded", *group, {0, 0}, {10, 10})->gameObject().AddComponent<Image>()->SetAlpha(0);
    Rect("Empty", *group, {0, 0}, {10, 10})->gameObject().AddComponent<Text>();
    Rect("Off", *group, {0, 0}, {10, 10})->gameObject().AddComponent<Image>()->gameObject().SetActive(false);
    Rect("Flat", *group, {0, 0}, {10, 0})->gameObject().AddComponent<Image>();
    Rect("Panel", popups->transform(), {300, 400}, {200, 100})->gameObject().AddComponent<Image>();

    const nlohmann::json ui = UiSnapshot();
    EXPECT_EQ(Paths(ui), (std::vector<std::string>{"Hud/Panel", "Hud/Panel/Label", "Popups/Panel"}));
    // The HUD's scale 2 applies to rects and to the text's drawn size.
    EXPECT_EQ(At(ui, "Hud/Panel")["rect"], nlohmann::json({20, 40, 200, 100}));
    // The key has to be present with a null value, since looking up a missing key in a const JSON
    // object is not allowed.
    EXPECT_EQ(At(ui, "Hud/Panel")["text"], nullptr);
    EXPECT_EQ(At(ui, "Hud/Panel")["fontPx"], nullptr);
    EXPECT_EQ(At(ui, "Hud/Panel/Label")["name"], "Label");
    EXPECT_EQ(At(ui, "Hud/Panel/Label")["text"], "10K");
    // Font size 16 times the HUD's scale of 2.
    EXPECT_FLOAT_EQ(At(ui, "Hud/Panel/Label")["fontPx"].get<float>(), 32);
    EXPECT_EQ(At(ui, "Popups/Panel")["rect"], nlohmann::json({300, 400, 200, 100}));

    // A scaled-down window shrinks around its pivot.
    popups->transform().Find("Panel")->SetLocalScale({0.5f, 0.5f, 1});
    // The pivot is the bottom-left corner, so (300, 400) stays put and 200 by 100 becomes 100 by
    // 50.
    EXPECT_EQ(At(UiSnapshot(), "Popups/Panel")["rect"], nlohmann::json({300, 400, 100, 50}));
}

TEST_F(UiSnapshotTest, InteractableIsWhatAPressWouldReach) {
    // The Image gives the button a graphic that a press can hit.
    auto button = [&](const std::string& name, Transform& parent) {
        RectTransform* rt = Rect(name, parent, {0, 0}, {40, 40});
        rt->gameObject().AddComponent<Image>();
        return rt->gameObject().AddComponent<Button>();
    };
    // Apart from Live, each element lacks one thing a press needs: the button's own switch, a
    // graphic that takes raycasts, an enabled group above it, or a button at all. All share the
    // same rect, yet Live still counts as interactable, so overlapping siblings are not taken into
    // account.
    button("Live", hud->transform());
    button("Switched", hud->transform())->SetInteractable(false);
    button("Deaf", hud->transform())->GetComponent<Image>()->raycastTarget = false;
    RectTransform* locked = Rect("Locked", hud->transform(), {0, 0}, {40, 40});
    locked->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    button("Inside", *locked);
    Rect("Picture", hud->transform(), {0, 0}, {40, 40})->gameObject().AddComponent<Image>();

    const nlohmann::json ui = UiSnapshot();
    const std::pair<const char*, bool> cases[] = {{"Hud/Live", true},
                                                  {"Hud/Switched", false},
                                                  {"Hud/Deaf", false},
                                                  {"Hud/Locked/Inside", false},
                                                  {"Hud/Picture", false}};
    for (const auto& [path, expected] : cases) EXPECT_EQ(At(ui, path)["interactable"], expected) << path;
}

// The colour an element draws in, so a greyed row can be told from a lit one; the canvas groups
// above fade it as they fade the drawing.
TEST_F(UiSnapshotTest, ColorIsWhatTheFirstDrawnGraphicDrawsIn) {
    auto* tinted = Rect("Tinted", hud->transform(), {0, 0}, {40, 40})->gameObject().AddComponent<Image>();
    tinted->color = {0.62f, 0.62f, 0.62f, 0.8f};
    auto* ink = Rect("Ink", hud->transform(), {0, 0}, {40, 40})->gameObject().AddComponent<Text>();
    ink->color = {0.29f, 0.18f, 0.086f, 1};
    ink->SetText("0/5");
    RectTransform* faded = Rect("Faded", hud->transform(), {0, 0}, {40, 40});
    // Multiplies with the alpha of the white image inside: 0.5 * 255 = 127.5, which rounds up to
    // 128, hex 80.
    faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Rect("Inside", *faded, {0, 0}, {40, 40})->gameObject().AddComponent<Image>();
    Rect("Plain", hud->transform(), {0, 0}, {40, 40})->gameObject().AddComponent<Image>();

    const nlohmann::json ui = UiSnapshot();
    // Channels are rounded to the nearest byte and written as RRGGBBAA: 0.62 * 255 = 158.1 gives
    // 9E, and 0.29 * 255 = 73.95 gives 4A, where cutting off the fraction would give 49.
    const std::pair<const char*, const char*> cases[] = {{"Hud/Tinted", "#9E9E9ECC"},
                                                         {"Hud/Ink", "#4A2E16FF"},
                                                         {"Hud/Faded/Inside", "#FFFFFF80"},
                                                         {"Hud/Plain", "#FFFFFFFF"}};
    for (const auto& [path, expected] : cases) EXPECT_EQ(At(ui, path)["color"], expected) << path;
}

}  // namespace
