/*
 * Draws foam outlines around registered game objects. FoamOutlineBehaviour hands its object and
 * renderers to the feature through static calls, and the feature keeps them in named layers. When
 * the pass executes, it collects the active objects of the enabled layers into a reused list, then
 * records two masks and a two-step filter for each entry that has renderers. Create has to run
 * before a pass can be queued, and nothing is drawn while the shaders are not initialised.
 */
#include "rendering/outline/OrvikFoamOutlineFeature.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace rendering {

using namespace engine;

void FoamOutlineLayer::Add(GameObject* go, const std::vector<engine::Renderer*>& renderers) {
    // An object already in the layer keeps its old renderer list. To replace the list, the object
    // has to be removed first, as the feature's Add does.
    if (!go || Contains(go)) return;
    FoamOutlineRendererCollection c;
    c.GameObject = go;
    for (engine::Renderer* r : renderers) c.Renderer.emplace_back(r);
    _outlineObjects.push_back(std::move(c));
}

bool FoamOutlineLayer::Contains(GameObject* go) const {
    return std::any_of(_outlineObjects.begin(), _outlineObjects.end(),
                       [go](const FoamOutlineRendererCollection& c) { return c.GameObject.get() == go; });
}

void FoamOutlineLayer::Remove(GameObject* go) {
    std::erase_if(_outlineObjects,
                  [go](const FoamOutlineRendererCollection& c) { return c.GameObject.get() == go; });
}

// Appends this layer's draw entries to `out` from index `used` on. The vector grows but is not
// shrunk here, so entries past `used` may be left from an earlier frame and must not be read.
void FoamOutlineLayer::CollectRenderObjects(std::vector<FoamOutlineRenderObject>& out, size_t& used) {
    if (!Enabled) return;
    auto next = [&]() -> FoamOutlineRenderObject& {
        if (used == out.size()) out.emplace_back();
        FoamOutlineRenderObject& o = out[used++];
        // A reused entry still holds the renderers of its last use; clear() drops them but keeps
        // the capacity. Settings and name are copied, so the entry no longer depends on the layer.
        o.Renderers.clear();
        o.Settings = Settings;
        o.Tag = Name;
        return o;
    };
    auto append = [](std::vector<engine::Renderer*>& list, const FoamOutlineRendererCollection& c) {
        for (const auto& r : c.Renderer)
            if (r) list.push_back(r.get());
    };
    // Merged, the layer gives one entry with the renderers of all its active objects, so they
    // share one mask and one filter run. With no active object that entry is empty, and Render
    // skips it. Unmerged, three active objects give three entries, each masked and filtered by
    // itself.
    if (MergeLayerObjects) {
        _mergedRenderers.clear();
        for (const auto& c : _outlineObjects)
            if (c.GameObject && c.GameObject->activeInHierarchy()) append(_mergedRenderers, c);
        next().Renderers.assign(_mergedRenderers.begin(), _mergedRenderers.end());
    } else {
        for (const auto& c : _outlineObjects)
            if (c.GameObject && c.GameObject->activeInHierarchy()) append(next().Renderers, c);
    }
}

bool FoamOutlineResources::Init() {
    return InitShaders("FoamOutline/Main", "Foam outline: shaders missing, foam outlines are not drawn");
}

FoamOutlineRenderer::FoamOutlineRenderer(CommandBuffer& cmd, FoamOutlineResources& resources,
                                         const CameraData& camera, RenderTargetIdentifier color,
                                         RenderTargetIdentifier depth)
    : _mask(cmd, resources, camera, color, depth), _resources(resources) {}

