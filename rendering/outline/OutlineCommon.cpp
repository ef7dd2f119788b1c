/*
 * Computes Gaussian blur weights and the pixels an outline can touch, and records the mask and
 * filter draws of an outline pass into a command buffer. The materials and the triangle come from
 * InitShaders, which has to succeed before a recorder draws. A recorder takes its temporary
 * textures on construction; DrawMask then fills a mask with silhouettes, FullScreen runs a filter
 * pass over a source texture, and Release returns the textures. The scissor calls share one stored
 * rectangle, so growing the clip has effect only between BeginScissor and EndScissor.
 */
#include "rendering/outline/OutlineCommon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace rendering {

float Gauss(float x, float sigma) {
    constexpr float kPi = 3.1415927f;
    constexpr float kE = 2.7182817f;
    // 2 * sigma^2 serves both the normalising factor and the exponent, so sigma must not be 0; the
    // tables below pass at least 0.5.
    float s2 = 2.0f * sigma * sigma;
    return (1.0f / std::sqrt(kPi * s2)) * std::pow(kE, -(x * x) / s2);
}

// Expects a width that is already clamped: Has(40) is false even after Get(40) has filled slot 32.
// The range test runs first and keeps the index inside the array.
bool GaussSamplesCache::Has(int clampedWidth) const {
    return clampedWidth >= 1 && clampedWidth <= kOutlineMaxWidth && _cache[clampedWidth] != nullptr;
}

// The reference stays valid for the cache's lifetime, because a filled slot is never replaced.
// Width 4 gives sigma 2 and the weights 0.199, 0.176, 0.121, 0.065, then 28 zeros; the length is
// 32 for every width.
const std::vector<float>& GaussSamplesCache::Get(int width) {
    int c = std::clamp(width, 1, kOutlineMaxWidth);
    if (!_cache[c]) {
        auto samples = std::make_unique<std::vector<float>>(kOutlineMaxWidth, 0.0f);
        float sigma = static_cast<float>(c) / 2.0f;
        for (int i = 0; i < c; ++i) (*samples)[i] = Gauss(static_cast<float>(i), sigma);
        _cache[c] = std::move(samples);
    }
    return *_cache[c];
}

const std::vector<float>& GaussSamplesCache::GetHalf(int width) {
    int c = std::clamp(width, 1, kOutlineMaxWidth);
    if (!_half[c]) {
        const std::vector<float>& full = Get(c);
        auto samples = std::make_unique<std::vector<float>>(kOutlineMaxWidth / 2, 0.0f);
        // The filter is symmetric, so the centre weight counts once and the others twice. For
        // width 4 the full sum is 0.923 and the sum over offsets 0 and 2 is 0.441; scaling by
        // their ratio turns 0.199 and 0.121 into 0.417 and 0.253, which again add up to 0.923.
        float fullSum = full[0], halfSum = full[0];
        for (int i = 1; i < c; ++i) fullSum += 2 * full[i];
        for (int j = 1; 2 * j < c; ++j) halfSum += 2 * full[2 * j];
        for (int j = 0; 2 * j < c; ++j) (*samples)[j] = full[2 * j] * fullSum / halfSum;
        _half[c] = std::move(samples);
    }
    return *_half[c];
}

