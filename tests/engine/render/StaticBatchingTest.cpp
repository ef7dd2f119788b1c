#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatching.h"

using namespace engine;

namespace {

// A camera looking at a row of boxes; the render system's opaque queue feeds the batching, as
// the GL backend does each frame.
class StaticRow : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* camGo = GameObject::Create("cam");
        camGo->AddComponent<Camera>();
        camGo->transform().SetPosition({0, 0, -10});
        render = &RenderSystem::Install(engine);
    }
    void TearDown() override { RenderSystem::Uninstall(); }

    MeshRenderer* Box(const char* name, Vector3 at, std::shared_ptr<Material> m, bool isStatic = true) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>()->SetMesh(meshes::Box());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        r->isStatic = isStatic;
        return r;
    }
    // One frame: the queue, then the plan of it.
    void Frame() {
        engine.Step();
        batching.Plan(render->opaqueItems(), rest);
    }
    const StaticBatching::Batch* BatchOf(const Material* m) const {
        for (const auto& b : batching.batches())
            if (b.material == m) return &b;
        return nullptr;
    }
    size_t DrawnIndices(const Material* m) const {
        size_t n = 0;
        if (const auto* b = BatchOf(m))
            for (const auto& [first, count] : b->ranges) n += count;
        return n;
    }
    std::vector<const Renderer*> Rest() const {
        std::vector<const Renderer*> out;
        for (const DrawItem* i : rest) out.push_back(i->renderer);
        return out;
    }

    Engine engine;
    RenderSystem* render = nullptr;
    StaticBatching batching;
    std::vector<const DrawItem*> rest;
    std::shared_ptr<Material> stone = std::make_shared<Material>(std::make_shared<Shader>("Stone"));
    std::shared_ptr<Material> wood = std::make_shared<Material>(std::make_shared<Shader>("Wood"));
    std::shared_ptr<Material> glass =
        std::make_shared<Material>(std::make_shared<Shader>("Glass", render_queue::Transparent));
};

TEST_F(StaticRow, StaticRenderersMergePerMaterialInWorldSpace) {
    const size_t boxIndices = meshes::Box()->subMeshes[0].size();
    Box("a", {-2, 0, 0}, stone);
    Box("b", {0, 0, 0}, stone);
    Box("c", {2, 0, 0}, wood);
    Box("aside", {200, 0, 0}, wood);  // held, but out of view: not drawn
    MeshRenderer* walker = Box("walker", {0, 1, 0}, stone, false);
    Frame();
    // Two batches, the walker drawn on its own; neighbouring members are one range.
    ASSERT_NE(BatchOf(stone.get()), nullptr);
    ASSERT_NE(BatchOf(wood.get()), nullptr);
    EXPECT_EQ(BatchOf(stone.get())->ranges.size(), 1u);
    EXPECT_EQ(DrawnIndices(stone.get()), 2 * boxIndices);
    EXPECT_EQ(DrawnIndices(wood.get()), boxIndices);
    EXPECT_EQ(Rest(), (std::vector<const Renderer*>{walker}));
    // The box's first vertex, placed by its transform: the batch draws with no model matrix.
    const auto& v = BatchOf(wood.get())->vertices;
    ASSERT_GE(v.size(), 3u);
    const Vector3 local = meshes::Box()->vertices[0];
    EXPECT_FLOAT_EQ(v[0], local.x + 2);
    EXPECT_FLOAT_EQ(v[1], local.y);
    EXPECT_FLOAT_EQ(v[2], local.z);
    EXPECT_EQ(batching.rebuilds(), 2);

    // Steady frames rebuild nothing.
    Frame();
    Frame();
    EXPECT_EQ(batching.rebuilds(), 2);
}

TEST_F(StaticRow, SwitchedOffOrCulledMembersAreLeftOutWithoutARebuild) {
    const size_t boxIndices = meshes::Box()->subMeshes[0].size();
    Box("a", {-2, 0, 0}, stone);
    MeshRenderer* b = Box("b", {0, 0, 0}, stone);
    MeshRenderer* c = Box("c", {2, 0, 0}, stone);
    Frame();
    const int built = batching.rebuilds();
    const uint64_t version = BatchOf(stone.get())->version;

    // A tile state switches the middle one off: the batch draws the two ends as two ranges.
    b->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(BatchOf(stone.get())->ranges.size(), 2u);
    EXPECT_EQ(DrawnIndices(stone.get()), 2 * boxIndices);
    // Disabling the renderer alone counts too.
    c->SetEnabled(false);
    Frame();
    EXPECT_EQ(DrawnIndices(stone.get()), boxIndices);
    c->SetEnabled(true);
    b->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(DrawnIndices(stone.get()), 3 * boxIndices);
    EXPECT_EQ(BatchOf(stone.get())->ranges.size(), 1u);
    EXPECT_EQ(batching.rebuilds(), built);
    EXPECT_EQ(BatchOf(stone.get())->version, version);
}

TEST_F(StaticRow, NewcomersRebuildMoversLeaveAndOthersDrawAlone) {
    const size_t boxIndices = meshes::Box()->subMeshes[0].size();
    Box("a", {-2, 0, 0}, stone);
    Frame();
    const int built = batching.rebuilds();

    // An object switched on for the first time (a bought upgrade) joins in the same frame.
    Box("prop", {2, 0, 0}, stone);
    Frame();
    EXPECT_EQ(batching.rebuilds(), built + 1);
    EXPECT_EQ(DrawnIndices(stone.get()), 2 * boxIndices);
    EXPECT_TRUE(rest.empty());

    // A "static" object that moves anyway draws alone from then on, where it now is.
    MeshRenderer* mover = Box("mover", {0, 2, 0}, stone);
    Frame();
    mover->transform().SetPosition({0, -2, 0});
    Frame();
    EXPECT_EQ(Rest(), (std::vector<const Renderer*>{mover}));
    EXPECT_EQ(DrawnIndices(stone.get()), 2 * boxIndices);
    mover->transform().SetPosition({0, -1, 0});
    Frame();
    EXPECT_EQ(Rest(), (std::vector<const Renderer*>{mover}));

    // A renderer with its own copy of the material gets a batch of its own (drawn with the copy's
    // values); transparent ones are never merged.
    MeshRenderer* window = Box("window", {1, 1, 0}, glass);
    MeshRenderer* tinted = Box("tinted", {-1, 1, 0}, stone);
    tinted->material()->SetFloat("_OverlayAmount", 0.5f);
    Frame();
    EXPECT_EQ(DrawnIndices(stone.get()), 2 * boxIndices);
    EXPECT_EQ(DrawnIndices(tinted->sharedMaterial().get()), boxIndices);
    batching.Plan(render->transparentItems(), rest);
    EXPECT_EQ(Rest(), (std::vector<const Renderer*>{window}));
}

}  // namespace
