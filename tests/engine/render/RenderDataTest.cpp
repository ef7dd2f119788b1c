/*
 * Checks what the engine hands over for drawing: materials and meshes loaded through Resources,
 * materials shared or copied between renderers, world bounds, and the queues RenderSystem builds.
 * The loading tests point the shared Resources root at a folder and set it back to empty
 * afterwards. The frame tests build an Engine, install a RenderSystem on it, place objects, run
 * Step and only then read isVisible and the queued items, which hold the last frame's result. They
 * end with Uninstall while the Engine is still alive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestAssets.h"

using namespace engine;

namespace {

// Fixture for tests that read the real assets folder. A fatal failure in SetUp makes gtest skip
// the test body, so a wrong folder gives one clear message instead of many failed loads.
class ShippedAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string assets = test::AssetsDir();
        ASSERT_TRUE(std::filesystem::is_directory(assets))
            << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
        Resources::SetRoot(assets);
    }
    void TearDown() override { Resources::SetRoot({}); }
};

TEST_F(ShippedAssets, MaterialAssetCarriesItsShaderAndValues) {
    auto mat = Resources::Load<Material>("Materials/Worker");
    ASSERT_NE(mat, nullptr);
    ASSERT_NE(mat->shader(), nullptr);
    EXPECT_EQ(mat->shader()->name(), "Standard");
    EXPECT_EQ(mat->renderQueue(), render_queue::Geometry);
    EXPECT_TRUE(mat->HasProperty("_OverlayAmount"));
    EXPECT_FLOAT_EQ(mat->GetFloat("_OverlayAmount"), 0.0f);
    // The colours are the files' (the art may change them; the loader must not). The road's is not
    // the default white, so a loader that dropped colours would show.
    for (const char* name : {"Worker", "Road"}) {
        auto m = Resources::Load<Material>(std::string("Materials/") + name);
        ASSERT_NE(m, nullptr) << name;
        // The file is parsed a second time here, past the loader, so the expected value does not
        // depend on the code under test. The comparison is exact: the same four floats in the same
        // order.
        std::ifstream file(test::AssetsDir() + "/Materials/" + name + ".mat");
        const auto rgba = nlohmann::json::parse(file)["colors"]["_Color"];
        EXPECT_EQ(m->color(), (Color{rgba[0].get<float>(), rgba[1].get<float>(), rgba[2].get<float>(),
                                     rgba[3].get<float>()}))
            << name;
    }
    EXPECT_FALSE(mat->HasProperty("_Cutoff"));
    // Transparent shaders put their materials in the transparent queue.
    auto smoke = Resources::Load<Material>("Materials/RadiationSmoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->renderQueue(), render_queue::Transparent);
}

TEST_F(ShippedAssets, PrimitiveMeshAssetsLoadWithBounds) {
    auto box = Resources::Load<Mesh>("Meshes/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->subMeshCount(), 1);
    // Six faces of two triangles, three indices each: 6 * 2 * 3 = 36. Extents are half sizes, so
    // 0.5 on each axis is a cube with sides of 1.
    EXPECT_EQ(box->subMeshes[0].size(), 36u);
    EXPECT_EQ(box->bounds().extents, (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST(Materials, BrokenMaterialFilesAreReportedNotLoaded) {
    auto dir = std::filesystem::temp_directory_path() / "vorsk_render_mat_test";
    std::filesystem::create_directories(dir / "Materials");
    std::filesystem::create_directories(dir / "Shaders");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the first Load. Good shows that the folder and the Flat shader work.
    std::ofstream(dir / "Shaders" / "Flat.shader") << "#pass Forward\n";
    std::ofstream(dir / "Materials" / "Good.mat") << R"({"shader": "Flat", "floats": {"_Glow": 2}})";
    std::ofstream(dir / "Materials" / "NoShader.mat") << R"({"shader": "Missing"})";
    std::ofstream(dir / "Materials" / "BadColor.mat") << R"({"shader": "Flat", "colors": {"_Color": 3}})";
    std::ofstream(dir / "Materials" / "Garbage.mat") << "not json";
    Resources::SetRoot(dir);
    LogCapture log;
    auto good = Resources::Load<Material>("Materials/Good");
    ASSERT_NE(good, nullptr);
    EXPECT_FLOAT_EQ(good->GetFloat("_Glow"), 2.0f);
    EXPECT_EQ(good->name, "Good");
    for (const char* bad : {"Materials/NoShader", "Materials/BadColor", "Materials/Garbage"}) {
        EXPECT_EQ(Resources::Load<Material>(bad), nullptr) << bad;
        // "Materials/" is 10 characters long, so Materials/NoShader is looked for in the log as
        // NoShader: the message has to name the asset that failed.
        EXPECT_TRUE(log.Contains(std::string(bad).substr(10))) << bad;
    }
    Resources::SetRoot({});
    std::filesystem::remove_all(dir);
}

TEST(Materials, CopiesAreIndependent) {
    Material a(std::make_shared<Shader>("S"));
    a.name = "A";
    a.SetFloat("_OverlayAmount", 0.25f);
    a.SetColorMain({1, 0, 0, 1});
    // Copied after a's values are set, so b starts with 0.25 and red and then overwrites both.
    // With shared property storage, a would read 1.0 and green below.
    Material b(a);
    b.SetFloat("_OverlayAmount", 1.0f);
    b.SetColorMain({0, 1, 0, 1});
    EXPECT_FLOAT_EQ(a.GetFloat("_OverlayAmount"), 0.25f);
    EXPECT_EQ(a.color(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(b.GetFloat("_OverlayAmount"), 1.0f);
    EXPECT_EQ(b.shader(), a.shader());
}

TEST(Renderers, SharedMaterialIsSharedAndMaterialsAreOwnCopies) {
    Engine engine;
    auto shared = std::make_shared<Material>(std::make_shared<Shader>("S"));
    shared->name = "Roof";
    shared->SetFloat("_OverlayAmount", 0);
    GameObject* one = GameObject::Create("one");
    GameObject* two = GameObject::Create("two");
    auto* r1 = one->AddComponent<MeshRenderer>();
    auto* r2 = two->AddComponent<MeshRenderer>();
    r1->sharedMaterials = {shared, shared};
    r2->SetSharedMaterial(shared);
    EXPECT_EQ(r1->sharedMaterials[1], r2->sharedMaterial());

    // Writing through the instance leaves the asset and the other renderer alone.
    auto own = r1->material();
    own->SetFloat("_OverlayAmount", 0.8f);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Roof (Instance)");
    EXPECT_FLOAT_EQ(shared->GetFloat("_OverlayAmount"), 0.0f);
    EXPECT_FLOAT_EQ(r2->sharedMaterial()->GetFloat("_OverlayAmount"), 0.0f);
    // One entry per slot, so 2. Asking for the list must not replace the copy already handed out,
    // which the next line checks by pointer.
    EXPECT_EQ(r1->materials().size(), 2u);
    EXPECT_EQ(r1->material(), own);  // made once
}

TEST(Renderers, MeshRendererBoundsFollowTheTransform) {
    Engine engine;
    GameObject* go = GameObject::Create("box");
    go->AddComponent<MeshFilter>()->SetMesh(meshes::Box({2, 4, 2}));
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform().SetPosition({10, 0, 0});
    go->transform().SetLocalScale({2, 1, 1});
    // The mesh has extents {1, 2, 1}; scaling x by 2 makes them {2, 2, 1}. No frame is run, so
    // bounds() has to work from the transform as it is at the call.
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-5);
    EXPECT_NEAR(b.extents.x, 2, 1e-5);
    EXPECT_NEAR(b.extents.y, 2, 1e-5);
    go->transform().SetEulerAngles({0, 90, 0});  // x and z extents swap
    b = r->bounds();
    EXPECT_NEAR(b.extents.x, 1, 1e-4);
    EXPECT_NEAR(b.extents.z, 2, 1e-4);
    EXPECT_EQ(r->subMeshCount(), 1);
}

TEST(Meshes, ShapesAreClosedAndCentred) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 extents;
    };
    // Extents are half the sizes passed in: the box {1, 2, 3} gives {0.5, 1, 1.5}. The plane lies
    // flat in x and z, so {4, 6} gives {2, 0, 3}.
    const Case cases[] = {
        {"box", meshes::Box({1, 2, 3}), {0.5f, 1, 1.5f}},
        {"plane", meshes::Plane({4, 6}), {2, 0, 3}},
        {"cylinder", meshes::Cylinder(1, 2, 16), {1, 1, 1}},
        {"sphere", meshes::Sphere(1, 16, 8), {1, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh->subMeshes[0].size() % 3, 0u) << c.name;
        EXPECT_EQ(c.mesh->normals.size(), c.mesh->vertices.size()) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.mesh->bounds().extents[i], c.extents[i], 1e-4) << c.name;
        EXPECT_NEAR(glm::length(c.mesh->bounds().center), 0, 1e-4) << c.name;
    }
}

}  // namespace

namespace {

// Headless frames still cull and sort: the null backend gets the same queues a GPU would.
TEST(RenderSystemHeadless, CullsByFrustumAndMaskAndSortsTheQueues) {
    Engine engine;
    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform().SetPosition({0, 0, -10});
    // Every layer bit is set but Water's. The water box below stands well inside the view, so only
    // the mask can hide it.
    cam->cullingMask = ~(1 << layers::Water);
    RenderSystem& render = RenderSystem::Install(engine);
    auto opaque = std::make_shared<Material>(std::make_shared<Shader>("O", render_queue::Geometry));
    auto glass = std::make_shared<Material>(std::make_shared<Shader>("T", render_queue::Transparent));
    auto box = [&](const char* name, Vector3 at, std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>()->SetMesh(meshes::Box());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    };
    // The camera is at z = -10 and looks along +z, so near is 10 away and far is 30. far is
    // created first, so creation order would give the wrong opaque queue and only a sort by
    // distance passes.
    MeshRenderer* far = box("far", {0, 0, 20}, opaque);
    MeshRenderer* near = box("near", {0, 0, 0}, opaque);
    MeshRenderer* glassFar = box("glassFar", {1, 0, 20}, glass);
    MeshRenderer* glassNear = box("glassNear", {1, 0, 0}, glass);
    MeshRenderer* behind = box("behind", {0, 0, -20}, opaque);
    MeshRenderer* aside = box("aside", {200, 0, 0}, opaque);
    MeshRenderer* water = box("water", {0, 1, 0}, opaque);
    water->gameObject().SetLayer(layers::Water);
    engine.Step();

    for (Renderer* r : {(Renderer*)far, (Renderer*)near, (Renderer*)glassFar, (Renderer*)glassNear})
        EXPECT_TRUE(r->isVisible()) << r->name();
    for (Renderer* r : {(Renderer*)behind, (Renderer*)aside, (Renderer*)water})
        EXPECT_FALSE(r->isVisible()) << r->name();
    // Opaque front to back, transparent back to front.
    ASSERT_EQ(render.opaqueItems().size(), 2u);
    // Near first lets the depth test reject what is hidden behind it. The glass runs the other
    // way, as blending needs what lies behind it to be drawn already.
    EXPECT_EQ(render.opaqueItems()[0].renderer, near);
    ASSERT_EQ(render.transparentItems().size(), 2u);
    EXPECT_EQ(render.transparentItems()[0].renderer, glassFar);

    // Moving into view shows it in the next frame.
    aside->transform().SetPosition({0, -1, 5});
    engine.Step();
    EXPECT_TRUE(aside->isVisible());
    EXPECT_EQ(render.opaqueItems().size(), 3u);
    // Without a backend that draws pixels there is no screenshot, and that is an error, not a blank file.
    LogCapture log;
    EXPECT_FALSE(render.SaveScreenshot("/tmp/vorsk_never_written.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no pixels"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/vorsk_never_written.png"));
    RenderSystem::Uninstall();
}

// A mesh renderer's bounds are kept from frame to frame; each thing they are made of must still
// show in the next frame's culling: a parent's move, a mesh swap, a mesh filter added late or gone.
TEST(RenderSystemHeadless, KeptBoundsFollowWhatTheyAreMadeOf) {
    Engine engine;
    GameObject* camGo = GameObject::Create("cam");
    camGo->AddComponent<Camera>();
    camGo->transform().SetPosition({0, 0, -10});
    RenderSystem& render = RenderSystem::Install(engine);
    GameObject* parent = GameObject::Create("parent");
    GameObject* go = GameObject::Create("box", &parent->transform());
    // The renderer is added before any filter, so it has to notice one that arrives later and
    // cannot look just once at creation.
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform().SetLocalPosition({0, 0, 5});
    // Each call runs one frame and reads its queue, so every change below gets a single Step to
    // show. The size check also rules out a stale second entry.
    auto seen = [&] {
        engine.Step();
        return render.opaqueItems().size() == 1 && render.opaqueItems()[0].renderer == r;
    };
    EXPECT_FALSE(seen()) << "no mesh filter yet: nothing to draw";
    auto* filter = go->AddComponent<MeshFilter>();
    filter->SetMesh(meshes::Box());
    EXPECT_TRUE(seen()) << "the filter added after the renderer";
    parent->transform().SetPosition({300, 0, 0});
    EXPECT_FALSE(seen()) << "the parent moved it out of view";
    EXPECT_FALSE(r->isVisible());
    // A mesh big enough to reach back into view, on the same transform.
    filter->SetMesh(meshes::Box({700, 1, 1}));
    // Centred at x = 300 and 700 wide, the box spans x from -50 to 650, which covers the camera's
    // axis at x = 0. Bounds renewed only when the transform changes would still leave it hidden.
    EXPECT_TRUE(seen()) << "a bigger mesh";
    Destroy(filter);
    EXPECT_FALSE(seen()) << "the filter destroyed";
    go->AddComponent<MeshFilter>()->SetMesh(meshes::Box({700, 1, 1}));
    EXPECT_TRUE(seen()) << "a new filter";
    RenderSystem::Uninstall();
}

// Renderers that stand still are culled through the grid of cells; what the camera sees must be
// what a test of each renderer alone gives, as the camera turns, a member moves or is switched off.
TEST(RenderSystemHeadless, GridCullingSeesWhatEachRendererAloneWould) {
    Engine engine;
    GameObject* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    RenderSystem& render = RenderSystem::Install(engine);
    std::vector<MeshRenderer*> boxes;
    for (int x = -60; x <= 60; x += 6)
        for (int z = -60; z <= 60; z += 6) {
            GameObject* go = GameObject::Create("box");
            go->transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
            go->AddComponent<MeshFilter>()->SetMesh(meshes::Box());
            boxes.push_back(go->AddComponent<MeshRenderer>());
        }
    auto check = [&](const char* what) {
        // The expected answer is worked out box by box against the camera as it now stands, while
        // isVisible() comes from the last frame. So a Step has to lie between a change and a call
        // of check.
        const Matrix4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        int seen = 0;
        for (MeshRenderer* r : boxes) {
            const bool alone = r->enabled() && r->gameObject().activeInHierarchy() &&
                               RenderSystem::IsVisibleTo(r->bounds(), vp);
            EXPECT_EQ(r->isVisible(), alone)
                << what << ": " << r->transform().position().x << ", " << r->transform().position().z;
            seen += alone;
        }
        // Each box is one draw item, so the queue is as long as the count of visible boxes. This
        // catches a box queued twice although its flag is right.
        EXPECT_EQ(static_cast<int>(render.opaqueItems().size()), seen) << what;
        return seen;
    };
    camGo->transform().SetPosition({0, 5, -70});
    engine.RunFrames(10);  // long enough for every box to be in the grid
    const int ahead = check("looking along +z");
    // A view that took in all 441 boxes (21 by 21) or none would prove little about culling, so
    // both ends are ruled out.
    EXPECT_GT(ahead, 0);
    EXPECT_LT(ahead, static_cast<int>(boxes.size()));
    camGo->transform().SetEulerAngles({0, 90, 0});
    engine.Step();
    check("turned to +x");
    MeshRenderer* mover = nullptr;
    for (MeshRenderer* r : boxes)
        if (!r->isVisible()) mover = r;
    ASSERT_NE(mover, nullptr);
    mover->transform().SetPosition({30, 0, -68});  // into view, out of its cell
    // Seen from {0, 5, -70} along +x, the new place is 30 ahead, 5 down and 2 to the side. A box
    // still culled by its old cell would stay hidden in this frame.
    engine.Step();
    check("a member moved into view");
    EXPECT_TRUE(mover->isVisible());
    engine.RunFrames(10);  // settles again in its new cell
    check("settled again");
    mover->gameObject().SetActive(false);
    engine.Step();
    check("switched off");
    EXPECT_FALSE(mover->isVisible());
    mover->gameObject().SetActive(true);
    engine.Step();
    check("switched on");
    EXPECT_TRUE(mover->isVisible());
    RenderSystem::Uninstall();
}

// A sprite renderer draws its sprite's rect of the texture: the quad's uvs span that part only.
TEST_F(ShippedAssets, SpriteRendererDrawsOnlyItsRectOfTheTexture) {
    Engine engine;
    RenderSystem& render = RenderSystem::Install(engine);
    GameObject* camGo = GameObject::Create("Camera");
    camGo->AddComponent<Camera>();
    camGo->transform().SetPosition({0, 0, -5});
    auto* sr = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sr->sprite = std::make_shared<Sprite>();
    sr->sprite->texture = "Textures/Particles/Coin";  // 64 x 64

    struct Case {
        Rect rect;
        Rect uv;  // x, y, width, height in 0..1
    };
    // The uv is the rect divided by the texture's 64 texel sides: 16/64 = 0.25 and 32/64 = 0.5 for
    // the first. The last rect runs from 48 to 80, so its uv width stops at (64 - 48) / 64 = 0.25.
    const Case cases[] = {
        {{16, 32, 16, 16}, {0.25f, 0.5f, 0.25f, 0.25f}},
        {{0, 0, 64, 32}, {0, 0, 1, 0.5f}},
        {{48, 0, 32, 64}, {0.75f, 0, 0.25f, 1}},  // reaches past the edge: clipped to the texture
    };
    for (const Case& c : cases) {
        // One sprite object serves all the cases and only its rect is edited, so a quad kept per
        // sprite without regard to the rect would fail from the second case on.
        sr->sprite->rect = c.rect;
        engine.Step();
        ASSERT_EQ(render.transparentItems().size(), 1u);
        const DrawItem& item = render.transparentItems()[0];
        ASSERT_NE(item.mainTexture, nullptr);
        EXPECT_EQ(item.mainTexture->width(), 64);
        ASSERT_NE(item.mesh, nullptr);
        // Starting far outside 0..1 with the ends swapped lets the first uv set both, and min and
        // max make the order of the quad's corners irrelevant.
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Vector2 uv : item.mesh->uv) {
            lo = glm::min(lo, uv);
            hi = glm::max(hi, uv);
        }
        EXPECT_NEAR(lo.x, c.uv.x, 1e-6f) << c.rect.x;
        EXPECT_NEAR(lo.y, c.uv.y, 1e-6f) << c.rect.y;
        EXPECT_NEAR(hi.x, c.uv.x + c.uv.width, 1e-6f) << c.rect.width;
        EXPECT_NEAR(hi.y, c.uv.y + c.uv.height, 1e-6f) << c.rect.height;
        // The quad keeps the sprite's size: the uvs change, not the placement.
        Vector3 size = TransformBounds(item.mesh->bounds(), item.model).size();
        // 100 pixels make one unit here, so a width of 16 gives 0.16. The clipped rect still
        // measures 32 / 100 = 0.32, though its uvs cover only 16 texels.
        EXPECT_NEAR(size.x, c.rect.width / 100.0f, 1e-5f);
    }
    // A sprite without a texture still draws its quad, untextured, with the whole uv square.
    sr->sprite = std::make_shared<Sprite>();
    sr->sprite->rect = {0, 0, 50, 50};
    engine.Step();
    ASSERT_EQ(render.transparentItems().size(), 1u);
    EXPECT_EQ(render.transparentItems()[0].mainTexture, nullptr);
    EXPECT_EQ(sr->texture(), nullptr);
    // There is no texture size to divide the 50 x 50 rect by, so the uvs do not depend on it and
    // this corner sits at {1, 1}.
    EXPECT_EQ(render.transparentItems()[0].mesh->uv[2], (Vector2{1, 1}));
    RenderSystem::Uninstall();
}

}  // namespace
