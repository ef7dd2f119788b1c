/*
 * Checks the outline features by rendering frames on a null backend and reading the recorded
 * command lists, so no pixels are compared. A test places boxes with outline behaviours, changes
 * the settings of a layer, steps the engine and inspects the targets, draws, shader values and
 * clip rectangles of that frame. The Gauss weight tables are tested on their own first. The foam
 * variant, a behaviour without any feature, and the layers loaded from assets follow at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "rendering/outline/OrvikFoamOutlineFeature.h"
#include "rendering/outline/OrvikOutlineFeature.h"
#include "rendering/outline/OutlinePipeline.h"
#include "tests/support/TestAssets.h"

using namespace engine;
using namespace rendering;

namespace {

TEST(GaussSamples, TableForAWidthAndClampedWidths) {
    GaussSamplesCache cache;
    // The references are kept while further widths are requested and their addresses compared
    // later, so the cache must not move an array once it has handed it out.
    const std::vector<float>& w4 = cache.Get(4);
    ASSERT_EQ(w4.size(), 32u);
    // sigma = 2: 1/sqrt(8 pi) * e^(-i^2/8)
    const float expected[] = {0.19947114f, 0.17603266f, 0.12098536f, 0.06475880f};
    // The weight at i = 1 is 0.19947 * e^(-1/8) = 0.17603. Entries from the width onwards are
    // exactly zero, which is why the second loop does not use a tolerance.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w4[i], expected[i], 1e-6f) << i;
    for (int i = 4; i < 32; ++i) EXPECT_EQ(w4[i], 0.0f) << i;

    // Width 1 has sigma 0.5: one weight 1/sqrt(pi/2).
    const std::vector<float>& w1 = cache.Get(1);
    EXPECT_NEAR(w1[0], 0.79788456f, 1e-6f);
    EXPECT_EQ(w1[1], 0.0f);

    // Out-of-range widths share the arrays of 1 and 32, built once.
    EXPECT_EQ(&cache.Get(0), &w1);
    EXPECT_EQ(&cache.Get(-7), &w1);
    const std::vector<float>& w32 = cache.Get(32);
    EXPECT_EQ(&cache.Get(50), &w32);
    EXPECT_EQ(&cache.Get(4), &w4);
    // At the full width of 32 even the last entry is inside the reach and so must not be zero.
    EXPECT_GT(w32[31], 0.0f);
    // Width 5 was never requested; tables are built on demand and not for the whole range up
    // front.
    EXPECT_FALSE(cache.Has(5));
}

// The half-size filter taps every other pixel of the same reach: its weights are the full-size
// ones at even offsets, scaled to the same total, so a filled mask blurs to the same value.
TEST(GaussSamples, HalfSizeWeightsKeepTheReachAndTheTotal) {
    GaussSamplesCache cache;
    for (int width : {1, 2, 8, 10, 25, 32, 40}) {
        const std::vector<float>& full = cache.Get(width);
        const std::vector<float>& half = cache.GetHalf(width);
        const int c = std::clamp(width, 1, 32);
        ASSERT_EQ(half.size(), 16u);
        // The kernel is symmetric and stores one side only, so the centre counts once and every
        // other weight twice.
        float fullSum = full[0], halfSum = half[0];
        for (int i = 1; i < 32; ++i) fullSum += 2 * full[i];
        for (int j = 1; j < 16; ++j) halfSum += 2 * half[j];
        EXPECT_NEAR(halfSum, fullSum, 1e-5f) << width;
        for (int j = 0; j < 16; ++j) {
            // Ratios to the centre are compared because the half table is scaled as a whole. For
            // width 10, j = 0 to 4 stand for the offsets 0, 2, 4, 6 and 8; j = 5 would be offset
            // 10, outside the reach, and must be zero.
            if (2 * j < c)
                EXPECT_NEAR(half[j] / half[0], full[2 * j] / full[0], 1e-5f) << width << " " << j;
            else
                EXPECT_EQ(half[j], 0.0f) << width << " " << j;
        }
    }
    // Widths above 32 share one half table as well, just as they share the full one.
    EXPECT_EQ(&cache.GetHalf(50), &cache.GetHalf(32));
}

// An engine with a camera looking at the origin, the null render system and an outline feature.
class OutlineScene : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string assets = test::AssetsDir();
        ASSERT_TRUE(std::filesystem::is_directory(assets))
            << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
        // The asset root is set before the feature is created and added, and is cleared again in
        // TearDown because it is shared between tests.
        Resources::SetRoot(assets);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag(Camera::kMainCameraTag);
        camera = camGo->AddComponent<Camera>();
        camGo->transform().SetPosition({0, 0, -10});
        render = &RenderSystem::Install(engine);
        feature = std::make_shared<OrvikOutlineFeature>();
        render->AddFeature(feature);
        // Without capturing, the helpers below would find no command list to search.
        render->SetCaptureCommands(true);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the render system is
        // removed while the engine still exists.
        RenderSystem::Uninstall();
        Resources::SetRoot({});
    }

    // The behaviour registers the box as soon as it is added, under the layer Default. Another
    // name therefore moves the box out of Default afterwards instead of registering it there from
    // the start.
    GameObject* MakeBox(const char* name, Vector3 position, const std::string& layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<MeshFilter>()->SetMesh(meshes::Box());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>(std::make_shared<Shader>("S")));
        auto* b = go->AddComponent<OutlineBehaviour>();
        if (layer != "Default") b->SetLayerName(layer);
        return go;
    }

    // Points into the feature's own layer list, so changes to its settings take effect in the next
    // frame. Look a layer up again after adding others, as the tests do, instead of relying on an
    // old pointer.
    OutlineLayer* FindLayer(const std::string& name) {
        for (auto& l : feature->Layers())
            if (l.Name == name) return &l;
        return nullptr;
    }

    // Returns null when no list of that name was captured. Stepping the engine replaces the
    // captured lists, so this finds the latest frame.
    const CommandBuffer* Outline() const {
        for (const auto& c : render->capturedCommands())
            if (c.name == "Outline") return &c;
        return nullptr;
    }
    // The pointers refer to commands of the captured frame; call this again after each step.
    // Without a list the result is empty, which lets a test that expects no draws pass even if the
    // whole list is absent.
    std::vector<const Command*> Of(CommandType type) const {
        std::vector<const Command*> out;
        if (const CommandBuffer* c = Outline())
            for (const Command& cmd : c->commands())
                if (cmd.type == type) out.push_back(&cmd);
        return out;
    }
    // The property block of the first full-screen draw.
    const ShaderProperties* FilterProps() const {
        // A non-empty result means that the list exists, so Outline() can be dereferenced here
        // without a second check.
        auto draws = Of(CommandType::DrawProcedural);
        return draws.empty() ? nullptr : Outline()->PropsOf(*draws[0]);
    }

    Engine engine;
    Camera* camera = nullptr;
    RenderSystem* render = nullptr;
    std::shared_ptr<OrvikOutlineFeature> feature;
    OutlineResources& res() { return feature->Resources(); }
};

TEST_F(OutlineScene, FeatureCreationNamesItAndAddsTheDefaultLayer) {
    EXPECT_EQ(feature->name, "SSO");
    ASSERT_EQ(feature->Layers().size(), 1u);
    // Nobody has added a layer in this fixture, so Default comes from the creation of the feature.
    EXPECT_EQ(feature->Layers()[0].Name, "Default");
    ASSERT_NE(res().RenderMaterial, nullptr);
    ASSERT_NE(res().OutlineMaterial, nullptr);
    EXPECT_EQ(res().RenderMaterial->name, "Outline - RenderColor");
    EXPECT_EQ(res().OutlineMaterial->name, "Outline - Main");
    EXPECT_EQ(res().RenderMaterial->hideFlags, HideFlags::HideAndDontSave);
    ASSERT_NE(res().FullScreenTriangleMesh, nullptr);
    EXPECT_EQ(res().FullScreenTriangleMesh->name, "Outline - FullscreenTriangle");
    EXPECT_FALSE(res().FullScreenTriangleMesh->isReadable());
    EXPECT_EQ(feature->pass()->renderPassEvent, RenderPassEvent::AfterRenderingSkybox);
}

TEST_F(OutlineScene, RegistrationMovesAnObjectBetweenLayersAndFollowsActivation) {
    GameObject* box = MakeBox("hotel", {0, 0, 0});
    OutlineLayer* def = FindLayer("Default");
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->Contains(box));

    // A layer nobody authored is created with default settings; the object leaves "Default".
    auto* behaviour = box->GetComponent<OutlineBehaviour>();
    // Renaming works at once, without a step: the box leaves the old layer and enters the new one
    // within the call. An object is in one layer at a time.
    behaviour->SetLayerName("Selected");
    OutlineLayer* selected = FindLayer("Selected");
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->Contains(box));
    EXPECT_FALSE(FindLayer("Default")->Contains(box));
    EXPECT_EQ(selected->Settings.OutlineColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(selected->Settings.OutlineWidth, 10);
    EXPECT_EQ(selected->Settings.OutlineRenderMode,
              OutlineRenderFlags::Blurred | OutlineRenderFlags::EnableDepthTesting);

    // Added under "B" after "A" (by the static entry point): only "B" has it.
    OrvikOutlineFeature::Add("A", box, behaviour->renderers());
    // The second Add takes the box away from A, and also from Selected, which the behaviour itself
    // had chosen.
    OrvikOutlineFeature::Add("B", box, behaviour->renderers());
    EXPECT_FALSE(FindLayer("A")->Contains(box));
    EXPECT_TRUE(FindLayer("B")->Contains(box));
    EXPECT_FALSE(FindLayer("Selected")->Contains(box));

    // Deactivation unregisters from the behaviour's layer; reactivation registers again.
    behaviour->SetLayerName("Selected");
    box->SetActive(false);
    EXPECT_FALSE(behaviour->isRegistered());
    EXPECT_FALSE(FindLayer("Selected")->Contains(box));
    behaviour->SetLayerName("Inactive");  // also registers while inactive
    EXPECT_TRUE(FindLayer("Inactive")->Contains(box));
    box->SetActive(true);
    EXPECT_TRUE(FindLayer("Inactive")->Contains(box));
    // Destroying the object must also take it out of its layer, or the layer would keep an object
    // that no longer exists.
    engine.DestroyImmediate(box);
    EXPECT_FALSE(FindLayer("Inactive")->Contains(box));
}

TEST_F(OutlineScene, MergedLayerIsOneRenderObjectSeparateLayerOnePerObject) {
    MakeBox("a", {-2, 0, 0});
    MakeBox("b", {2, 0, 0});
    GameObject* hidden = MakeBox("c", {0, 2, 0});
    hidden->SetActive(false);
    // Render objects are gathered while a frame is rendered, so each change needs a step before
    // the counts are read. The inactive box is left out: one merged object with two renderers.
    engine.Step();
    ASSERT_EQ(feature->pass()->renderObjectCount(), 1u);
    EXPECT_EQ(feature->pass()->renderObjects()[0].Renderers.size(), 2u);
    EXPECT_EQ(feature->pass()->renderObjects()[0].Tag, "Default");

    hidden->SetActive(true);
    // With the third box active and merging off, three boxes give three render objects.
    FindLayer("Default")->MergeLayerObjects = false;
    engine.Step();
    EXPECT_EQ(feature->pass()->renderObjectCount(), 3u);

    // A disabled layer gives no render objects although its three boxes stay active.
    FindLayer("Default")->Enabled = false;
    engine.Step();
    EXPECT_EQ(feature->pass()->renderObjectCount(), 0u);
}

TEST_F(OutlineScene, FilterValuesHandedToTheShaders) {
    MakeBox("hotel", {0, 0, 0});
    // A reference, so the assignments further down change the live layer between the two frames.
    OutlineSettings& s = FindLayer("Default")->Settings;

    engine.Step();
    const ShaderProperties* p = FilterProps();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Float(res().WidthId), 10.0f);
    // Blurred mode hands over the intensities from the settings; the solid mode further down
    // replaces both with 100.
    EXPECT_EQ(p->Float(res().IntensityId), 2.0f);
    EXPECT_EQ(p->Float(res().InnerIntensityId), 1.0f);
    EXPECT_EQ(p->ColorValue(res().FillColorId), Color::White());
    EXPECT_EQ(p->ColorValue(res().InnerColorId), (Color{0, 3, 3, 3}));
    // The weight tables are global shader arrays and not part of the property block. 10 is the
    // outline width and 25 the inner width, both defaults.
    EXPECT_EQ(*Shader::GetGlobalFloatArray(res().GaussSamplesId), res().GetGaussSamples(10));
    EXPECT_EQ(*Shader::GetGlobalFloatArray(res().InnerGaussSamplesId), res().GetGaussSamples(25));
    EXPECT_EQ(*Shader::GetGlobalFloatArray(res().GaussSamplesHalfId), res().GetGaussSamplesHalf(10));
    EXPECT_EQ(p->Float(res().DrawOutlineId), 1.0f);
    EXPECT_EQ(p->Float(res().DrawInnerId), 1.0f);
    // Both outlines blurred across and down at half size, then one composite onto the camera
    // image, procedurally on a capable device.
    std::vector<int> passes;
    std::vector<RenderTargetIdentifier> targets;
    for (const Command* c : Of(CommandType::DrawProcedural)) passes.push_back(c->pass);
    EXPECT_EQ(passes, (std::vector<int>{0, 1, 2}));
    for (const Command* c : Of(CommandType::SetRenderTarget)) targets.push_back(c->color);
    ASSERT_GE(targets.size(), 3u);
    // Only the last three targets matter here, since the mask targets are bound before them and
    // their number depends on the offset.
    EXPECT_EQ(std::vector<RenderTargetIdentifier>(targets.end() - 3, targets.end()),
              (std::vector<RenderTargetIdentifier>{res().TempTex, res().BlurTex,
                                                   RenderTargetIdentifier::CameraColor()}));

    // Solid, without fill, too wide, in local space, no inner outline.
    s.OutlineRenderMode = OutlineRenderFlags::EnableDepthTesting;
    s.DrawFillColor = false;
    // 50 is above the largest table. The shader still receives the width 50, but the weights are
    // those of width 32.
    s.OutlineWidth = 50;
    s.DrawInvertedOutline = false;
    s.RenderingSpace = OutlineRenderingSpace::LocalSpace;
    engine.Step();
    // The property block belongs to one captured frame, so it has to be fetched again after the
    // step.
    p = FilterProps();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Float(res().IntensityId), 100.0f);
    EXPECT_EQ(p->Float(res().InnerIntensityId), 100.0f);
    EXPECT_EQ(p->ColorValue(res().FillColorId), Color::Clear());
    EXPECT_EQ(p->Float(res().WidthId), 50.0f);
    EXPECT_EQ(&res().GetGaussSamples(50), &res().GetGaussSamples(32));
    EXPECT_EQ(*Shader::GetGlobalFloatArray(res().GaussSamplesId), res().GetGaussSamples(32));
    EXPECT_EQ(p->Float(res().DrawInnerId), 0.0f);
    passes.clear();
    for (const Command* c : Of(CommandType::DrawProcedural)) passes.push_back(c->pass);
    // Solid mode uses blur passes 3 and 4 in place of 0 and 1, and the composite stays pass 2.
    EXPECT_EQ(passes, (std::vector<int>{3, 4, 2}));

    // Neither outline: no filter at all.
    s.DrawOutline = false;
    engine.Step();
    EXPECT_TRUE(Of(CommandType::DrawProcedural).empty());
}

TEST_F(OutlineScene, MasksBindDepthOnlyWhenDepthTestedAndTheFrameLeavesNoTemporaries) {
    MakeBox("hotel", {0, 0, 0});
    OutlineSettings& s = FindLayer("Default")->Settings;
    // A non-zero offset makes the two masks differ, so both are drawn and both appear among the
    // targets.
    s.Offset = 0.1f;
    engine.Step();
    auto targets = Of(CommandType::SetRenderTarget);
    ASSERT_GE(targets.size(), 2u);
    EXPECT_EQ(targets[0]->color, res().MaskTex);  // offset mask first
    EXPECT_EQ(targets[0]->depth, RenderTargetIdentifier::CameraDepth());
    // The camera's depth has to be loaded for the silhouette to be tested against the scene, but
    // the pass does not need to keep it afterwards.
    EXPECT_EQ(targets[0]->depthLoad, RenderBufferLoadAction::Load);
    EXPECT_EQ(targets[0]->depthStore, RenderBufferStoreAction::DontCare);
    EXPECT_EQ(targets[1]->color, res().MaskDefaultScaleTex);
    // The masks are the camera's size (their depth test needs the camera's depth); the filter's
    // two textures half that, rounded up.
    auto temps = Of(CommandType::GetTemporaryRT);
    ASSERT_EQ(temps.size(), 4u);
    std::vector<std::pair<int, int>> sizes;
    for (const Command* t : temps) {
        EXPECT_EQ(t->descriptor.colorFormat, RenderTextureFormat::RG16);
        EXPECT_EQ(t->descriptor.depthBufferBits, 0);
        EXPECT_EQ(t->filter, FilterMode::Bilinear);
        sizes.emplace_back(t->descriptor.width, t->descriptor.height);
    }
    const int w = camera->pixelWidth(), h = camera->pixelHeight();
    // Adding one before dividing rounds up, so an odd size such as 1281 becomes 641 and the last
    // column is still covered.
    const std::pair<int, int> full{w, h}, half{(w + 1) / 2, (h + 1) / 2};
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{full, half, full, half}));
    // Each temporary texture taken during the frame has been given back by its end.
    EXPECT_EQ(render->backend().liveTemporaryTextures(), 0);

    s.OutlineRenderMode = OutlineRenderFlags::Blurred;
    engine.Step();
    EXPECT_EQ(Of(CommandType::SetRenderTarget)[0]->depth.kind, RenderTargetIdentifier::Kind::None);

    // Steady frames take their command lists from the pool.
    int made = CommandBufferPool::createdCount();
    engine.RunFrames(5);
    EXPECT_EQ(CommandBufferPool::createdCount(), made);
}

// Without an offset both masks would be the same silhouette: it is drawn once and read as both.
TEST_F(OutlineScene, WithoutAnOffsetTheSilhouetteIsDrawnOnce) {
    MakeBox("hotel", {0, 0, 0});
    engine.Step();
    std::vector<RenderTargetIdentifier> targets;
    for (const Command* c : Of(CommandType::SetRenderTarget)) targets.push_back(c->color);
    // The default-scale mask is never bound as a target, and the box is drawn once instead of
    // twice.
    EXPECT_EQ(std::count(targets.begin(), targets.end(), res().MaskDefaultScaleTex), 0);
    EXPECT_EQ(Of(CommandType::DrawRenderer).size(), 1u);
    bool readAsBoth = false;
    for (const Command* c : Of(CommandType::SetGlobalTextureFromTarget))
        if (c->nameId == res().MaskDefaultScaleTexId) readAsBoth = c->color == res().MaskTex;
    EXPECT_TRUE(readAsBoth);
}

TEST_F(OutlineScene, OnlyVisibleActiveRenderersAreDrawnIntoTheMasks) {
    GameObject* seen = MakeBox("seen", {0, 0, 0});
    GameObject* behind = MakeBox("behind", {0, 0, -30});  // behind the camera
    // The child gets a renderer but no outline behaviour of its own, and it is created after the
    // parent's behaviour was added. The checks below expect no draw from it.
    GameObject* child = GameObject::Create("off", &seen->transform());
    child->AddComponent<MeshFilter>()->SetMesh(meshes::Box());
    child->AddComponent<MeshRenderer>();
    (void)behind;
    // The offset forces both masks, so one visible renderer gives exactly two draws.
    FindLayer("Default")->Settings.Offset = 0.1f;
    engine.Step();
    auto draws = Of(CommandType::DrawRenderer);
    // "seen" into both masks; "behind" is culled.
    ASSERT_EQ(draws.size(), 2u);
    for (const Command* d : draws) EXPECT_EQ(&d->renderer->gameObject(), seen);

    // A renderer registered with its object but disabled is skipped too.
    seen->GetComponent<MeshRenderer>()->SetEnabled(false);
    engine.Step();
    EXPECT_TRUE(Of(CommandType::DrawRenderer).empty());
}

TEST_F(OutlineScene, FilterPassesAreClippedToTheObjectGrownByTheBlur) {
    MakeBox("hotel", {0, 0, 0});
    engine.Step();
    // One clip rectangle for each filter draw: the across blur, the down blur and the composite.
    auto scissors = Of(CommandType::EnableScissorRect);
    ASSERT_EQ(scissors.size(), 3u);
    Rect r = scissors[0]->rect;
    // The unit box 10 m in front of a 60-degree camera spans about 62 pixels of 720; the inner
    // width (25) is the larger reach.
    Vector3 lo = camera->WorldToScreenPoint({-0.5f, -0.5f, -0.5f});
    // 27 is the inner width of 25 plus 2 pixels, taken to the left of the box's lower corner. The
    // clip is then about 62 + 2 * 27 = 116 pixels wide, between the limits of 54 and 200 below.
    EXPECT_NEAR(r.x, std::floor(lo.x - 27), 2.0f);
    EXPECT_GT(r.width, 2 * 27.0f);
    EXPECT_LT(r.width, 200.0f);
    EXPECT_EQ(Of(CommandType::DisableScissorRect).size(), 1u);
    // The across blur writes the rows the down blur reads beyond the clip (the outline's width, 10,
    // and a margin), so the half-size textures are never cleared; the down blur and the composite
    // keep to the clip.
    const Rect across = scissors[1]->rect;
    EXPECT_EQ(across.x, r.x);
    EXPECT_EQ(across.width, r.width);
    // The rectangle grows by 13 rows below and 13 above, 10 for the width and 3 for the margin,
    // hence 26 in height. The columns stay the same because the down blur reads only along its own
    // column.
    EXPECT_EQ(across.y, r.y - 13);
    EXPECT_EQ(across.height, r.height + 26);
    EXPECT_EQ(scissors[2]->rect, r);
    RenderTargetIdentifier bound;
    const CommandBuffer* cmd = Outline();
    ASSERT_NE(cmd, nullptr);
    for (const Command& c : cmd->commands()) {
        // A clear acts on the target bound last, so the loop remembers that target while it walks
        // the commands in order. Only the mask may be cleared.
        if (c.type == CommandType::SetRenderTarget) bound = c.color;
        if (c.type == CommandType::ClearRenderTarget) {
            EXPECT_TRUE(bound == res().MaskTex) << "a clear of a filter texture";
        }
    }

    // A grown silhouette may reach anywhere: no clipping then.
    FindLayer("Default")->Settings.Offset = 0.2f;
    engine.Step();
    EXPECT_TRUE(Of(CommandType::EnableScissorRect).empty());
}

TEST_F(OutlineScene, AlphaTestingUsesTheMaterialsCutoffOrTheSettings) {
    GameObject* go = MakeBox("tree", {0, 0, 0});
    auto* r = go->GetComponent<MeshRenderer>();
    auto withCutoff = std::make_shared<Material>(std::make_shared<Shader>("S"));
    withCutoff->SetFloat("_Cutoff", 0.7f);
    // The first material has its own cutoff and the second has none, so the second falls back to
    // the 0.3 of the settings.
    r->sharedMaterials = {withCutoff, std::make_shared<Material>(std::make_shared<Shader>("S"))};
    OutlineSettings& s = FindLayer("Default")->Settings;
    s.OutlineRenderMode = OutlineRenderFlags::Blurred | OutlineRenderFlags::EnableAlphaTesting;
    s.OutlineAlphaCutoff = 0.3f;
    s.Offset = 0.1f;  // both masks drawn
    engine.Step();
    std::vector<float> cutoffs;
    const CommandBuffer* cmd = Outline();
    ASSERT_NE(cmd, nullptr);
    for (const Command& c : cmd->commands())
        if (c.type == CommandType::SetGlobalFloat && c.nameId == res().AlphaCutoffId)
            cutoffs.push_back(c.value);
    // Two materials in each of two masks give four draws, with the cutoff set before each: 0.7 and
    // 0.3 for the first mask, then the same pair for the second.
    EXPECT_EQ(cutoffs, (std::vector<float>{0.7f, 0.3f, 0.7f, 0.3f}));
    auto draws = Of(CommandType::DrawRenderer);
    ASSERT_EQ(draws.size(), 4u);
    // Alpha-tested silhouettes use pass 1, and the second draw covers the second submesh with the
    // second material.
    EXPECT_EQ(draws[0]->pass, 1);
    EXPECT_EQ(draws[1]->subMesh, 1);
}

TEST(FoamOutline, MasksInItsOrderFillCenterAndFoamValues) {
    const std::string assets = test::AssetsDir();
    ASSERT_TRUE(std::filesystem::is_directory(assets))
        << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
    Resources::SetRoot(assets);
    Engine engine;
    GameObject* camGo = GameObject::Create("cam");
    camGo->AddComponent<Camera>();
    camGo->transform().SetPosition({0, 0, -10});
    RenderSystem& render = RenderSystem::Install(engine);
    auto foam = std::make_shared<OrvikFoamOutlineFeature>();
    render.AddFeature(foam);
    render.SetCaptureCommands(true);
    EXPECT_EQ(foam->name, "SSFO");
    GameObject* go = GameObject::Create("reactor");
    go->AddComponent<MeshFilter>()->SetMesh(meshes::Box());
    go->AddComponent<MeshRenderer>();
    go->AddComponent<FoamOutlineBehaviour>();
    FoamOutlineSettings& s = foam->Layers()[0].Settings;
    // 40 is above the largest table, so the shader receives the distance 40 together with the
    // weights of width 32.
    s.FoamDistance = 40;
    s.FillCenter = true;
    engine.Step();
    const CommandBuffer* cmd = nullptr;
    for (const auto& c : render.capturedCommands())
        if (c.name == "Foam Outline") cmd = &c;
    ASSERT_NE(cmd, nullptr);
    FoamOutlineResources& res = foam->Resources();
    std::vector<RenderTargetIdentifier> targets;
    // Starting at -1 makes the later check for 0 fail if a second target is never bound.
    int drawnBeforeSecondMask = -1, renderDraws = 0;
    const ShaderProperties* props = nullptr;
    for (const Command& c : cmd->commands()) {
        if (c.type == CommandType::SetRenderTarget) {
            targets.push_back(c.color);
            // Saves the number of draws made so far at the moment the second target is bound,
            // which is the number that went into the first mask.
            if (targets.size() == 2) drawnBeforeSecondMask = renderDraws;
        }
        if (c.type == CommandType::DrawRenderer) ++renderDraws;
        if (c.type == CommandType::DrawProcedural && !props) props = cmd->PropsOf(c);
    }
    ASSERT_GE(targets.size(), 2u);
    // The order is the reverse of the plain outline feature, which draws the offset mask first.
    EXPECT_EQ(targets[0], res.MaskDefaultScaleTex);
    EXPECT_EQ(targets[1], res.MaskTex);
    EXPECT_EQ(drawnBeforeSecondMask, 0);  // FillCenter leaves the default-scale mask empty
    EXPECT_EQ(renderDraws, 1);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->Float(res.WidthId), 40.0f);
    EXPECT_EQ(props->Float(res.IntensityId), 2.0f);
    EXPECT_EQ(props->Float(res.FoamSpeedId), 150.0f);
    EXPECT_EQ(props->Float(res.LineWidthId), 15.0f);
    EXPECT_EQ(*Shader::GetGlobalFloatArray(res.GaussSamplesId), res.GetGaussSamples(32));
    // There is no fixture here, so the shared render system and asset root have to be reset by
    // hand, while the local engine is still alive.
    RenderSystem::Uninstall();
    Resources::SetRoot({});
}

TEST(OutlineWithoutFeature, BehaviourLogsInsteadOfCrashing) {
    Engine engine;
    LogCapture log;
    GameObject* go = GameObject::Create("lonely");
    go->AddComponent<MeshRenderer>();
    // No render system or feature is installed, so the behaviour finds nothing to register with as
    // it is added. It must log an error and carry on.
    go->AddComponent<OutlineBehaviour>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no outline feature"));
}

}  // namespace

namespace {

TEST(OutlinePipeline, AuthoredLayersComeFromTheAssets) {
    const std::string assets = test::AssetsDir();
    ASSERT_TRUE(std::filesystem::is_directory(assets))
        << "no assets folder at '" << assets << "' (VORSK_ASSETS)";
    Resources::SetRoot(assets);
    Engine engine;
    RenderSystem& render = RenderSystem::Install(engine);
    rendering::AddOutlineFeatures(render);
    ASSERT_EQ(render.features().size(), 2u);
    // The casts also check the order in which the features were added: the plain outline first and
    // the foam second.
    auto* outline = dynamic_cast<OrvikOutlineFeature*>(render.features()[0].get());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(OrvikOutlineFeature::instance(), outline);
    ASSERT_EQ(outline->Layers().size(), 2u);  // "Default" is authored, so creation adds none
    // Layers keep the order of the asset, so Selected follows Default at index 1.
    const OutlineLayer& selected = outline->Layers()[1];
    EXPECT_EQ(selected.Name, "Selected");
    EXPECT_EQ(selected.Settings.OutlineWidth, 8);
    EXPECT_FALSE(selected.Settings.DrawInvertedOutline);
    EXPECT_EQ(selected.Settings.InnerWidth, 25);  // unset fields keep their defaults
    auto* foam = dynamic_cast<OrvikFoamOutlineFeature*>(render.features()[1].get());
    ASSERT_NE(foam, nullptr);
    // The distance comes from the authored foam layer, which shows that both features load their
    // layers and not only the first.
    EXPECT_EQ(foam->Layers()[0].Settings.FoamDistance, 8);
    RenderSystem::Uninstall();
    Resources::SetRoot({});
}

}  // namespace