engine::Rect FilterRect(const engine::Camera& camera, const std::vector<engine::Renderer*>& renderers,
                        int width) {
    const engine::Rect px = camera.pixelRect();
    const engine::Rect whole{0, 0, px.width, px.height};
    // The inverted start values survive only if no renderer contributes, and the lo > hi test
    // below then returns an empty rectangle.
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const engine::Renderer* r : renderers) {
        if (!r || !r->enabled() || !r->isVisible()) continue;
        engine::Bounds b = r->bounds();
        // Each bit of i picks the sign on one axis: i = 5 is +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            engine::Vector3 corner = b.center + engine::Vector3{(i & 1) ? b.extents.x : -b.extents.x,
                                                                (i & 2) ? b.extents.y : -b.extents.y,
                                                                (i & 4) ? b.extents.z : -b.extents.z};
            engine::Vector3 s = camera.WorldToScreenPoint(corner);
            // The projection of a corner at or before the near plane can't bound the box, so one
            // such corner gives up on clipping altogether.
            if (s.z <= camera.nearClipPlane) return whole;
            // Screen points include the camera's viewport origin; subtracting it makes the
            // rectangle relative to the target.
            lo[0] = std::min(lo[0], s.x - px.x);
            lo[1] = std::min(lo[1], s.y - px.y);
            hi[0] = std::max(hi[0], s.x - px.x);
            hi[1] = std::max(hi[1], s.y - px.y);
        }
    }
    if (lo[0] > hi[0]) return {0, 0, 0, 0};
    // Two pixels of margin on top of the blur's reach. With width 10, a box from x = 100.4 to
    // 200.2 grows to 88.4..212.2 and rounds outwards to 88..213.
    const float grow = static_cast<float>(std::clamp(width, 1, kOutlineMaxWidth) + 2);
    float x0 = std::clamp(std::floor(lo[0] - grow), 0.0f, px.width),
          y0 = std::clamp(std::floor(lo[1] - grow), 0.0f, px.height);
    float x1 = std::clamp(std::ceil(hi[0] + grow), 0.0f, px.width),
          y1 = std::clamp(std::ceil(hi[1] + grow), 0.0f, px.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Projects just the min and max corners and measures the diagonal between them in screen
// fractions: 192 x 108 pixels on a 1920 x 1080 camera give (0.1, 0.1), so about 0.14. The size is
// kept at 1 or more to avoid dividing by zero.
float SizeOnScreen(const engine::Camera& camera, const engine::Renderer& renderer) {
    engine::Bounds b = renderer.bounds();
    engine::Vector3 lo = camera.WorldToScreenPoint(b.min());
    engine::Vector3 hi = camera.WorldToScreenPoint(b.max());
    float w = static_cast<float>(std::max(1, camera.pixelWidth()));
    float h = static_cast<float>(std::max(1, camera.pixelHeight()));
    engine::Vector2 v{(hi.x - lo.x) / w, (hi.y - lo.y) / h};
    return std::clamp(glm::length(v), 0.0f, 1.0f);
}

using namespace engine;

// Members initialise in the order the struct declares them, so the ids must stay declared ahead of
// the identifiers built from them.
OutlinePassResources::OutlinePassResources(const std::string& prefix)
    : MainTexId(Shader::PropertyToID("_" + prefix + "MainTex")),
      MaskTexId(Shader::PropertyToID("_" + prefix + "MaskTex")),
      MaskDefaultScaleTexId(Shader::PropertyToID("_" + prefix + "MaskDefaultScaleTex")),
      TempTexId(Shader::PropertyToID("_" + prefix + "TempTex")),
      BlurTexId(Shader::PropertyToID("_" + prefix + "BlurTex")),
      MainTex(RenderTargetIdentifier::Temporary(MainTexId)),
      MaskTex(RenderTargetIdentifier::Temporary(MaskTexId)),
      MaskDefaultScaleTex(RenderTargetIdentifier::Temporary(MaskDefaultScaleTexId)),
      TempTex(RenderTargetIdentifier::Temporary(TempTexId)),
      BlurTex(RenderTargetIdentifier::Temporary(BlurTexId)) {}

// Shaders already set are kept, so a failed call can be repeated. On failure the materials are
// left untouched, and initialized() doesn't turn true.
bool OutlinePassResources::InitShaders(const char* outlineShader, const char* missing) {
    if (!RenderShader) RenderShader = Shader::Find("Outline/RenderColor");
    if (!OutlineShader) OutlineShader = Shader::Find(outlineShader);
    if (!RenderShader || !OutlineShader) {
        Log::Error(missing);
        return false;
    }
    RenderMaterial = std::make_shared<Material>(RenderShader);
    RenderMaterial->name = "Outline - RenderColor";
    RenderMaterial->hideFlags = HideFlags::HideAndDontSave;
    OutlineMaterial = std::make_shared<Material>(OutlineShader);
    OutlineMaterial->name = "Outline - Main";
    OutlineMaterial->hideFlags = HideFlags::HideAndDontSave;
    FullScreenTriangleMesh = meshes::FullScreenTriangle();
    FullScreenTriangleMesh->name = "Outline - FullscreenTriangle";
    FullScreenTriangleMesh->UploadMeshData(true);
    return true;
}

namespace {
// Two 8-bit channels, the camera's size, no depth of its own.
RenderTextureDescriptor MaskDescriptor(RenderTextureDescriptor d) {
    if (d.width <= 0) d.width = -1;
    if (d.height <= 0) d.height = -1;
    // An array dimension passes through unchanged, and SetTarget relies on it to choose the slice.
    if (d.dimension == TextureDimension::None || d.dimension == TextureDimension::Unknown)
        d.dimension = TextureDimension::Tex2D;
    d.shadowSamplingMode = false;
    d.depthBufferBits = 0;
    d.colorFormat = RenderTextureFormat::RG16;
    d.msaaSamples = 1;
    return d;
}
// Half the size, rounded up; an unknown size (-1) becomes -2, half the camera target's.
RenderTextureDescriptor HalfDescriptor(RenderTextureDescriptor d) {
    // Rounding up keeps the last odd column and never reaches 0: 1921 becomes 961, and 1 stays 1.
    d.width = d.width > 0 ? (d.width + 1) / 2 : -2;
    d.height = d.height > 0 ? (d.height + 1) / 2 : -2;
    return d;
}
}  // namespace

// Holds references to the command buffer and the resources, which must outlive the recorder; the
// camera data is copied.
OutlineMaskRecorder::OutlineMaskRecorder(CommandBuffer& cmd, OutlinePassResources& resources,
                                         const CameraData& camera, RenderTargetIdentifier color,
                                         RenderTargetIdentifier depth, bool halfSizeFilter)
    : _rtDesc(MaskDescriptor(camera.cameraTargetDescriptor)),
      _halfSizeFilter(halfSizeFilter),
      _rt(color),
      _depth(depth),
      _cmd(cmd),
      _resources(resources),
      _cameraData(camera) {
    const RenderTextureDescriptor filterDesc = halfSizeFilter ? HalfDescriptor(_rtDesc) : _rtDesc;
    _cmd.GetTemporaryRT(_resources.MaskTexId, _rtDesc, FilterMode::Bilinear);
    _cmd.GetTemporaryRT(_resources.TempTexId, filterDesc, FilterMode::Bilinear);
    _cmd.GetTemporaryRT(_resources.MaskDefaultScaleTexId, _rtDesc, FilterMode::Bilinear);
    if (halfSizeFilter) _cmd.GetTemporaryRT(_resources.BlurTexId, filterDesc, FilterMode::Bilinear);
}

void OutlineMaskRecorder::Release() {
    _cmd.ReleaseTemporaryRT(_resources.MaskTexId);
    _cmd.ReleaseTemporaryRT(_resources.TempTexId);
    _cmd.ReleaseTemporaryRT(_resources.MaskDefaultScaleTexId);
    // Mirrors the condition in the constructor, since the blur texture is taken only for a
    // half-size filter.
    if (_halfSizeFilter) _cmd.ReleaseTemporaryRT(_resources.BlurTexId);
}

void OutlineMaskRecorder::SetTarget(RenderTargetIdentifier mask, bool depthTested) {
    int slice = _rtDesc.dimension == TextureDimension::Tex2DArray ? -1 : 0;
    // The old colour may be dropped because DrawMask clears right after; a caller that sets the
    // target directly has to write every pixel it later reads. Depth is loaded, as the silhouettes
    // are tested against what it already holds.
    if (depthTested)
        _cmd.SetRenderTarget(mask, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store, _depth,
                             RenderBufferLoadAction::Load, RenderBufferStoreAction::DontCare, slice);
    else
        _cmd.SetRenderTarget(mask, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store, slice);
}

void OutlineMaskRecorder::DrawRenderers(const std::vector<Renderer*>& renderers, float offset,
                                        const OutlineMaskOptions& o) {
    for (Renderer* r : renderers) {
        if (!r || !r->enabled() || !r->isVisible() || !r->gameObject().activeInHierarchy()) continue;
        // Set again for each renderer, because the commands run in recorded order and the screen
        // size differs from one renderer to the next.
        _cmd.SetGlobalFloat(_resources.OffsetId, offset);
        _cmd.SetGlobalFloat(_resources.OffsetOriginId, o.offsetFromCenter ? 1.0f : 0.0f);
        _cmd.SetGlobalFloat(_resources.SizeOnScreenId,
                            _cameraData.camera ? SizeOnScreen(*_cameraData.camera, *r) : 0.0f);
        _cmd.SetGlobalFloat(_resources.RenderingSpaceThresholdId, o.renderingSpaceThreshold);
        const auto& mats = r->sharedMaterials;
        // Without materials there is no cutoff or texture to test, so submesh 0 is drawn solid
        // even when alpha testing is on.
        if (mats.empty()) {
            _cmd.DrawRenderer(r, _resources.RenderMaterial.get(), 0,
                              OutlinePassResources::RenderShaderDefaultPassId);
            continue;
        }
        // The material's index doubles as the submesh index.
        for (size_t i = 0; i < mats.size(); ++i) {
            if (o.alphaTested) {
                const Material* m = mats[i].get();
                // The material's own cutoff wins; a null material, or one without the property,
                // falls back to the layer's value.
                float cutoff = m && m->HasProperty(_resources.AlphaCutoffId)
                                   ? m->GetFloat(_resources.AlphaCutoffId)
                                   : o.alphaCutoff;
                _cmd.SetGlobalFloat(_resources.AlphaCutoffId, cutoff);
                _cmd.SetGlobalTexture(_resources.MainTexId, m ? m->mainTexture() : nullptr);
                _cmd.DrawRenderer(r, _resources.RenderMaterial.get(), static_cast<int>(i),
                                  OutlinePassResources::RenderShaderAlphaTestPassId);
            } else {
                _cmd.DrawRenderer(r, _resources.RenderMaterial.get(), static_cast<int>(i),
                                  OutlinePassResources::RenderShaderDefaultPassId);
            }
        }
    }
}

// Draws into whatever target is current, so the caller sets it first and fills _props. The source
// is bound on every call because alpha-tested silhouettes use the same global texture slot.
void OutlineMaskRecorder::FullScreen(RenderTargetIdentifier source, int pass) {
    _cmd.SetGlobalTexture(_resources.MainTexId, source);
    if (SystemInfo::graphicsShaderLevel() > 34 && SystemInfo::supportsInstancing())
        _cmd.DrawProcedural(Matrix4(1), _resources.OutlineMaterial.get(), pass, 3, &_resources._props);
    else
        _cmd.DrawMesh(_resources.FullScreenTriangleMesh.get(), Matrix4(1), _resources.OutlineMaterial.get(),
                      0, pass, &_resources._props);
}

void OutlineMaskRecorder::DrawMask(RenderTargetIdentifier mask, const std::vector<Renderer*>& renderers,
                                   float offset, const OutlineMaskOptions& options, bool draw) {
    SetTarget(mask, options.depthTested);
    // Clears colour but not depth, which belongs to the camera. It runs even without drawing, so
    // the filter reads an empty mask instead of stale pixels.
    _cmd.ClearRenderTarget(false, true, Color::Clear());
    if (draw) DrawRenderers(renderers, offset, options);
}

void OutlineMaskRecorder::BeginScissor(const std::vector<Renderer*>& renderers, int width, float offset) {
    _scissor = _cameraData.camera && offset == 0;
    if (!_scissor) return;
    // With nothing visible the rectangle is empty and still enabled, so the filter passes write no
    // pixels.
    _scissorRect = FilterRect(*_cameraData.camera, renderers, width);
    _cmd.EnableScissorRect(_scissorRect);
}

void OutlineMaskRecorder::GrowScissorVertically(float rows) {
    if (!_scissor) return;
    const float height = _cameraData.camera->pixelRect().height;
    // Starts from the stored rectangle, so calls don't add up and 0 rows restores the original
    // clip. At y = 5, height 20, growing by 10 gives 0..35: the top edge moves the full 10, the
    // lower one stops at 0.
    Rect r = _scissorRect;
    const float y0 = std::max(0.0f, r.y - rows), y1 = std::min(height, r.y + r.height + rows);
    r.y = y0;
    r.height = std::max(0.0f, y1 - y0);
    _cmd.EnableScissorRect(r);
}

void OutlineMaskRecorder::EndScissor() {
    if (_scissor) _cmd.DisableScissorRect();
    _scissor = false;
}

void OutlineMaskRecorder::BeginSample(const std::vector<Renderer*>& renderers, const std::string& tag) {
    // Keeps a pointer to the string, not a copy, so the tag or object name must live unchanged
    // until EndSample. An empty tag needs a non-empty list whose first renderer isn't null.
    _sample = !tag.empty() ? &tag : &renderers[0]->gameObject().name();
    _cmd.BeginSample(*_sample);
}

void OutlineMaskRecorder::EndSample() {
    if (_sample) _cmd.EndSample(*_sample);
    _sample = nullptr;
}

}  // namespace rendering
