#include <gtest/gtest.h>

#include <array>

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

// Each triangle of a batch as world positions, in draw order.
std::vector<std::array<Vector3, 3>> Triangles(const StaticBatching::Batch& b) {
    std::vector<std::array<Vector3, 3>> out;
    auto at = [&](uint32_t i) {
        const float* v = &b.vertices[static_cast<size_t>(i) * StaticBatching::kFloatsPerVertex];
        return Vector3{v[0], v[1], v[2]};
    };
    for (size_t t = 0; t + 2 < b.indices.size(); t += 3)
        out.push_back({at(b.indices[t]), at(b.indices[t + 1]), at(b.indices[t + 2])});
    return out;
}

TEST_F(StaticRow, TheBatchRunsBackwardsSoHiddenLayersFailTheDepthTest) {
    // Three stacked slabs, as the ground's grass, plot and paving: each later one lies over the
    // earlier. Drawn from the last triangle of the last member to the first of the first, with a
    // strict depth test, the top layer is shaded first and the ones under it are rejected.
    const auto mesh = meshes::Box();
    const size_t tris = mesh->subMeshes[0].size() / 3;
    Box("grass", {0, 0, 0}, stone);
    MeshRenderer* plot = Box("plot", {0, 0.01f, 0}, stone);
    Box("paving", {0, 0.02f, 0}, stone);
    Frame();
    const StaticBatching::Batch* b = BatchOf(stone.get());
    ASSERT_NE(b, nullptr);
    const auto drawn = Triangles(*b);
    ASSERT_EQ(drawn.size(), 3 * tris);
    for (size_t member = 0; member < 3; ++member)
        for (size_t t = 0; t < tris; ++t) {
            const auto& want = mesh->subMeshes[0];
            const Vector3 lift{0, 0.01f * static_cast<float>(2 - member), 0};
            const auto& got = drawn[member * tris + t];
            const size_t src = tris - 1 - t;
            for (size_t k = 0; k < 3; ++k) {
                const Vector3 p = mesh->vertices[want[3 * src + k]] + lift;
                EXPECT_NEAR(glm::length(got[k] - p), 0.0f, 1e-5f) << "member " << member << " triangle " << t;
            }
        }
    // One range over the whole list, from its start.
    ASSERT_EQ(b->ranges.size(), 1u);
    EXPECT_EQ(b->ranges[0], (std::pair<size_t, size_t>{0, 3 * tris * 3}));
    // The middle one switched off leaves the top and the bottom, still backwards.
    plot->gameObject().SetActive(false);
    Frame();
    ASSERT_EQ(b->ranges.size(), 2u);
    EXPECT_EQ(b->ranges[0], (std::pair<size_t, size_t>{0, tris * 3}));
    EXPECT_EQ(b->ranges[1], (std::pair<size_t, size_t>{2 * tris * 3, tris * 3}));
}

TEST_F(StaticRow, AMirroredMemberIsWoundAsTheOthersForFaceCulling) {
    // The front face of each triangle, from its winding, must point where its normal points, for
    // a mirrored object too (its transform turns the winding round); else culling drops its fronts.
    Box("plain", {-2, 0, 0}, stone);
    MeshRenderer* mirrored = Box("mirrored", {2, 0, 0}, stone);
    mirrored->transform().SetLocalScale({-1, 1, 1});
    Frame();
    const StaticBatching::Batch* b = BatchOf(stone.get());
    ASSERT_NE(b, nullptr);
    std::array<int, 2> agree{0, 0}, total{0, 0};
    for (size_t t = 0; t + 2 < b->indices.size(); t += 3) {
        const float* v[3];
        for (size_t k = 0; k < 3; ++k)
            v[k] = &b->vertices[static_cast<size_t>(b->indices[t + k]) * StaticBatching::kFloatsPerVertex];
        const Vector3 p0{v[0][0], v[0][1], v[0][2]}, p1{v[1][0], v[1][1], v[1][2]},
            p2{v[2][0], v[2][1], v[2][2]};
        const Vector3 n{v[0][3], v[0][4], v[0][5]};
        const int which = p0.x > 0 ? 1 : 0;
        ++total[which];
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), n) > 0) ++agree[which];
    }
    ASSERT_GT(total[0], 0);
    EXPECT_EQ(total[0], total[1]);
    // Whichever way the box's own winding runs, both members run it the same way.
    EXPECT_TRUE(agree[0] == 0 || agree[0] == total[0]) << agree[0] << " of " << total[0];
    EXPECT_EQ(agree[1], agree[0]);
}

}  // namespace
