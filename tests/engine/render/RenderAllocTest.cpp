// The steady render frame allocates nothing: this binary replaces the global operator new with a
// counting one and renders a small scene with the null backend (culling, queues, sorting, the
// outline passes and their command lists all run).
#include <gtest/gtest.h>

#include "tests/support/CountingNew.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "rendering/outline/OrvikFoamOutlineFeature.h"
#include "rendering/outline/OrvikOutlineFeature.h"
#include "tests/support/TestAssets.h"

using namespace engine;

namespace {

class SteadyRenderFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string assets = test::AssetsDir();
        ASSERT_TRUE(std::filesystem::is_directory(assets))
            << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
        Resources::SetRoot(assets);
        render = &RenderSystem::Install(engine);
        outline = std::make_shared<rendering::OrvikOutlineFeature>();
        render->AddFeature(outline);
        foam = std::make_shared<rendering::OrvikFoamOutlineFeature>();
        render->AddFeature(foam);
    }
    void TearDown() override {
        RenderSystem::Uninstall();
        Resources::SetRoot({});
    }

    GameObject* Box(const char* name, Vector3 at, std::shared_ptr<Material> material) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>()->SetMesh(meshes::Box());
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return go;
    }

    // Renders `frames` frames and returns the allocations made inside them.
    long CountRenderAllocations(int frames) {
        return test::AllocationsDuring([&] {
            for (int i = 0; i < frames; ++i) render->Render();
        });
    }

    Engine engine;
    RenderSystem* render = nullptr;
    std::shared_ptr<rendering::OrvikOutlineFeature> outline;
    std::shared_ptr<rendering::OrvikFoamOutlineFeature> foam;
};

TEST_F(SteadyRenderFrame, SmallSceneWithOutlinesAllocatesNothing) {
    // Two cameras of the same depth (the order must come out the same without a sort buffer).
    for (const char* name : {"Main Camera", "Second Camera"}) {
        GameObject* camGo = GameObject::Create(name);
        camGo->AddComponent<Camera>();
        camGo->transform().SetPosition({0, 2, -12});
    }
    auto opaque = std::make_shared<Material>(std::make_shared<Shader>("Flat"));
    auto glass = std::make_shared<Material>(std::make_shared<Shader>("Glass", render_queue::Transparent));
    for (int i = 0; i < 12; ++i)
        Box("Box", {static_cast<float>(i % 4) * 2 - 3, 0, static_cast<float>(i / 4) * 2},
            i % 3 ? opaque : glass);
    Box("Outlined", {0, 1, 0}, opaque)->AddComponent<rendering::OutlineBehaviour>();
    Box("Foamed", {2, 1, 0}, opaque)->AddComponent<rendering::FoamOutlineBehaviour>();
    GameObject* spriteGo = GameObject::Create("Sprite");
    auto* sprite = spriteGo->AddComponent<SpriteRenderer>();
    sprite->sprite = std::make_shared<Sprite>();
    sprite->sprite->texture = "Textures/Particles/Coin";
    sprite->sprite->rect = {0, 0, 16, 16};

    // First frames make the pools, the gpu-side caches and the sprite quad; the still renderers
    // join the culling grid once their bounds have held a few frames.
    engine.RunFrames(8);
    ASSERT_GT(render->stats().itemsDrawn, 12);
    ASSERT_EQ(render->stats().cameras, 2);
    ASSERT_EQ(outline->pass()->renderObjectCount(), 1u);
    ASSERT_EQ(foam->pass()->renderObjectCount(), 1u);
    ASSERT_NE(sprite->texture(), nullptr) << "the sprite's texture loads";

    EXPECT_EQ(CountRenderAllocations(20), 0);
    EXPECT_EQ(render->backend().liveTemporaryTextures(), 0);
}

TEST_F(SteadyRenderFrame, TheHookCountsWhatTheFrameAllocates) {
    // A feature whose pass makes a new list each frame: the counter must see it.
    struct Wasteful : ScriptableRendererFeature, ScriptableRenderPass {
        std::vector<std::unique_ptr<int>> kept;
        void Create() override {}
        void AddRenderPasses(ScriptableRenderer& r, RenderingData&) override { r.EnqueuePass(this); }
        void Execute(ScriptableRenderContext&, RenderingData&) override {
            kept.push_back(std::make_unique<int>(1));
        }
    };
    GameObject::Create("Camera")->AddComponent<Camera>();
    render->AddFeature(std::make_shared<Wasteful>());
    engine.RunFrames(2);
    EXPECT_GE(CountRenderAllocations(5), 5);
}

}  // namespace
