/*
 * Runs a loading screen through its life: sized by the initialise signal, advanced by a signal per
 * command, then faded and destroyed by the hide signal. The mediator turns those signals into
 * calls on the view, which sets the direct bar at once and lets the animated bar glide after it as
 * engine time passes. A few tests call the view or the preset components directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Snapshot.h"
#include "frame/loading/LoadingScreenMediator.h"
#include "frame/loading/LoadingScreenParts.h"
#include "frame/loading/LoadingScreenPresets.h"
#include "frame/loading/LoadingScreenView.h"
#include "kit/BootSignals.h"

using namespace vorsk;

namespace {

// Wraps a pointer for fields that want a shared_ptr although the engine owns the component.
template <class T>
std::shared_ptr<T> Unowned(T* p) {
    // The aliasing constructor with an empty owner: the pointer is stored without a reference
    // count, so nothing is deleted when the last copy goes. It does not keep the component alive
    // either.
    return std::shared_ptr<T>(std::shared_ptr<void>{}, p);
}

// A screen and its mediator wired to signals of their own, as the application context wires them.
class LoadingScreenTest : public ::testing::Test {
  protected:
    void Wire(LoadingScreenView* v) {
        view = v;
        // The raw pointer cannot tell that the screen was destroyed; this reference turns false,
        // which is what the removal tests check.
        ref = v;
        mediator.View = Unowned(v);
        mediator.Manifest = manifest;
        mediator.HideSignal = hide;
        mediator.UpdateSignal = update;
        mediator.InitializeSignal = init;
        // Comes last, because registering attaches listeners to the signals set above.
        mediator.OnRegister();
    }
    void Boot(int count) {
        Wire(MakeLoadingScreen());
        // The view gets its start step before the count arrives, so the bars are sized on a screen
        // that is already running.
        engine.Step();
        init->Dispatch(count);
    }

    engine::Engine engine;
    std::shared_ptr<BootSequenceManifest> manifest = std::make_shared<BootSequenceManifest>();
    std::shared_ptr<PostInstallersSignal> hide = std::make_shared<PostInstallersSignal>();
    std::shared_ptr<NextInstallerCommandSignal> update = std::make_shared<NextInstallerCommandSignal>();
    std::shared_ptr<PreInstallersSignal> init = std::make_shared<PreInstallersSignal>();
    LoadingScreenMediator mediator;
    LoadingScreenView* view = nullptr;
    engine::Ref<LoadingScreenView> ref;
};

// The maximum is the larger of count - 1 and 1: 5 commands give 4, while 0, 1 and 2 commands give
// 1, so the range never collapses to nothing.
TEST_F(LoadingScreenTest, BarsRangeOverTheCommandsButAtLeastOne) {
    struct Case {
        int count;
        float max;
    };
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{5, 4}}) {
        SCOPED_TRACE(c.count);
        auto* v = MakeLoadingScreen();
        // Leaves a half-faded, partly filled screen behind, so the checks below prove a reset and
        // not just the defaults.
        v->_canvasGroup->alpha = 0.3f;
        v->_loadingProgress->SetValue(0.7f);
        LoadingScreenMediator m;
        m.View = Unowned(v);
        m.InitializeSignal = init;
        m.OnRegister();
        init->Dispatch(c.count);
        EXPECT_EQ(v->_loadingProgress->minValue, 0);
        EXPECT_EQ(v->_loadingProgress->maxValue, c.max);
        EXPECT_EQ(v->_animateProgress->maxValue, c.max);
        EXPECT_EQ(v->_loadingProgress->value(), 0);
        EXPECT_EQ(v->_canvasGroup->alpha, 1);  // fully opaque again
        // The init signal is shared by all the cases, so this mediator must be detached before it
        // goes out of scope.
        m.OnRemove();
    }
}

// The bar shows the smaller of cursor + 1 and the maximum. Five commands give a maximum of 4, so
// cursors 3, 4 and 5 all read 4.
TEST_F(LoadingScreenTest, DirectBarAimsOneStepAheadOfTheCursorAndStopsAtItsMaximum) {
    Boot(5);
    std::vector<float> direct;
    for (int cursor = 0; cursor <= 5; ++cursor) {
        update->Dispatch(cursor);
        direct.push_back(view->_loadingProgress->value());
    }
    EXPECT_EQ(direct, (std::vector<float>{1, 2, 3, 4, 4, 4}));
}

// Bar units per second: half the gap from 3 up, a quarter from 1, a tenth below.
TEST_F(LoadingScreenTest, GlideTimeDependsOnTheGapAtItsStart) {
    struct Case {
        float gap;
        double seconds;
    };
    // The gap picks a duration, not a speed: 1 and 2.5 both take 4 seconds. Gaps of exactly 1 and
    // 3 already belong to the faster band.
    for (Case c : {Case{0.5f, 10.0}, Case{1, 4.0}, Case{2.5f, 4.0}, Case{3, 2.0}, Case{6, 2.0}}) {
        SCOPED_TRACE(c.gap);
        auto* v = MakeLoadingScreen();
        engine.Step();
        // A range wide enough that the largest gap, 6, is not cut off.
        v->Initialize(10);
        v->SetProgress(c.gap);
        EXPECT_EQ(v->_loadingProgress->value(), c.gap);  // the direct bar jumps
        // The glide is linear, so half the time covers half the gap.
        engine.RunFor(c.seconds * 0.5);
        EXPECT_NEAR(v->_animateProgress->value(), c.gap * 0.5f, c.gap * 0.02f);
        // Stops 0.1 s before the expected end; the next run ends 0.1 s after it, which pins the
        // duration from both sides.
        engine.RunFor(c.seconds * 0.5 - 0.1);
        EXPECT_LT(v->_animateProgress->value(), c.gap);
        engine.RunFor(0.2);
        EXPECT_FLOAT_EQ(v->_animateProgress->value(), c.gap);
        // Removes the screen so that its glide does not run on into the next case.
        engine::Destroy(&v->gameObject());
        engine.Step();
    }
}

TEST_F(LoadingScreenTest, ANewStepReplacesTheRunningGlide) {
    Boot(10);
    update->Dispatch(0);  // aim at 1: 0.25 units/s
    engine.RunFor(1.0);
    const float at = view->_animateProgress->value();
    EXPECT_NEAR(at, 0.25f, 0.01f);
    update->Dispatch(1);  // aim at 2 from 0.25: gap 1.75, 4 s
    // After 3.9 of 4 seconds the bar is at 0.25 + 1.75 * 3.9 / 4 = 1.96, just below the target.
    engine.RunFor(3.9);
    EXPECT_LT(view->_animateProgress->value(), 2.0f);
    engine.RunFor(0.2);
    EXPECT_FLOAT_EQ(view->_animateProgress->value(), 2.0f);
    engine.RunFor(5.0);  // the old glide would pull it back towards 1
    EXPECT_FLOAT_EQ(view->_animateProgress->value(), 2.0f);
}

TEST_F(LoadingScreenTest, HideFillsBothBarsThenFadesAndRemovesTheScreen) {
    Boot(5);
    update->Dispatch(0);
    engine.RunFor(0.5);
    hide->Dispatch();
    EXPECT_EQ(view->_loadingProgress->value(), 4);  // at once
    update->Dispatch(0);                            // no longer listened to
    EXPECT_EQ(view->_loadingProgress->value(), 4);

    engine.RunFor(0.45);
    EXPECT_EQ(view->_canvasGroup->alpha, 1);  // the fade waits half a second
    // The animated bar had only reached about 0.125 before the hide, so passing 1 this early shows
    // that hiding replaces the slow glide with a quick one.
    EXPECT_GT(view->_animateProgress->value(), 1);
    engine.RunFor(0.25);  // half the hide time has passed
    EXPECT_FLOAT_EQ(view->_animateProgress->value(), 4);
    EXPECT_LT(view->_canvasGroup->alpha, 1);
    EXPECT_GT(view->_canvasGroup->alpha, 0);
    // Brings the time since the hide to 0.45 + 0.25 + 0.7 = 1.4 s, short of the 1.75 s total; the
    // last 0.4 s goes past it.
    engine.RunFor(0.7);
    ASSERT_TRUE(ref);  // 0.5 + 1.25 s have not yet passed
    engine.RunFor(0.4);
    EXPECT_FALSE(ref);
}

TEST_F(LoadingScreenTest, SnapshotFollowsTheScreenUntilItIsGone) {
    Boot(5);
    update->Dispatch(2);
    auto loading = engine::Snapshot::Collect()["loading"];
    EXPECT_EQ(loading["visible"], true);
    EXPECT_EQ(loading["loadingProgress"], 3.0);
    // No frame has run since the dispatch: the direct bar has already jumped to 2 + 1 = 3, while
    // the glide has not moved yet.
    EXPECT_EQ(loading["animateProgress"], 0.0);
    EXPECT_EQ(loading["alpha"], 1.0);
    hide->Dispatch();
    engine.RunFor(3);
    ASSERT_FALSE(ref);
    // The section outlives the screen: it reports visible as false and null for the bar instead of
    // disappearing.
    loading = engine::Snapshot::Collect()["loading"];
    EXPECT_EQ(loading["visible"], false);
    EXPECT_TRUE(loading["loadingProgress"].is_null());
}

TEST_F(LoadingScreenTest, ScreenWithoutBarsOrGroupStillGoesAfterTheFadeTime) {
    auto* go = engine::GameObject::Create("Bare");
    // Neither the group nor the sliders nor the text are set, so the signals below must cope with
    // null parts.
    Wire(go->AddComponent<LoadingScreenView>());
    engine.Step();
    init->Dispatch(3);
    update->Dispatch(0);
    engine.RunFor(0.5);
    hide->Dispatch();
    // 1.6 s is still inside the 1.75 s of delay and fade, and 1.9 s is beyond it. The removal runs
    // on time alone, not on an alpha reaching zero.
    engine.RunFor(1.6);
    EXPECT_TRUE(ref);
    engine.RunFor(0.3);
    EXPECT_FALSE(ref);
}

TEST_F(LoadingScreenTest, ScreenThatDoesNotLoadOnStartRemovesItselfAndListensToNothing) {
    auto* v = MakeLoadingScreen();
    // Must be set before the first step, when the view starts and decides whether to stay.
    v->LoadOnStart = false;
    Wire(v);
    engine.Step();
    EXPECT_FALSE(ref);
    // The view is destroyed by now, so a listener left attached would act on a dead object.
    init->Dispatch(5);  // nobody listens any more
    update->Dispatch(0);
    hide->Dispatch();
}

TEST_F(LoadingScreenTest, CommandTextShowsOnlyWithDebugOn) {
    auto* v = MakeLoadingScreen();
    v->UpdateCurrentCommandText("LoadSavesCommand");
    EXPECT_EQ(v->_currentCommandText->text(), "LoadSavesCommand");
    // With debug off the call leaves the old text standing rather than clearing it.
    v->_enableDebug = false;
    v->UpdateCurrentCommandText("LoadNextSceneCommand");
    EXPECT_EQ(v->_currentCommandText->text(), "LoadSavesCommand");
}

TEST_F(LoadingScreenTest, PresetStylesEveryPresetComponentBelowTheSelectionInactiveOnesToo) {
    auto* root = engine::GameObject::Create("Screen");
    auto* selection = root->AddComponent<SelectionPresetView>();
    auto* bg = engine::GameObject::Create("Background", &root->transform());
    bg->AddComponent<engine::Image>();
    auto* gradient = bg->AddComponent<engine::UIGradient>();
    auto* background = bg->AddComponent<PresetBackgroundImage>();
    background->Reset();  // finds the image and the gradient on its object
    auto* sh = engine::GameObject::Create("Shadow", &root->transform());
    auto* shadowImage = sh->AddComponent<engine::Image>();
    sh->AddComponent<PresetShadowImage>()->Reset();
    // Hidden before the preset is applied, so a search limited to active objects would miss the
    // shadow.
    sh->SetActive(false);
    auto* tx = engine::GameObject::Create("Title", &root->transform());
    auto* text = tx->AddComponent<engine::Text>();
    auto* title = tx->AddComponent<PresetGameNameText>();
    title->Reset();
    EXPECT_TRUE(title->IsGameNameUpdated());

    // A null preset returns before anything is collected, so the component list stays empty.
    selection->SetPreset(nullptr);  // nothing
    EXPECT_TRUE(selection->Components().empty());

    LoadingScreenPreset preset;
    preset.PresetName = "Warning";
    preset.TopColor = {1, 0, 0, 1};
    preset.BottomColor = {0, 0, 1, 1};
    preset.ShadowColor = {0, 0, 0, 0.5f};
    preset.TextFont = "DejaVuSans-Bold";
    preset.TextColor = {0.1f, 0.2f, 0.3f, 1};
    selection->SetPreset(&preset);
    // Background, shadow and title; the inactive shadow is counted too.
    EXPECT_EQ(selection->Components().size(), 3u);
    EXPECT_EQ(selection->CurrentPreset().PresetName, "Warning");
    EXPECT_EQ(gradient->color1, preset.TopColor);
    EXPECT_EQ(gradient->color2, preset.BottomColor);
    EXPECT_TRUE(gradient->enabled());
    EXPECT_EQ(shadowImage->color, preset.ShadowColor);
    EXPECT_EQ(text->font, "DejaVuSans-Bold");
    EXPECT_EQ(text->color, preset.TextColor);

    preset.TextFont.clear();  // no font in the preset: the text keeps its own
    // A changed colour shows that the second preset really was applied, although the font stays.
    preset.TextColor = {1, 1, 1, 1};
    selection->SetPreset(&preset);
    EXPECT_EQ(text->font, "DejaVuSans-Bold");
    EXPECT_EQ(text->color, preset.TextColor);
}

}  // namespace
