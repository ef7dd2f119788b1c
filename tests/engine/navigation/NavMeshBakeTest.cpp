// The navigation mesh baked ahead into the assets: loaded only when its key (the ground, the
// obstacles and the settings the bake reads) is the scene's, and then the very bytes a bake of
// the scene at run time gives.
#include <gtest/gtest.h>

#include <DetourAlloc.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/TempAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"

using namespace engine;
using namespace engine::navigation;

namespace {

// Owns one built mesh: the destructor hands the block back to Detour's allocator. Tests pass it to
// Build by reference, so a single destructor frees it once.
struct Data {
    BuiltNavMesh mesh;
    ~Data() { dtFree(mesh.data); }
    // Takes the size explicitly, so zero bytes inside the binary data do not end the string and a
    // comparison covers the whole block.
    std::string bytes() const {
        return {reinterpret_cast<const char*>(mesh.data), static_cast<size_t>(mesh.size)};
    }
};

// Sets up a 40 by 40 ground with a low step and a building that is an obstacle, plus a bake folder
// inside the temporary assets. The tests then compare where a mesh came from and what bytes it
// holds.
class NavMeshBakeTest : public ::testing::Test {
  public:
    void SetUp() override {
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(layers::Ground);
        ground->AddComponent<PlaneCollider>()->SetSize({40, 40});
        GameObject* step = GameObject::Create("Step");
        step->SetLayer(layers::Ground);
        // Centred at 0.1 with a height of 0.2, the step reaches from the ground plane up to 0.2.
        step->transform().SetPosition({12, 0.1f, 12});
        step->AddComponent<BoxCollider>()->SetSize({6, 0.2f, 6});
        building = GameObject::Create("Building");
        // Centred at 2 with a height of 4, the building stands on the ground and covers x and z
        // from -3 to 3, which is why the origin is not walkable.
        building->transform().SetPosition({0, 2, 0});
        building->AddComponent<BoxCollider>()->SetSize({6, 4, 6});
        building->AddComponent<NavMeshObstacle>();
        SetNavMeshBakeFolder((assets.root() / "NavMeshes").string());
    }
    // The folder is set through a free function and outlives the fixture, so it is reset before
    // the temporary assets go away.
    void TearDown() override { SetNavMeshBakeFolder({}); }

    // Runs the path that loads a bake or makes one, and returns which of the two happened. The
    // rescan has to come first, or a file written a moment ago could be missed.
    NavMeshSource Build(Data& d, const NavMeshBuildSettings& settings = {}) {
        Resources::Rescan();  // the bake may have just been written
        NavMeshSource source{};
        EXPECT_TRUE(BuildNavMeshData(engine, settings, d.mesh, &source));
        return source;
    }