// Turns the finished mask into foam in two full-screen steps: the first reads MaskTex and writes
// TempTex, the second reads TempTex and draws onto the camera's colour target. Properties and
// Gauss samples are set first because both steps use them.
void FoamOutlineRenderer::Filter(const FoamOutlineSettings& s) {
    CommandBuffer& cmd = _mask.cmd();
    auto& p = _resources._props;
    p.SetFloat(_resources.WidthId, static_cast<float>(s.FoamDistance));
    p.SetColor(_resources.ColorId, s.FoamColor);
    p.SetFloat(_resources.FoamSpeedId, s.FoamSpeed);
    p.SetFloat(_resources.LineWidthId, s.LineWidth);
    bool blurred = HasFlag(s.FoamOutlineRenderMode, FoamOutlineRenderFlags::Blurred);
    // FoamThickness counts only with the Blurred flag; otherwise the fixed SolidIntensity replaces
    // it.
    p.SetFloat(_resources.IntensityId, blurred ? s.FoamThickness : FoamOutlineResources::SolidIntensity);
    cmd.SetGlobalFloatArray(_resources.GaussSamplesId, _resources.GetGaussSamples(s.FoamDistance));
    bool local = s.RenderingSpace == FoamOutlineRenderingSpace::LocalSpace;
    // The old content of TempTex is not needed, so it is not loaded, but the result must be stored
    // for the second step to read.
    cmd.SetRenderTarget(_resources.TempTex, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store);
    _mask.FullScreen(_resources.MaskTex, local ? FoamOutlineResources::OutlineShaderHLocalPassId
                                               : FoamOutlineResources::OutlineShaderHPassId);
    // Load keeps the scene already in the colour target; with DontCare the image around the foam
    // could be lost.
    cmd.SetRenderTarget(_mask.color(), RenderBufferLoadAction::Load, RenderBufferStoreAction::Store);
    _mask.FullScreen(_resources.TempTex, local ? FoamOutlineResources::OutlineShaderVLocalPassId
                                               : FoamOutlineResources::OutlineShaderVPassId);
}

// The order matters: both masks are recorded before Filter samples them, and the scissor, sized
// from the foam distance and the offset, encloses the filter steps only.
void FoamOutlineRenderer::Render(const FoamOutlineRenderObject& obj) {
    if (obj.Renderers.empty()) return;
    const FoamOutlineSettings& s = obj.Settings;
    const bool depthTested = HasFlag(s.FoamOutlineRenderMode, FoamOutlineRenderFlags::EnableDepthTesting);
    const OutlineMaskOptions options{depthTested, s.OffsetOrigin == FoamOffsetOrigin::Center,
                                     s.RenderingSpaceThreshold, s.IsAlphaTestingEnabled(),
                                     s.OutlineAlphaCutoff};
    _mask.BeginSample(obj.Renderers, obj.Tag);
    // This mask is drawn with offset 0, the next one with the configured offset, so the filter has
    // both the plain and the shifted silhouette.
    _mask.DrawMask(_resources.MaskDefaultScaleTex, obj.Renderers, 0, options, !s.FillCenter);
    _mask.DrawMask(_resources.MaskTex, obj.Renderers, s.Offset, options);
    _mask.BeginScissor(obj.Renderers, s.FoamDistance, s.Offset);
    Filter(s);
    _mask.EndScissor();
    _mask.EndSample();
}

void FoamOutlinePass::Execute(ScriptableRenderContext& context, RenderingData& data) {
    FoamOutlineResources& res = _feature.Resources();
    if (!res.initialized() || !_renderer) return;
    CommandBuffer* cmd = CommandBufferPool::Get("Foam Outline");
    FoamOutlineRenderer drawing(*cmd, res, data.cameraData, _renderer->cameraColorTarget(),
                                _renderer->cameraDepthTarget());
    // Starting again at 0 refills the list from the front and reuses the entries of the previous
    // run.
    _used = 0;
    for (FoamOutlineLayer& layer : _feature.Layers()) layer.CollectRenderObjects(_renderObjects, _used);
    for (size_t i = 0; i < _used; ++i) drawing.Render(_renderObjects[i]);
    drawing.Release();
    context.ExecuteCommandBuffer(*cmd);
    // The buffer goes back to the pool only after the context has been given its commands.
    CommandBufferPool::Release(cmd);
}

OrvikFoamOutlineFeature* OrvikFoamOutlineFeature::_instance = nullptr;

OrvikFoamOutlineFeature::OrvikFoamOutlineFeature() {
    // The feature created last receives the static Add and Remove calls.
    _instance = this;
}
OrvikFoamOutlineFeature::~OrvikFoamOutlineFeature() {
    // Destroying an older feature must not disconnect a newer one that has taken its place.
    if (_instance == this) _instance = nullptr;
}

