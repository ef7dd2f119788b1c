/*
 * Builds cheat views from the shipped templates and checks what they show and what they call. A
 * fake cheat class is registered under the context "views"; the fixture fetches its groups, and
 * the tests turn one group at a time into a view tree, press its buttons or edit its inputs, then
 * read the fields of the fake to see which cheat ran. A second fixture loads the whole cheat
 * screen on top of that and drives it with queued touches, mouse buttons and engine time. The
 * asset root has to be set before the builder is made, and the captured log is how failures
 * without a return value are observed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "cheats/core/CheatRegistration.h"
#include "cheats/core/CheatService.h"
#include "cheats/views/CheatViews.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestAssets.h"

using namespace vorsk;

namespace {

// Fake cheat target that records calls instead of acting. The starting values matter: lastCount
// and lastValue begin at -1, which no test passes in, so a field still at -1 means the cheat was
// not called. Slide and PerValue both write lastValue, so a test should use only one of them
// before reading it.
class ViewCheats {
  public:
    int ops = 0;
    float lastValue = -1;
    int lastCount = -1;
    bool flag = false;
    int listeners = 0;
    void Operate() { ++ops; }
    void WithCount(int count) { lastCount = count; }
    std::string Data() { return "data!"; }
    std::string Image() { return "Nowhere/Missing"; }
    void Flip() { flag = !flag; }
    bool Flag() { return flag; }
    // Keeps a running balance rather than storing the callback: subscribing adds 1 and
    // unsubscribing takes 1 away, so 0 after teardown means the calls were paired.
    void Listen(CheatCallback, bool subscribe) { listeners += subscribe ? 1 : -1; }
    void Slide(float v) { lastValue = v; }
    float SlideValue() { return 0.25f; }
    CheatMessageData Message() { return {CheatMessageTypes::Warning, "careful"}; }
    void Hidden() {}
    std::vector<std::string> Values() { return {"x", "y"}; }
    // The extra 100 encodes which enumerated value arrived: an amount of 2 is stored as 102 for
    // "y" but as 2 for "x", so one float proves both arguments.
    void PerValue(std::string value, float amount) { lastValue = amount + (value == "y" ? 100.0f : 0.0f); }
};

// Registration happens while this constant is initialized at namespace scope, so the class is
// already known when SetUp asks for the "views" context. The order of the Method calls is
// significant, because tests index the resulting views by position.
const auto regViews = RegisterCheatClass<ViewCheats>("ViewCheats", [](auto& c) {
    using T = CheatMethodTypes;
    c.Class(CheatClass("Views"), CheatContext("views"));
    const CheatGroup g("g", "Group");
    c.Method(&ViewCheats::Operate, g, CheatMethod("op", "Operate", T::Operation));
    c.Method(&ViewCheats::WithCount, g, CheatParams{"count"}, CheatMethod("count", "Count", T::Operation));
    c.Method(&ViewCheats::Data, g, CheatMethod("data", "Data", T::DataGetter));
    c.Method(&ViewCheats::Image, g, CheatMethod("image", "Image", T::ImageGetter));
    // A dependency is named by cheat id, not by method name: "flag" is what the toggle reads its
    // state from and "listen" is what it subscribes to.
    c.Method(&ViewCheats::Flip, g, CheatMethod("toggle", "Toggle", T::Toggle),
             CheatDependencies{"flag", "listen"});
    // Hidden from the group's view list, yet still reachable as a dependency of the toggle.
    c.Method(&ViewCheats::Flag, g, CheatMethod("flag", "", T::DataGetter), HideCheatView{});
    c.Method(&ViewCheats::Listen, g, CheatMethod("listen", "", T::Listener));
    c.Method(&ViewCheats::Slide, g, CheatMethod("slide", "Slide", T::Range), CheatDependencies{"slide_get"});
    c.Method(&ViewCheats::SlideValue, g, CheatMethod("slide_get", "", T::DataGetter), HideCheatView{});
    c.Method(&ViewCheats::Message, g, CheatMethod("message", "Message", T::Message));
    c.Method(&ViewCheats::Hidden, g, CheatMethod("none", "None", T::None));
    const CheatGroup hidden("hidden", "Only Hidden");
    c.Method(&ViewCheats::Hidden, hidden, CheatMethod("h", "H", T::Operation), HideCheatView{});
    const CheatGroup linked("linked", "Linked");
    c.Method(&ViewCheats::Values, linked, CheatMethod("values", "", T::Enumerator),
             CheatDependencies{"per_value"});
    // "value" is supplied by the enumerator and replaces {0} in the name, giving "Per y" for "y";
    // "amount" stays an input with the default text "2". Hiding the cheat stops it from also
    // appearing on its own, outside the enumerator.
    c.Method(&ViewCheats::PerValue, linked, CheatParams{"value", {"amount", "2"}},
             CheatMethod("per_value", "Per {0}", T::Operation), LinkedCheat{}, HideCheatView{});
    const CheatGroup noGetter("nogetter", "No Getter");
    // Deliberately registered without CheatDependencies, since the missing getter is what
    // SliderWithoutGetterLogs needs.
    c.Method(&ViewCheats::Slide, noGetter, CheatMethod("lonely", "Lonely", T::Range));
});

class CheatViewsTest : public ::testing::Test {
  protected:
    // Runs again for each test, with new views and a new builder. The resource root comes first
    // because the builder's validity depends on the templates found under it.
    void SetUp() override {
        engine::Resources::SetRoot(test::AssetsDir());
        engine::Input::Install(engine);
        groups = service.RegisterCheats(std::string("views"));
        root = engine::RectTransform::CreateUIObject("Root");
        builder = std::make_shared<CheatViewBuilder>();
        // Points at the object the registered cheats act on, so its fields change when a view is
        // used. The fixture does not own it.
        instance = groups[0].first->InstanceAs<ViewCheats>();
        // Every test builds views from the shipped templates; without them, stop here.
        ASSERT_TRUE(builder->valid())
            << "no cheat view templates in the assets at '" << test::AssetsDir() << "'";
    }
    // Searches only the first registered class and returns null for an unknown id. BuildGroup
    // hands the result straight to Initialize, so the ids used in tests must match those
    // registered above.
    CheatGroupReferencePtr Group(const std::string& id) {
        for (auto& g : groups[0].second)
            if (g->Id() == id) return g;
        return nullptr;
    }
    // Makes an empty group view under root, then fills it with entries through the same builder. A
    // null return means the builder had no view to give, in which case nothing is initialized.
    CheatGroupView* BuildGroup(const std::string& id) {
        auto* view = builder->BuildView<CheatGroupView>(root, std::nullopt);
        if (view) view->Initialize(Group(id), *builder);
        return view;
    }

    // Declared first so that it is destroyed last: the log capture, the service and the builder
    // below are gone before the engine goes.
    engine::Engine engine;
    engine::LogCapture log;
    CheatService service;
    CheatGroupsMap groups;
    engine::RectTransform* root = nullptr;
    std::shared_ptr<CheatViewBuilder> builder;
    ViewCheats* instance = nullptr;
};

TEST_F(CheatViewsTest, EntryViewsAreChosenByMethodType) {
    ASSERT_TRUE(builder->valid());
    CheatGroupView* view = BuildGroup("g");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->_titleText);
    EXPECT_EQ(view->_titleText->text(), "Group");
    std::vector<std::string> kinds;
    for (CheatViewBase* v : view->views()) {
        // The first matching cast wins, so the order of these checks decides the label of a view
        // that fits more than one class. Keep the message check ahead of the data check.
        if (dynamic_cast<CheatMessageView*>(v))
            kinds.push_back("message");
        else if (dynamic_cast<CheatOperationView*>(v))
            kinds.push_back("operation");
        else if (dynamic_cast<CheatDataGetterView*>(v))
            kinds.push_back("data");
        else if (dynamic_cast<CheatImageGetterView*>(v))
            kinds.push_back("image");
        else if (dynamic_cast<CheatToggleView*>(v))
            kinds.push_back("toggle");
        else if (dynamic_cast<CheatSliderView*>(v))
            kinds.push_back("slider");
        else
            kinds.push_back("other");
    }
    // Hidden getters, the listener and the None cheat get no view.
    EXPECT_EQ(kinds, (std::vector<std::string>{"operation", "operation", "data", "image", "toggle", "slider",
                                               "message"}));
    EXPECT_EQ(instance->listeners, 1);  // the toggle subscribed its listener
}

// Walks the entries by index, relying on the order the previous test pins down: 2 is data, 3
// image, 4 toggle, 5 slider and 6 message. Adding a visible cheat to group "g" shifts these
// numbers.
TEST_F(CheatViewsTest, EntryViewsShowAndCallTheirCheats) {
    CheatGroupView* view = BuildGroup("g");
    ASSERT_NE(view, nullptr);
    auto* data = dynamic_cast<CheatDataGetterView*>(view->views()[2]);
    EXPECT_EQ(data->_dataText->text(), "data!");
    auto* image = dynamic_cast<CheatImageGetterView*>(view->views()[3]);
    // The path returned by Image() has no asset behind it, so the picture is switched off and the
    // error text names the path.
    EXPECT_FALSE(image->_image->gameObject().activeSelf());
    EXPECT_NE(image->_errorText->text().find("Nowhere/Missing"), std::string::npos);
    auto* toggle = dynamic_cast<CheatToggleView*>(view->views()[4]);
    EXPECT_FALSE(toggle->IsOn());
    // One press runs Flip, and the view must then show the new state by itself; nothing here asks
    // it to refresh.
    toggle->_toggleButton->Press();
    EXPECT_TRUE(instance->flag);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(toggle->_onObject->activeSelf());
    EXPECT_FALSE(toggle->_offObject->activeSelf());
    auto* slider = dynamic_cast<CheatSliderView*>(view->views()[5]);
    EXPECT_FLOAT_EQ(slider->_slider->value(), 0.25f);
    // The starting 0.25 came from SlideValue, which is constant, so the effect of moving the
    // slider is read from lastValue and not from the getter.
    slider->_slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(instance->lastValue, 0.75f);
    auto* message = dynamic_cast<CheatMessageView*>(view->views()[6]);
    EXPECT_EQ(message->_dataText->text(), "careful");
    EXPECT_TRUE(message->_warningObject->activeSelf());
    EXPECT_FALSE(message->_infoObject->activeSelf());
    EXPECT_FALSE(message->_errorObject->activeSelf());
    // Destroying the toggle unsubscribes its listener.
    engine.DestroyImmediate(&toggle->gameObject());
    EXPECT_EQ(instance->listeners, 0);
}

// Contrasts a cheat without parameters, which runs on a bare press, with one whose int parameter
// creates a text field that must be valid first.
TEST_F(CheatViewsTest, OperationInputsAndApply) {
    CheatGroupView* view = BuildGroup("g");
    auto* plain = dynamic_cast<CheatOperationView*>(view->views()[0]);
    EXPECT_TRUE(plain->inputs().empty());
    plain->_applyButton->Press();
    EXPECT_EQ(instance->ops, 1);

    auto* count = dynamic_cast<CheatOperationView*>(view->views()[1]);
    ASSERT_EQ(count->inputs().size(), 1u);
    auto* field = dynamic_cast<CheatTextInputView*>(count->inputs()[0]);
    ASSERT_NE(field, nullptr);
    // The content type follows from the C++ parameter type: int gives an integer field here, while
    // the float of PerValue gives a decimal one.
    EXPECT_EQ(field->_inputField->contentType, engine::ContentType::IntegerNumber);
    // Empty integer text: apply does nothing.
    EXPECT_FALSE(field->IsValid());
    EXPECT_FALSE(count->Apply());
    EXPECT_EQ(instance->lastCount, -1);
    field->_inputField->SetText("12");
    EXPECT_TRUE(count->Apply());
    EXPECT_EQ(instance->lastCount, 12);
}

TEST_F(CheatViewsTest, EnumeratorShowsPerValueEntriesWithoutTheValueInput) {
    CheatGroupView* view = BuildGroup("linked");
    std::vector<CheatOperationView*> ops;
    int splitters = 0;
    for (CheatViewBase* v : view->views()) {
        if (auto* op = dynamic_cast<CheatOperationView*>(v)) ops.push_back(op);
        if (dynamic_cast<CheatSplitterView*>(v)) ++splitters;
    }
    ASSERT_EQ(ops.size(), 2u);
    // The two values contribute one splitter each after their entries, so 2 + 2 * 1 = 4. A third
    // value would make it 5.
    EXPECT_EQ(splitters, 4);  // two before, one after each value
    EXPECT_EQ(ops[1]->_cheatNameText->text(), "Per y");
    ASSERT_EQ(ops[1]->inputs().size(), 1u);  // only the float
    auto* amount = dynamic_cast<CheatTextInputView*>(ops[1]->inputs()[0]);
    EXPECT_EQ(amount->_inputField->contentType, engine::ContentType::DecimalNumber);
    EXPECT_EQ(amount->_inputField->text(), "2");
    EXPECT_TRUE(ops[1]->Apply());
    // The default amount 2 plus the 100 added for "y"; a result of 2 would mean the entry had
    // passed "x".
    EXPECT_FLOAT_EQ(instance->lastValue, 102.0f);
}

TEST_F(CheatViewsTest, GroupOfHiddenCheatsShowsOnlyItsTitle) {
    CheatGroupView* view = BuildGroup("hidden");
    EXPECT_EQ(view->_titleText->text(), "Only Hidden");
    EXPECT_TRUE(view->views().empty());
}

TEST_F(CheatViewsTest, SliderWithoutGetterLogs) {
    // The view itself is not needed, because the error is logged while the group is being
    // initialized.
    BuildGroup("nogetter");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Cheat slider Lonely (id lonely) missing getter method dependency!"));
}

// Separates the quiet case from the noisy one: no scheme at all returns nothing, while the scheme
// None also returns nothing but logs a warning with its number, 0.
TEST_F(CheatViewsTest, ColorSchemes) {
    EXPECT_FALSE(CheatViewBuilder::GetColorScheme(std::nullopt));
    auto green = CheatViewBuilder::GetColorScheme(CheatColorScheme(CheatColorSchemes::GreenAndWhite));
    ASSERT_TRUE(green);
    EXPECT_EQ(green->SecondaryColor, CheatColors::black());
    EXPECT_FALSE(CheatViewBuilder::GetColorScheme(CheatColorScheme(CheatColorSchemes::None)));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Couldn't find cheat color scheme settings for 0"));
    CheatColorScheme custom("#FF0000", "not a colour");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Couldn't parse cheat color not a colour"));
    // #FF0000 has a full red channel and no alpha part, giving 1, 0, 0 with alpha 1. The second
    // string does not parse, so that colour falls back to white and the first one is kept.
    EXPECT_EQ(custom.Settings.PrimaryColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(custom.Settings.SecondaryColor, engine::Color::White());
    auto* button =
        builder->BuildView<CheatButtonView>(root, CheatColorScheme(CheatColorSchemes::RedAndWhite));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->_primaryGraphics[0]->color, CheatColors::red());
}

TEST_F(CheatViewsTest, MissingTemplatesAreLogged) {
    auto config = engine::ConfigAsset::Create<CheatViewConfig>("Empty");
    CheatViewBuilder empty(config);
    EXPECT_EQ(empty.BuildView<CheatButtonView>(root, std::nullopt), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CheatButtonView"));
    // An unknown custom name is not fatal: the error is logged and a usable slider view is still
    // returned.
    EXPECT_EQ(builder->BuildView<CheatSliderView>(root, std::nullopt, "NoSuchView") != nullptr, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Couldn't find custom cheat view NoSuchView!"));
    // The message comes from the constructor, so merely creating a builder with a null config is
    // enough.
    CheatViewBuilder none(nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Cheat view config not found! Cheats will not be available."));
}

TEST_F(CheatViewsTest, CustomViewIsUsedWhenItIsOfTheClass) {
    auto* view = builder->BuildView<CheatSliderView>(root, std::nullopt, "DemoWorkerSliderView");
    EXPECT_NE(dynamic_cast<CustomCheatSliderView*>(view), nullptr);
    // Halfway between black and white, each colour channel is 0 + 0.5 * (1 - 0) = 0.5, and alpha
    // stays at 1 because both ends have 1.
    EXPECT_EQ(CustomCheatSliderView::Evaluate({{0, 0, 0, 1}, {1, 1, 1, 1}}, 0.5f),
              (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

// Adds the full screen to the inherited setup, so its tests share the same groups, builder, engine
// and captured log.
class CheatScreenTest : public CheatViewsTest {
  protected:
    // Returns null if the prefab or its CheatScreenView component is absent. With show false the
    // screen starts closed, which the gesture tests need.
    CheatScreenView* MakeScreen(bool show) {
        auto prefab = engine::Resources::Load<engine::Prefab>("Cheats/CheatScreen");
        engine::GameObject* go = prefab ? engine::Instantiate(*prefab) : nullptr;
        CheatScreenView* screen = go ? go->GetComponent<CheatScreenView>() : nullptr;
        if (screen) screen->Initialize({}, activator, builder, show);
        return screen;
    }
    std::shared_ptr<DefaultCheatViewActivator> activator = std::make_shared<DefaultCheatViewActivator>();
};

TEST_F(CheatScreenTest, PagesAreMadeOnceAndTheBackButtonFollows) {
    CheatScreenView* screen = MakeScreen(true);
    ASSERT_NE(screen, nullptr);
    screen->DisplayCheats(groups);
    CheatButtonView* button = screen->_mainPageView->ButtonFor(groups[0].first);
    ASSERT_NE(button, nullptr);
    // The context line is half the button's font size.
    EXPECT_EQ(button->Text(),
              "Views\n<size=" + std::to_string(button->FontSize() / 2) + ">context: views</size> ");
    EXPECT_FALSE(screen->_backButton->gameObject().activeSelf());
    button->_button->Press();
    CheatPageView* page = screen->PageFor(groups[0].first);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(screen->activePage(), page);
    EXPECT_TRUE(screen->_backButton->gameObject().activeSelf());
    screen->_backButton->Press();
    EXPECT_EQ(screen->activePage(), screen->_mainPageView.get());
    button->_button->Press();
    // Returning to the main page must not discard the page: the second press has to yield the same
    // pointer as the first.
    EXPECT_EQ(screen->PageFor(groups[0].first), page);
    screen->HideCheats(groups);
    EXPECT_EQ(screen->_mainPageView->buttonCount(), 0u);
}

TEST_F(CheatScreenTest, TallPagesScrollWithinTheirContent) {
    CheatScreenView* screen = MakeScreen(true);
    screen->DisplayCheats(groups);
    screen->SelectPage(groups[0].first);
    CheatPageView* page = screen->PageFor(groups[0].first);
    ASSERT_NE(page, nullptr);
    // Rects are only meaningful after layout, so the start position is read after these frames.
    engine.RunFrames(3);  // lays the list out
    const float start = page->_root->anchoredPosition().y;
    page->Scroll(1);  // already at the top
    EXPECT_FLOAT_EQ(page->_root->anchoredPosition().y, start);
    page->Scroll(-1000);  // no further than the list's end
    const float end = page->_root->anchoredPosition().y;
    EXPECT_GT(end, start);
    // The expected travel is the list height minus the height of its parent, plus 60. A list of
    // 1000 in a parent of 700 could move 360; a list that fits gives a negative number, which the
    // max below turns into 0.
    const float overflow = page->_root->rect().height -
                           dynamic_cast<engine::RectTransform*>(page->_root->parent())->rect().height + 60;
    EXPECT_NEAR(end - start, std::max(0.0f, overflow), 0.01f);
}

TEST_F(CheatScreenTest, ThreeTouchesHeldForASecondOpenTheScreen) {
    engine.application().SetIsEditor(false);
    CheatScreenView* screen = MakeScreen(false);
    ASSERT_NE(screen, nullptr);
    std::vector<bool> shown;
    screen->OnShow.Add([&](bool s) { shown.push_back(s); });
    // Two fingers go down at x 100 and 150 and stay down, so the three seconds that follow show
    // that two touches are not enough however long they last.
    for (int f = 0; f < 2; ++f)
        engine::Input::QueueTouch(f, {100.0f + f * 50, 100}, engine::TouchPhase::Began);
    engine.RunFor(3.0);
    EXPECT_FALSE(screen->IsActive());
    // The hold is timed from this third touch, not from the first two: 0.5 s is too short, and 0.5
    // + 0.6 = 1.1 s passes the one-second mark.
    engine::Input::QueueTouch(2, {300, 100}, engine::TouchPhase::Began);
    engine.RunFor(0.5);
    EXPECT_FALSE(screen->IsActive());
    engine.RunFor(0.6);
    // The three-finger gesture counts only in a debug build.
    if (!engine.application().isDebugBuild()) {
        EXPECT_FALSE(screen->IsActive());
        return;
    }
    EXPECT_TRUE(screen->IsActive());
    // Compared before the close button is pressed, so exactly one show event is expected and no
    // hide event yet.
    EXPECT_EQ(shown, std::vector<bool>{true});
    screen->_closeButton->Press();
    EXPECT_FALSE(screen->IsActive());
}

TEST_F(CheatScreenTest, RightButtonInTheEditor) {
    engine.application().SetIsEditor(true);
    CheatScreenView* screen = MakeScreen(false);
    engine::Input::QueueMouseButton(1, true);
    engine.RunFor(0.5);
    engine::Input::QueueMouseButton(1, false);
    engine.RunFor(0.2);
    // The second press starts from zero. Added to the first hold, 0.5 + 0.8 = 1.3 s would already
    // have opened the screen; counted alone, 0.8 s is too short and 0.8 + 0.3 = 1.1 s is enough.
    engine::Input::QueueMouseButton(1, true);
    engine.RunFor(0.8);
    EXPECT_FALSE(screen->IsActive());  // the release cancelled the first half second
    engine.RunFor(0.3);
    EXPECT_TRUE(screen->IsActive());
}

}  // namespace
