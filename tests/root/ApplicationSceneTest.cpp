/*
 * Boots the application from its built assets and checks the result from outside. Scene 0 is
 * loaded first, the installers listed on AppRoot are examined, and the engine is then run until
 * the "Game" scene should be active. The captured log serves as evidence: it must hold one binding
 * line per installer, a launch time and no error. The capture is created before the assets are
 * installed, so messages from the load itself count too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frame/config/GeneralConfigInstaller.h"
#include "frame/loading/LoadingScreenView.h"
#include "ioc/Context.h"
#include "kit/LazyInjectEngine.h"
#include "root/AppRoot.h"

#include "engine/assets/SceneLoader.h"
#include "tests/support/TestAssets.h"

using namespace vorsk;

namespace {

TEST(ApplicationScene, BootsFromItsDataAndLoadsTheGameScene) {
    // Both resets act on static state, which an earlier test in the same process could have left
    // behind.
    ioc::Context::ResetFirstContext();
    LazyInjectEngine::Reset();
    engine::Engine engine;
    engine::LogCapture log;
    const std::string assets = test::AssetsDir();
    ASSERT_TRUE(std::filesystem::is_directory(assets))
        << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
    ASSERT_TRUE(engine::assets::Install(engine, assets));
    ASSERT_TRUE(engine.scenes().LoadScene(0));

    auto* root = engine.FindFirstObjectOfType<AppRoot>();
    ASSERT_NE(root, nullptr);
    // Every listed package resolved; the general configuration is among them.
    ASSERT_FALSE(root->Installers.empty());
    int configs = 0;
    for (auto& installer : root->Installers) {
        ASSERT_TRUE(installer);
        if (dynamic_cast<GeneralConfigInstaller*>(installer.get())) ++configs;
    }
    EXPECT_EQ(configs, 1);
    // The Ref is read twice: it must hold the view here and turn false once the view has been
    // destroyed, which a raw pointer could not show.
    engine::Ref<LoadingScreenView> screen(engine.FindFirstObjectOfType<LoadingScreenView>());
    ASSERT_TRUE(screen);

    engine.RunFor(5);
    ASSERT_NE(engine.scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Game");
    for (auto& installer : root->Installers)
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[CONTEXT::Binding] " + installer->ToString()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[CONTEXT] Launch time "));
    EXPECT_FALSE(screen);  // faded out after the load
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0)
        << ::testing::PrintToString(log.Texts(engine::LogLevel::Error));
    LazyInjectEngine::Reset();
}

}  // namespace
