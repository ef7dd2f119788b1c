// The build bakes the game's navigation mesh into the built assets: the game scene finds the bake
// of its own ground, loads it instead of baking, and what it loads is what a bake gives.
#include <gtest/gtest.h>

#include <DetourAlloc.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/storage/Storage.h"
#include "ioc/Context.h"
#include "kit/LazyInjectEngine.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestAssets.h"

using namespace vorsk;
using namespace engine::navigation;

namespace {

TEST(ShippedNavMesh, TheGameSceneLoadsTheBuildsBakeOfItsGround) {
    ioc::Context::ResetFirstContext();
    LazyInjectEngine::Reset();
    test::ScratchDir data("shipped-navmesh");
    // The persistent data path is process-wide, so the old value is kept here and put back as the
    // last step.
    const std::string previousData = engine::Storage::persistentDataPath();
    engine::Storage::SetPersistentDataPath(data.path());
    engine::Engine engine;
    const std::string assets = test::AssetsDir();
    ASSERT_TRUE(std::filesystem::is_directory(assets / std::filesystem::path("NavMeshes")))
        << "the build did not bake into '" << assets << "' (target vorsk_navmeshes)";
    ASSERT_TRUE(engine::assets::Install(engine, assets));
    ASSERT_TRUE(engine.scenes().LoadScene(0));
    // Stops at the first frame where the game scene is active and its mesh is built. Using up the
    // 600 frames is not a failure in itself; the built() assertion after the loop reports it.
    for (int frame = 0; frame < 600; ++frame) {
        engine.Step();
        auto* scene = engine.scenes().GetActiveScene();
        if (scene && scene->name() == "Game" && NavigationSystem::For(engine).built()) break;
    }
    NavigationSystem& nav = NavigationSystem::For(engine);
    ASSERT_TRUE(nav.built());
    // Read before the test calls BuildNavMeshData itself, so the answer is about the scene's own
    // mesh.
    EXPECT_EQ(LastNavMeshSource(), NavMeshSource::Loaded) << "the game scene baked its mesh at run time";

    // The resource path follows from the key, and the key from the loaded scene and the navigation
    // settings. A bake stored under a different key would make the Exists check fail.
    const uint64_t key = NavMeshInputKey(engine, nav.settings());
    EXPECT_TRUE(engine::Resources::Exists(BakedNavMeshPath(key)));
    BuiltNavMesh loaded, baked;
    NavMeshSource source{};
    ASSERT_TRUE(BuildNavMeshData(engine, nav.settings(), loaded, &source));
    ASSERT_TRUE(BakeNavMeshData(engine, nav.settings(), baked));
    EXPECT_EQ(source, NavMeshSource::Loaded);
    // Equal sizes are asserted first, because memcmp reads baked.size bytes from both buffers and
    // would run past a shorter loaded one.
    ASSERT_EQ(loaded.size, baked.size);
    EXPECT_EQ(std::memcmp(loaded.data, baked.data, static_cast<size_t>(baked.size)), 0)
        << "the loaded mesh is not the run-time bake";
    EXPECT_EQ(loaded.polygons, nav.polygonCount());
    // The test owns both data buffers and releases them with Detour's own dtFree, not with delete
    // or free.
    dtFree(loaded.data);
    dtFree(baked.data);
    LazyInjectEngine::Reset();
    engine::Storage::SetPersistentDataPath(previousData);
}

}  // namespace
