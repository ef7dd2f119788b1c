/*
 * Draws outer and inverted outlines, with an optional fill colour, around registered game objects.
 * OutlineBehaviour registers its object through the feature's static calls, and the feature files
 * it under a named layer. When the pass executes, it flattens the enabled layers into a reused
 * list of render objects. For each one that has renderers, OutlineRenderer draws the silhouette
 * mask, blurs it in two steps through TempTex and BlurTex, and composites the result over the
 * camera's colour target. Create must have run before the pass can be queued, and without
 * initialised shaders nothing is drawn.
 */
#include "rendering/outline/OrvikOutlineFeature.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace rendering {

using namespace engine;

// --- layers

void OutlineLayer::Add(GameObject* go, const std::vector<Renderer*>& renderers) {
    // A null object is ignored, and one that is already here keeps its old renderers;
    // AddLayerObject removes it first so that a new list takes effect.
    if (!go || Contains(go)) return;
    OutlineRendererCollection c;
    c.GameObject = go;
    for (Renderer* r : renderers) c.Renderers.emplace_back(r);
    _outlineObjects.push_back(std::move(c));
}

bool OutlineLayer::Contains(GameObject* go) const {
    return std::any_of(_outlineObjects.begin(), _outlineObjects.end(),
                       [go](const OutlineRendererCollection& c) { return c.GameObject.get() == go; });
}

void OutlineLayer::Remove(GameObject* go) {
    std::erase_if(_outlineObjects,
                  [go](const OutlineRendererCollection& c) { return c.GameObject.get() == go; });
}

// Writes this layer's entries into `out` from index `used` on and advances `used`. If `out` has 3
// entries from the last frame and 2 are needed now, the third stays untouched and lies outside the
// count.
void OutlineLayer::CollectRenderObjects(std::vector<OutlineRenderObject>& out, size_t& used) {
    if (!Enabled) return;
    auto next = [&]() -> OutlineRenderObject& {
        // The list grows only when every entry is taken, so a steady scene allocates no new ones.
        if (used == out.size()) out.emplace_back();
        OutlineRenderObject& o = out[used++];
        // The entry may come from an earlier frame: its old renderers have to go, while their
        // storage is kept.
        o.Renderers.clear();
        o.Settings = Settings;
        o.Tag = Name;
        return o;
    };
    auto append = [](std::vector<Renderer*>& list, const OutlineRendererCollection& c) {
        // Empty references are left out, so Render gets only usable pointers.
        for (const auto& r : c.Renderers)
            if (r) list.push_back(r.get());
    };
    // Merged objects share one silhouette, so no outline is drawn where they overlap each other.
    // The single entry is taken even when no object is active; its list is then empty and Render
    // returns early.
    if (MergeLayerObjects) {
        _mergedRenderers.clear();
        for (const auto& c : _outlineObjects)
            if (c.GameObject && c.GameObject->activeInHierarchy()) append(_mergedRenderers, c);
        OutlineRenderObject& o = next();
        o.Renderers.assign(_mergedRenderers.begin(), _mergedRenderers.end());
    } else {
        for (const auto& c : _outlineObjects)
            if (c.GameObject && c.GameObject->activeInHierarchy()) append(next().Renderers, c);
    }
}

// --- resources

bool OutlineResources::Init() {
    return InitShaders("Outline/Main", "Outline: shaders missing, outlines are not drawn");
}

// --- drawing object

OutlineRenderer::OutlineRenderer(CommandBuffer& cmd, OutlineResources& resources, const CameraData& camera,
                                 RenderTargetIdentifier color, RenderTargetIdentifier depth)
    : _mask(cmd, resources, camera, color, depth, true), _resources(resources) {}