// Can run again: existing layers with their objects and the resources are kept, while the pass is
// rebuilt with the current _renderPassEvent.
void OrvikFoamOutlineFeature::Create() {
    name = "SSFO";
    bool hasDefault = std::any_of(_outlineLayers.begin(), _outlineLayers.end(),
                                  [](const FoamOutlineLayer& l) { return l.Name == "Default"; });
    if (!hasDefault) _outlineLayers.emplace_back("Default");
    _foamOutlinePass = std::make_unique<FoamOutlinePass>(*this, _renderPassEvent);
    if (!_foamOutlineResources) _foamOutlineResources = std::make_unique<FoamOutlineResources>();
    _foamOutlineResources->Init();
}

int OrvikFoamOutlineFeature::screenReach() const {
    int reach = 0;
    for (const FoamOutlineLayer& layer : _outlineLayers) {
        if (!layer.Enabled || layer.objects().empty()) continue;
        // A distance of 10 gives 14, and a distance of 0 is raised to 1 and gives 5. The widest
        // layer decides; disabled and empty layers do not count.
        reach =
            std::max(reach, std::clamp(layer.Settings.FoamDistance, 1, FoamOutlineResources::MaxWidth) + 4);
    }
    return reach;
}

void OrvikFoamOutlineFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) {
    if (!_foamOutlinePass) return;
    _foamOutlinePass->Setup(renderer);
    renderer.EnqueuePass(_foamOutlinePass.get());
}

void OrvikFoamOutlineFeature::Add(const std::string& layerName, GameObject* go,
                                  const std::vector<engine::Renderer*>& renderers) {
    if (!_instance) {
        Log::Error(
            "OrvikFoamOutlineFeature: no foam outline feature in the render pipeline; cannot outline " +
            (go ? go->name() : std::string("null")));
        return;
    }
    auto& layers = _instance->_outlineLayers;
    // The object is taken out of the layer that holds it, whatever its name, so adding it to
    // another layer moves it. The search can stop at the first hit, as this call keeps an object
    // in one layer at a time.
    for (FoamOutlineLayer& layer : layers)
        if (layer.Contains(go)) {
            layer.Remove(go);
            break;
        }
    auto it = std::find_if(layers.begin(), layers.end(),
                           [&](const FoamOutlineLayer& l) { return l.Name == layerName; });
    if (it == layers.end()) {
        layers.emplace_back(layerName);
        // emplace_back may move the vector's storage, so the iterator is taken anew.
        it = layers.end() - 1;
    }
    it->Add(go, renderers);
}

// Looks only in the first layer with this name; an object registered under another name stays
// there.
void OrvikFoamOutlineFeature::Remove(const std::string& layerName, GameObject* go) {
    if (!_instance) return;
    for (FoamOutlineLayer& layer : _instance->_outlineLayers)
        if (layer.Name == layerName) {
            layer.Remove(go);
            return;
        }
}

void FoamOutlineBehaviour::Awake() {
    // The renderers are gathered once, so children that get a renderer later are not part of the
    // outline.
    _renderers = gameObject().GetComponentsInChildren<engine::Renderer>(true);
}

void FoamOutlineBehaviour::OnEnable() {
    if (_isRegistered) return;
    OrvikFoamOutlineFeature::Add(_layerName, &gameObject(), _renderers);
    _isRegistered = true;
}
void FoamOutlineBehaviour::OnDisable() {
    if (!_isRegistered) return;
    OrvikFoamOutlineFeature::Remove(_layerName, &gameObject());
    _isRegistered = false;
}
void FoamOutlineBehaviour::OnDestroy() {
    // After a normal disable the flag is already false and this does nothing.
    OnDisable();
}

void FoamOutlineBehaviour::SetLayerName(const std::string& name) {
    // Removal needs the old name, so it has to come before the assignment.
    if (_isRegistered) OrvikFoamOutlineFeature::Remove(_layerName, &gameObject());
    _layerName = name;
    OrvikFoamOutlineFeature::Add(_layerName, &gameObject(), _renderers);
    _isRegistered = true;
}

}  // namespace rendering