    Engine engine;
    test::TempAssets assets;
    GameObject* building = nullptr;
    LogCapture log;
};

TEST_F(NavMeshBakeTest, ALoadedBakeIsByteForByteTheRunTimeBake) {
    Data first, loaded, fresh;
    // Nothing is stored under the key yet, so this call bakes and leaves its result in the bake
    // folder for the next one to load.
    EXPECT_EQ(Build(first), NavMeshSource::Baked);
    const uint64_t key = NavMeshInputKey(engine, {});
    Resources::Rescan();
    EXPECT_TRUE(Resources::Exists(BakedNavMeshPath(key)));
    EXPECT_EQ(Build(loaded), NavMeshSource::Loaded);
    // Bakes directly, without looking for a file, to get an independent mesh to compare with.
    ASSERT_TRUE(BakeNavMeshData(engine, {}, fresh.mesh));
    // Two empty meshes would compare equal, so the byte checks mean something only after this.
    ASSERT_GT(fresh.mesh.size, 0);
    EXPECT_EQ(loaded.mesh.size, fresh.mesh.size);
    EXPECT_TRUE(loaded.bytes() == fresh.bytes()) << "the loaded mesh differs from a bake";
    EXPECT_EQ(loaded.mesh.polygons, fresh.mesh.polygons);
    EXPECT_TRUE(first.bytes() == fresh.bytes()) << "two bakes of one scene differ";

    // The engine takes the loaded data as it takes a bake.
    ASSERT_TRUE(NavMesh::Build());
    EXPECT_EQ(NavMesh::polygonCount(), fresh.mesh.polygons);
    NavMeshHit hit;
    // The point at x = -10 is open ground, 7 units from the building's wall. The origin is 3 units
    // inside it, further than the reach of 1 given here.
    EXPECT_TRUE(NavMesh::SamplePosition({-10, 0, 0}, hit, 1));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1)) << "the obstacle was not carved";
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// Whatever the bake reads changes the key, so the old bake is not taken for the new scene.
TEST_F(NavMeshBakeTest, EveryInputOfTheBakeIsInItsKey) {
    {
        // Stores a bake of the unchanged scene first. Without it, Baked in the loop below would
        // prove only that no file existed, not that an old one was passed over.
        Data d;
        Build(d);
    }
    const uint64_t base = NavMeshInputKey(engine, {});
    // A change edits either the scene or the settings. Only scene edits need an undo, as the
    // settings are made anew for each change.
    struct Change {
        const char* name;
        std::function<void(NavMeshBakeTest&, NavMeshBuildSettings&)> apply;
        std::function<void(NavMeshBakeTest&)> undo;
    };
    const Change changes[] = {
        {"obstacle moved",
         [](auto& t, auto&) {
             t.building->transform().SetPosition({1, 2, 0});
         },
         [](auto& t) {
             t.building->transform().SetPosition({0, 2, 0});
         }},
        {"obstacle off",
         [](auto& t, auto&) { t.building->template GetComponent<NavMeshObstacle>()->SetEnabled(false); },
         [](auto& t) { t.building->template GetComponent<NavMeshObstacle>()->SetEnabled(true); }},
        {"ground added",
         [](auto&, auto&) {
             GameObject* more = GameObject::Create("More");
             more->SetLayer(layers::Ground);
             more->transform().SetPosition({-12, 0.1f, -12});
             more->AddComponent<BoxCollider>()->SetSize({4, 0.2f, 4});
         },
         [](auto& t) { t.engine.DestroyImmediate(t.engine.Find("More")); }},
        {"agent radius", [](auto&, auto& s) { s.agentRadius = 0.6f; }, [](auto&) {}},
        {"cell size", [](auto&, auto& s) { s.cellSize = 0.2f; }, [](auto&) {}},
        {"climb", [](auto&, auto& s) { s.agentMaxClimb = 0.3f; }, [](auto&) {}},
        {"ground layers", [](auto&, auto& s) { s.groundLayerMask |= 1; }, [](auto&) {}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        NavMeshBuildSettings settings;
        c.apply(*this, settings);
        engine.Step();  // colliders pick up their new placement
        EXPECT_NE(NavMeshInputKey(engine, settings), base);
        Data d;
        EXPECT_EQ(Build(d, settings), NavMeshSource::Baked);
        c.undo(*this);
        engine.Step();
    }
    // With the changes undone the key must return to its first value. A key that took in a running
    // counter or left-over state would differ here.
    EXPECT_EQ(NavMeshInputKey(engine, {}), base) << "the key depends on more than the scene";
}

// A file under the scene's key that is not its bake (cut short, another format, another key) is
// never used: the mesh is baked again, with a warning.
TEST_F(NavMeshBakeTest, AFileThatIsNotTheBakeOfItsKeyIsBakedAgain) {
    Data reference;
    ASSERT_TRUE(BakeNavMeshData(engine, {}, reference.mesh));
    const uint64_t key = NavMeshInputKey(engine, {});
    const std::string good = SerializeBakedNavMesh(key, reference.mesh);
    // Half of the good file, a complete file made for the neighbouring key, a short word followed
    // by 64 zero bytes, and an empty file.
    const std::string cases[] = {
        good.substr(0, good.size() / 2),
        SerializeBakedNavMesh(key + 1, reference.mesh),
        "VNAVBAKE" + std::string(64, '\0'),
        std::string(),
    };
    // Clears the bake folder, so the file under this key is the one the loop writes and not one
    // left by a bake.
    SetNavMeshBakeFolder({});
    for (const std::string& bytes : cases) {
        assets.Write(BakedNavMeshPath(key) + kBakedNavMeshExtension, bytes);
        // Cleared for each case, so the count below is of this case's warnings alone.
        log.Clear();
        Data d;
        EXPECT_EQ(Build(d), NavMeshSource::Baked) << bytes.size();
        EXPECT_TRUE(d.bytes() == reference.bytes());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << bytes.size();
    }
    // The good bytes at the same path do load, which shows that the cases above were refused for
    // their content and not for their place.
    assets.Write(BakedNavMeshPath(key) + kBakedNavMeshExtension, good);
    Data d;
    EXPECT_EQ(Build(d), NavMeshSource::Loaded);
}

}  // namespace