// Sets the shader properties, then records three full-screen steps: MaskTex to TempTex, TempTex to
// BlurTex, and BlurTex onto the camera's colour target. Render must have drawn the masks and begun
// the scissor before this.
void OutlineRenderer::Filter(const OutlineSettings& s) {
    CommandBuffer& cmd = _mask.cmd();
    auto& p = _resources._props;
    p.SetFloat(_resources.WidthId, static_cast<float>(s.OutlineWidth));
    p.SetColor(_resources.ColorId, s.OutlineColor);
    p.SetColor(_resources.InnerColorId, s.InnerColor);
    p.SetFloat(_resources.InnerWidthId, static_cast<float>(s.InnerWidth));
    // A clear colour stands for no fill, so the composite needs no separate switch for it.
    p.SetColor(_resources.FillColorId, s.DrawFillColor ? s.FillColor : Color::Clear());
    bool blurred = HasFlag(s.OutlineRenderMode, OutlineRenderFlags::Blurred);
    // Without Blurred both intensities are replaced by the fixed SolidIntensity, and the
    // configured ones have no effect.
    p.SetFloat(_resources.IntensityId, blurred ? s.OutlineIntensity : OutlineResources::SolidIntensity);
    p.SetFloat(_resources.InnerIntensityId, blurred ? s.InnerIntensity : OutlineResources::SolidIntensity);
    p.SetFloat(_resources.DrawOutlineId, s.DrawOutline ? 1.0f : 0.0f);
    p.SetFloat(_resources.DrawInnerId, s.DrawInvertedOutline ? 1.0f : 0.0f);
    // The sample arrays are uploaded only for the outlines that are switched on; the shader is
    // told which ones by the two draw properties above.
    if (s.DrawOutline)
        cmd.SetGlobalFloatArray(_resources.GaussSamplesId, _resources.GetGaussSamples(s.OutlineWidth));
    if (s.DrawInvertedOutline)
        cmd.SetGlobalFloatArray(_resources.InnerGaussSamplesId, _resources.GetGaussSamples(s.InnerWidth));
    // With both outlines off the composite is skipped too, so a fill colour alone draws nothing.
    if (!s.DrawOutline && !s.DrawInvertedOutline) return;
    // Both outlines blur with the outline's width (as the inner passes always did).
    cmd.SetGlobalFloatArray(_resources.GaussSamplesHalfId, _resources.GetGaussSamplesHalf(s.OutlineWidth));
    // Local space applies to the outer outline; an inverted outline alone uses the screen-space
    // passes.
    bool local = s.DrawOutline && s.RenderingSpace == OutlineRenderingSpace::LocalSpace;
    // The down blur reads the across blur up to width - 1 pixels above and below what it writes:
    // the across blur writes that much more, so nothing read is left from an earlier frame and
    // neither half-size texture needs a clear (two full passes of the rasteriser fewer).
    _mask.GrowScissorVertically(
        static_cast<float>(std::clamp(s.OutlineWidth, 1, OutlineResources::MaxWidth) + 3));
    cmd.SetRenderTarget(_resources.TempTex, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store);
    _mask.FullScreen(_resources.MaskTex, local ? OutlineResources::OutlineShaderHLocalPassId
                                               : OutlineResources::OutlineShaderHPassId);
    // For a width of 10 the first step ran with the scissor grown by 10 + 3 = 13 pixels above and
    // below. The remaining steps must go back to the normal area, or they would read rows that the
    // first step did not write.
    _mask.GrowScissorVertically(0);
    cmd.SetRenderTarget(_resources.BlurTex, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store);
    _mask.FullScreen(_resources.TempTex, local ? OutlineResources::OutlineShaderVLocalPassId
                                               : OutlineResources::OutlineShaderVPassId);
    // Here the old content is loaded, because the outline is laid over the scene that is already
    // in the target.
    cmd.SetRenderTarget(_mask.color(), RenderBufferLoadAction::Load, RenderBufferStoreAction::Store);
    _mask.FullScreen(_resources.BlurTex, OutlineResources::OutlineShaderCompositePassId);
}

// Records everything for one entry. The masks come before Filter, which reads them, and the
// scissor is open only around the filter steps.
void OutlineRenderer::Render(const OutlineRenderObject& obj) {
    if (obj.Renderers.empty()) return;
    const OutlineSettings& s = obj.Settings;
    const bool depthTested = HasFlag(s.OutlineRenderMode, OutlineRenderFlags::EnableDepthTesting);
    const OutlineMaskOptions options{depthTested, s.OffsetOrigin == OutlineOffsetOrigin::Center,
                                     s.RenderingSpaceThreshold, s.IsAlphaTestingEnabled(),
                                     s.OutlineAlphaCutoff};
    _mask.BeginSample(obj.Renderers, obj.Tag);
    _mask.DrawMask(_resources.MaskTex, obj.Renderers, s.Offset, options);
    // Without an offset both masks would hold the same silhouette: draw it once.
    const bool twoMasks = s.Offset != 0;
    if (twoMasks) _mask.DrawMask(_resources.MaskDefaultScaleTex, obj.Renderers, 0, options);
    // The texture is bound on each call, since an earlier object in the same command buffer may
    // have bound the other one. With offset 0 the shader reads MaskTex under both names.
    _mask.cmd().SetGlobalTexture(_resources.MaskDefaultScaleTexId,
                                 twoMasks ? _resources.MaskDefaultScaleTex : _resources.MaskTex);
    // The widest enabled outline sets the area: widths 10 and 4 give 10 with both on, but 4 when
    // only the inverted outline is drawn.
    _mask.BeginScissor(obj.Renderers,
                       std::max(s.DrawOutline ? s.OutlineWidth : 0, s.DrawInvertedOutline ? s.InnerWidth : 0),
                       s.Offset);
    Filter(s);
    _mask.EndScissor();
    _mask.EndSample();
}

// --- pass and feature

