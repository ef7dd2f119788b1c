/*
 * Checks the operator that pulses an overlay amount on its own copies of two materials, first by
 * itself and then as the game context sets it up. The first group of tests hands materials to the
 * operator and steps an engine by hand, so the pulse can be read at chosen moments. The second
 * group points the resource root at the asset folder, drops the kept default settings around each
 * test, and compares the operator's copies with the settings' materials. One test covers a sub
 * view that swaps a single material slot of a renderer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/economy/MaterialOperator.h"
#include "game/economy/MaterialSettings.h"
#include "game/economy/VisualUpgradeSubView.h"
#include "ioc/Context.h"
#include "root/GameContext.h"
#include "root/GameRoot.h"

#include "tests/support/TestAssets.h"

using namespace vorsk;

namespace {

std::shared_ptr<engine::Material> MakeMaterial(const char* name, float overlay) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->SetFloat("_OverlayAmount", overlay);
    return m;
}

class TeaserTest : public ::testing::Test {
  protected:
    // Declared first, so it exists before the operator and is destroyed after it: members go in
    // reverse order.
    engine::Engine engine;
    VisualUpgradeTeaserMaterialOperator teaser;
    // The different amounts, 0.7 and 0.3, let a test tell which of the two materials a write has
    // reached.
    std::shared_ptr<engine::Material> green = MakeMaterial("Green", 0.7f);
    std::shared_ptr<engine::Material> main = MakeMaterial("Main", 0.3f);
};

TEST_F(TeaserTest, OperatorWorksOnItsOwnCopiesOfTheMaterials) {
    teaser.SetMaterial(green, main);
    ASSERT_NE(teaser.green_mat(), nullptr);
    // Shared pointers compare by address, so this shows that the operator holds another object,
    // not an equal one.
    EXPECT_NE(teaser.green_mat(), green);
    EXPECT_NE(teaser.main_mat(), main);
    EXPECT_FLOAT_EQ(teaser.green_mat()->GetFloat("_OverlayAmount"), 0.7f);
    teaser.SetOverlayAmount(0.4f);
    EXPECT_FLOAT_EQ(teaser.overlayAmount(), 0.4f);
    EXPECT_FLOAT_EQ(teaser.green_mat()->GetFloat("_OverlayAmount"), 0.4f);
    EXPECT_FLOAT_EQ(green->GetFloat("_OverlayAmount"), 0.7f);  // the asset is untouched
    EXPECT_FLOAT_EQ(teaser.main_mat()->GetFloat("_OverlayAmount"), 0.3f);
    green->SetFloat("_OverlayAmount", 0.9f);  // nor does the asset reach the copy
    EXPECT_FLOAT_EQ(teaser.green_mat()->GetFloat("_OverlayAmount"), 0.4f);
}

TEST_F(TeaserTest, PlayPulsesLinearlyBackAndForthUntilStopped) {
    teaser.SetMaterial(green, main);
    teaser.SetOverlayAmount(0.6f);
    // One leg lasts a second: up from 0 to 1, then back down. The 0.6 set before is dropped at
    // once, before any frame has run.
    tween::Tween pulse = teaser.Play(1);
    EXPECT_TRUE(teaser.isPlaying());
    EXPECT_EQ(teaser.overlayAmount(), 0);
    engine.Step();  // the tween starts on the next frame
    engine.RunFor(0.5);
    EXPECT_NEAR(teaser.overlayAmount(), 0.5f, 0.03f);
    engine.RunFor(0.5);
    EXPECT_NEAR(teaser.overlayAmount(), 1.0f, 0.03f);
    engine.RunFor(0.25);
    EXPECT_NEAR(teaser.overlayAmount(), 0.75f, 0.03f);  // on its way back
    // By the end of this run 6.25 s have passed, more than three round trips of 2 s, so a pulse
    // with one or two loops would be over.
    engine.RunFor(5);
    EXPECT_TRUE(pulse.IsActive());  // forever
    EXPECT_FLOAT_EQ(teaser.green_mat()->GetFloat("_OverlayAmount"), teaser.overlayAmount());

    teaser.Stop();
    EXPECT_FALSE(teaser.isPlaying());
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(teaser.overlayAmount(), 0);
}

TEST_F(TeaserTest, StopRightAfterPlayLeavesTheOverlayAtZero) {
    teaser.SetMaterial(green, main);
    // Stop comes before the tween has had its first frame. A start that slipped through would show
    // after 0.7 s as an amount near 0.7.
    teaser.Play(1);
    teaser.Stop();
    engine.RunFor(0.7);
    EXPECT_EQ(teaser.overlayAmount(), 0);
    EXPECT_EQ(teaser.green_mat()->GetFloat("_OverlayAmount"), 0);
}

TEST_F(TeaserTest, WithoutMaterialsTheAmountIsStillKept) {
    teaser.SetOverlayAmount(0.2f);
    EXPECT_FLOAT_EQ(teaser.overlayAmount(), 0.2f);
    EXPECT_EQ(teaser.green_mat(), nullptr);
}

TEST_F(TeaserTest, SubViewReplacesItsSlotOnly) {
    auto* go = engine::GameObject::Create("Facade");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // Both slots begin with the same material, so a write to the wrong one shows up in slot 0.
    renderer->sharedMaterials = {main, main};
    auto* sub = go->AddComponent<VisualUpgradeSubView>();
    sub->_teaseMaterialSlot = 1;
    sub->SetMaterial(green);
    EXPECT_EQ(renderer->sharedMaterials[0], main);
    EXPECT_EQ(renderer->sharedMaterials[1], green);

    engine::LogCapture log;
    // With two materials the valid slots are 0 and 1, so 2 is the first one past the end. It is
    // refused with an error, and the list does not grow to fit it.
    sub->_teaseMaterialSlot = 2;
    sub->SetMaterial(main);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "material slot 2 is out of range"));
    EXPECT_EQ(renderer->sharedMaterials.size(), 2u);
}

// The packaged default settings, and the game context handing them to its operator at launch.
class PackagedSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string assets = test::AssetsDir();
        ASSERT_TRUE(std::filesystem::is_directory(assets))
            << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
        engine::Resources::SetRoot(assets);
        MaterialSettings::ResetDefault();
    }
    // These three are static and outlive a test, so each is put back for the next one. The engine
    // member is still alive here, as the fixture is destroyed after TearDown.
    void TearDown() override {
        MaterialSettings::ResetDefault();
        ioc::Context::ResetFirstContext();
        engine::Resources::SetRoot({});
    }
    engine::Engine engine;
};

TEST_F(PackagedSettingsTest, DefaultMaterialSettingsLoadOnceFromTheSettingsFolder) {
    EXPECT_EQ(MaterialSettings::DefaultPath(), "Settings/MaterialSettings");
    auto settings = MaterialSettings::def();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->green_mat, nullptr);
    ASSERT_NE(settings->main_mat, nullptr);
    EXPECT_TRUE(settings->green_mat->HasProperty("_OverlayAmount"));
    EXPECT_EQ(MaterialSettings::def(), settings);
}

TEST_F(PackagedSettingsTest, GameContextGivesTheTeaserCopiesOfTheDefaultMaterialsAtLaunch) {
    engine::LogCapture log;
    auto* root = engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>();
    engine.Step();
    ASSERT_NE(root->gameContext(), nullptr);
    auto teaser = root->gameContext()->injectionBinder().GetInstance<VisualUpgradeTeaserMaterialOperator>();
    ASSERT_NE(teaser, nullptr);
    // Two requests must give one object, or the materials could be set on one operator while its
    // user reads another.
    EXPECT_EQ(teaser,
              root->gameContext()->injectionBinder().GetInstance<VisualUpgradeTeaserMaterialOperator>());
    auto settings = MaterialSettings::def();
    ASSERT_NE(teaser->green_mat(), nullptr);
    ASSERT_NE(teaser->main_mat(), nullptr);
    EXPECT_NE(teaser->green_mat(), settings->green_mat);
    EXPECT_EQ(teaser->green_mat()->name, settings->green_mat->name);
    EXPECT_EQ(teaser->main_mat()->name, settings->main_mat->name);
    EXPECT_FALSE(teaser->isPlaying());  // nothing in the game starts the pulse
}

}  // namespace
