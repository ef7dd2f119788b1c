/*
 * Boots the application from its real asset data and checks that it moves on to the Game scene
 * without logging an error. It is compiled only when VORSK_FRAME_HAS_ASSETS is set, and
 * VORSK_ASSETS must name the asset directory at run time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frame/AppRoot.h"
#include "frame/GeneralConfigInstaller.h"
#include "frame/LazyInjectEngine.h"
#include "frame/LoadingScreenView.h"
#include "ioc/Context.h"

#if VORSK_FRAME_HAS_ASSETS
#include "engine/assets/SceneLoader.h"

namespace {

TEST(ApplicationScene, BootsFromItsDataAndLoadsTheGameScene) {
    // The context and the injection engine keep static state, which would otherwise carry over
    // from an earlier test.
    ioc::Context::ResetFirstContext();
    LazyInjectEngine::Reset();
    engine::Engine engine;
    engine::LogCapture log;
    const char* assets = std::getenv("VORSK_ASSETS");
    ASSERT_NE(assets, nullptr);
    ASSERT_TRUE(engine::assets::Install(engine, assets));
    ASSERT_TRUE(engine.scenes().LoadScene(0));

    auto* root = engine.FindFirstObjectOfType<AppRoot>();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Installers.size(), 1u);
    EXPECT_NE(dynamic_cast<GeneralConfigInstaller*>(root->Installers[0].get()), nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, unlike a
    // plain pointer.
    engine::Ref<LoadingScreenView> screen(engine.FindFirstObjectOfType<LoadingScreenView>());
    ASSERT_TRUE(screen);

    engine.RunFor(5);
    ASSERT_NE(engine.scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Game");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[CONTEXT::Binding] GeneralConfigInstaller ("));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[CONTEXT] Launch time "));
    EXPECT_FALSE(screen);  // faded out after the load
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    LazyInjectEngine::Reset();
}

}  // namespace
#endif