void OutlinePass::Execute(ScriptableRenderContext& context, RenderingData& data) {
    OutlineResources& res = _feature.Resources();
    // A failed shader load or a missing Setup call ends the pass before a command buffer is taken
    // from the pool.
    if (!res.initialized() || !_renderer) return;
    CommandBuffer* cmd = CommandBufferPool::Get("Outline");
    OutlineRenderer drawing(*cmd, res, data.cameraData, _renderer->cameraColorTarget(),
                            _renderer->cameraDepthTarget());
    // Resets the count, not the list, so the entries and their storage serve again.
    _used = 0;
    for (OutlineLayer& layer : _feature.Layers()) layer.CollectRenderObjects(_renderObjects, _used);
    for (size_t i = 0; i < _used; ++i) drawing.Render(_renderObjects[i]);
    // Called after the last Render and before the commands are handed over, while the command
    // buffer is still held.
    drawing.Release();
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

OrvikOutlineFeature* OrvikOutlineFeature::_instance = nullptr;

OrvikOutlineFeature::OrvikOutlineFeature() {
    // The newest feature takes over the static calls from an earlier one.
    _instance = this;
}
OrvikOutlineFeature::~OrvikOutlineFeature() {
    // Clears the pointer only if it is still this object, so a newer feature stays reachable.
    if (_instance == this) _instance = nullptr;
}

// Repeated calls keep the layers, their objects and the resources, and add "Default" only if it is
// absent. The pass is made anew, which picks up a changed _renderPassEvent.
void OrvikOutlineFeature::Create() {
    name = "SSO";
    bool hasDefault = std::any_of(_outlineLayers.begin(), _outlineLayers.end(),
                                  [](const OutlineLayer& l) { return l.Name == "Default"; });
    if (!hasDefault) _outlineLayers.emplace_back("Default");
    _outlinePass = std::make_unique<OutlinePass>(*this, _renderPassEvent);
    if (!_outlineResources) _outlineResources = std::make_unique<OutlineResources>();
    _outlineResources->Init();
}

// Gives the largest distance in pixels that an outline may extend: a width of 10 gives 14, a width
// of 0 counts as 1 and gives 5, and 0 means that no enabled layer has objects.
int OrvikOutlineFeature::screenReach() const {
    int reach = 0;
    for (const OutlineLayer& layer : _outlineLayers) {
        if (!layer.Enabled || layer.objects().empty()) continue;
        const OutlineSettings& s = layer.Settings;
        reach = std::max(reach, std::clamp(s.OutlineWidth, 1, OutlineResources::MaxWidth) + 4);
    }
    return reach;
}

void OrvikOutlineFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) {
    if (!_outlinePass) return;
    _outlinePass->Setup(renderer);
    renderer.EnqueuePass(_outlinePass.get());
}

// Moves the object into the named layer, creating the layer with default settings if there is
// none. Removing it from its old layer first keeps it from being outlined twice.
void OrvikOutlineFeature::AddLayerObject(const std::string& layerName, GameObject* go,
                                         const std::vector<Renderer*>& renderers) {
    for (OutlineLayer& layer : _outlineLayers)
        if (layer.Contains(go)) {
            layer.Remove(go);
            break;
        }
    auto it = std::find_if(_outlineLayers.begin(), _outlineLayers.end(),
                           [&](const OutlineLayer& l) { return l.Name == layerName; });
    if (it == _outlineLayers.end()) {
        _outlineLayers.emplace_back(layerName);
        // Appending can reallocate the vector and invalidate `it`, so it is set again to the new
        // last layer.
        it = _outlineLayers.end() - 1;
    }
    it->Add(go, renderers);
}

void OrvikOutlineFeature::Add(const std::string& layerName, GameObject* go,
                              const std::vector<Renderer*>& renderers) {
    if (!_instance) {
        Log::Error("OrvikOutlineFeature: no outline feature in the render pipeline; cannot outline " +
                   (go ? go->name() : std::string("null")));
        return;
    }
    _instance->AddLayerObject(layerName, go, renderers);
}

// Searches by name and stops at the first match, so the caller must pass the name under which the
// object was added. Without a feature there is nothing to remove, and no error is logged.
void OrvikOutlineFeature::Remove(const std::string& layerName, GameObject* go) {
    if (!_instance) return;
    for (OutlineLayer& layer : _instance->_outlineLayers)
        if (layer.Name == layerName) {
            layer.Remove(go);
            return;
        }
}

// --- behaviour

void OutlineBehaviour::Awake() {
    // Collected once; Register reuses this list each time the object is enabled again.
    _renderers = gameObject().GetComponentsInChildren<Renderer>(true);
}

void OutlineBehaviour::Register() {
    OrvikOutlineFeature::Add(_layerName, &gameObject(), _renderers);
    _isRegistered = true;
}

// Must run while _layerName still holds the name used by Register.
void OutlineBehaviour::Unregister() {
    OrvikOutlineFeature::Remove(_layerName, &gameObject());
    _isRegistered = false;
}

void OutlineBehaviour::OnEnable() {
    if (!_isRegistered) Register();
}
void OutlineBehaviour::OnDisable() {
    if (_isRegistered) Unregister();
}
// Covers an object destroyed while still registered; after OnDisable the flag is false and nothing
// happens.
void OutlineBehaviour::OnDestroy() {
    if (_isRegistered) Unregister();
}

void OutlineBehaviour::SetLayerName(const std::string& name) {
    // The old registration ends before the name changes, because Unregister looks the layer up by
    // the current name.
    if (_isRegistered) Unregister();
    _layerName = name;
    Register();
}

}  // namespace rendering
