#pragma once
// Pieces both outline families share: the Gaussian sample table, the size of a renderer's bounds
// on screen, the shaders and hidden materials, and the mask steps their passes record.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace rendering {

constexpr int kOutlineMaxWidth = 32;

// 32 weights G(i, c/2) for i < c (zero beyond), c = width clamped to 1..32; one array per c,
// built on first use.
class GaussSamplesCache {
  public:
    const std::vector<float>& Get(int width);
    bool Has(int clampedWidth) const;
    // The same reach for a filter at half size: 16 weights G(2j, c/2) for 2j < c (zero beyond),
    // scaled so they sum to what the full-size weights sum to.
    const std::vector<float>& GetHalf(int width);

  private:
    std::array<std::unique_ptr<std::vector<float>>, kOutlineMaxWidth + 1> _cache{};
    std::array<std::unique_ptr<std::vector<float>>, kOutlineMaxWidth + 1> _half{};
};

// G(x, sigma) in single precision with the constants the shaders were tuned with.
float Gauss(float x, float sigma);

// The pixels of the camera target a full-screen filter pass can change for these renderers: their
// projected bounds grown by the blur's reach (`width`), clipped to the target. The whole target
// when a box reaches behind the camera.
engine::Rect FilterRect(const engine::Camera& camera, const std::vector<engine::Renderer*>& renderers,
                        int width);

// Length of the bounds' projected extent over the screen size, clamped to 0..1.
float SizeOnScreen(const engine::Camera& camera, const engine::Renderer& renderer);

// The shaders, hidden materials and full-screen triangle an outline family draws with, and the
// property ids of its mask steps. The mask textures' names carry the family's prefix ("_MaskTex",
// "_FoamMaskTex"), so both families can run in one frame.
struct OutlinePassResources {
    explicit OutlinePassResources(const std::string& prefix);

    std::shared_ptr<engine::Shader> RenderShader, OutlineShader;
    std::shared_ptr<engine::Material> RenderMaterial, OutlineMaterial;
    std::vector<std::shared_ptr<engine::Material>> TmpMaterials;
    std::shared_ptr<engine::Mesh> FullScreenTriangleMesh;

    static constexpr int RenderShaderDefaultPassId = 0;
    static constexpr int RenderShaderAlphaTestPassId = 1;
    static constexpr int MaxWidth = kOutlineMaxWidth;
    static constexpr float SolidIntensity = 100;

    const int MainTexId, MaskTexId, MaskDefaultScaleTexId, TempTexId;
    const int SizeOnScreenId = engine::Shader::PropertyToID("_SizeOnScreen");
    const int RenderingSpaceThresholdId = engine::Shader::PropertyToID("_RenderingSpaceThreshold");
    const int OffsetOriginId = engine::Shader::PropertyToID("_OffsetOrigin");
    const int OffsetId = engine::Shader::PropertyToID("_Offset");
    const int AlphaCutoffId = engine::Shader::PropertyToID("_Cutoff");
    const int GaussSamplesId = engine::Shader::PropertyToID("_GaussSamples");
    const int GaussSamplesHalfId = engine::Shader::PropertyToID("_GaussSamplesHalf");
    // The half-size filter's second texture (the vertical blur), beside the three masks.
    const int BlurTexId;
    const engine::RenderTargetIdentifier MainTex, MaskTex, MaskDefaultScaleTex, TempTex, BlurTex;

    engine::MaterialPropertyBlock _props;

    bool initialized() const { return RenderMaterial && OutlineMaterial; }
    const std::vector<float>& GetGaussSamples(int width) { return _gaussSamples.Get(width); }
    const std::vector<float>& GetGaussSamplesHalf(int width) { return _gaussSamples.GetHalf(width); }
    const GaussSamplesCache& gaussCache() const { return _gaussSamples; }

  protected:
    // Looks up the mask shader and `outlineShader`, makes the hidden materials and the
    // full-screen triangle; false with `missing` logged when a shader is not there.
    bool InitShaders(const char* outlineShader, const char* missing);

  private:
    GaussSamplesCache _gaussSamples;
};

// How the mask steps draw one object's renderers.
struct OutlineMaskOptions {
    bool depthTested = true;
    bool offsetFromCenter = false;
    float renderingSpaceThreshold = 0;
    bool alphaTested = false;
    float alphaCutoff = 0;  // when the material has no "_Cutoff"
};

// Records the steps both families' passes share into a command list: the temporary textures
// (taken on construction, given back by Release), a mask as the target, the silhouettes of the
// renderers and a full-screen filter draw. The masks are the camera target's size; with
// `halfSizeFilter` the filter's textures (temporary and blur) are half that size in each direction.
class OutlineMaskRecorder {
  public:
    OutlineMaskRecorder(engine::CommandBuffer& cmd, OutlinePassResources& resources,
                        const engine::CameraData& camera, engine::RenderTargetIdentifier color,
                        engine::RenderTargetIdentifier depth, bool halfSizeFilter = false);
    void Release();
    void SetTarget(engine::RenderTargetIdentifier mask, bool depthTested);
    void DrawRenderers(const std::vector<engine::Renderer*>& renderers, float offset,
                       const OutlineMaskOptions& options);
    void FullScreen(engine::RenderTargetIdentifier source, int pass);
    // Clears `mask` and draws the renderers' silhouettes into it (just clears it without `draw`).
    void DrawMask(engine::RenderTargetIdentifier mask, const std::vector<engine::Renderer*>& renderers,
                  float offset, const OutlineMaskOptions& options, bool draw = true);
    // Limits the filter to the pixels the renderers' blur can reach (unless the silhouette is offset,
    // which can move it anywhere); EndScissor undoes it.
    void BeginScissor(const std::vector<engine::Renderer*>& renderers, int width, float offset);
    // The same clip grown up and down by `rows` camera pixels (0: as BeginScissor set it), for a
    // pass whose output a later vertical blur reads that far beyond the clip.
    void GrowScissorVertically(float rows);
    void EndScissor();
    void BeginSample(const std::vector<engine::Renderer*>& renderers, const std::string& tag);
    void EndSample();

    engine::CommandBuffer& cmd() { return _cmd; }
    engine::RenderTargetIdentifier color() const { return _rt; }

  private:
    engine::RenderTextureDescriptor _rtDesc;
    bool _halfSizeFilter = false;
    engine::RenderTargetIdentifier _rt, _depth;
    engine::CommandBuffer& _cmd;
    OutlinePassResources& _resources;
    engine::CameraData _cameraData;
    const std::string* _sample = nullptr;
    bool _scissor = false;
    engine::Rect _scissorRect;
};

}  // namespace rendering
