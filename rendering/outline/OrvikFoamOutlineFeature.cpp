#include "rendering/outline/OrvikFoamOutlineFeature.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace rendering {

using namespace engine;

void FoamOutlineLayer::Add(GameObject* go, const std::vector<engine::Renderer*>& renderers) {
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

void FoamOutlineLayer::CollectRenderObjects(std::vector<FoamOutlineRenderObject>& out, size_t& used) {
    if (!Enabled) return;
    auto next = [&]() -> FoamOutlineRenderObject& {
        if (used == out.size()) out.emplace_back();
        FoamOutlineRenderObject& o = out[used++];
        o.Renderers.clear();
        o.Settings = Settings;
        o.Tag = Name;
        return o;
    };
    auto append = [](std::vector<engine::Renderer*>& list, const FoamOutlineRendererCollection& c) {
        for (const auto& r : c.Renderer)
            if (r) list.push_back(r.get());
    };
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
    if (!RenderShader) RenderShader = Shader::Find("Outline/RenderColor");
    if (!OutlineShader) OutlineShader = Shader::Find("FoamOutline/Main");
    if (!RenderShader || !OutlineShader) {
        Log::Error("Foam outline: shaders missing, foam outlines are not drawn");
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
RenderTextureDescriptor MaskDescriptor(RenderTextureDescriptor d) {
    if (d.width <= 0) d.width = -1;
    if (d.height <= 0) d.height = -1;
    if (d.dimension == TextureDimension::None || d.dimension == TextureDimension::Unknown)
        d.dimension = TextureDimension::Tex2D;
    d.shadowSamplingMode = false;
    d.depthBufferBits = 0;
    d.colorFormat = RenderTextureFormat::RG16;
    d.msaaSamples = 1;
    return d;
}
}  // namespace

FoamOutlineRenderer::FoamOutlineRenderer(CommandBuffer& cmd, FoamOutlineResources& resources,
                                         const CameraData& camera, RenderTargetIdentifier color,
                                         RenderTargetIdentifier depth)
    : _rtDesc(MaskDescriptor(camera.cameraTargetDescriptor)),
      _rt(color),
      _depth(depth),
      _cmd(cmd),
      _resources(resources),
      _cameraData(camera) {
    _cmd.GetTemporaryRT(_resources.MaskTexId, _rtDesc, FilterMode::Bilinear);
    _cmd.GetTemporaryRT(_resources.TempTexId, _rtDesc, FilterMode::Bilinear);
    _cmd.GetTemporaryRT(_resources.MaskDefaultScaleTexId, _rtDesc, FilterMode::Bilinear);
}

void FoamOutlineRenderer::Release() {
    _cmd.ReleaseTemporaryRT(_resources.MaskTexId);
    _cmd.ReleaseTemporaryRT(_resources.TempTexId);
    _cmd.ReleaseTemporaryRT(_resources.MaskDefaultScaleTexId);
}

void FoamOutlineRenderer::SetTarget(RenderTargetIdentifier mask, FoamOutlineRenderFlags flags) {
    int slice = _rtDesc.dimension == TextureDimension::Tex2DArray ? -1 : 0;
    if (HasFlag(flags, FoamOutlineRenderFlags::EnableDepthTesting))
        _cmd.SetRenderTarget(mask, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store, _depth,
                             RenderBufferLoadAction::Load, RenderBufferStoreAction::DontCare, slice);
    else
        _cmd.SetRenderTarget(mask, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store, slice);
}

void FoamOutlineRenderer::DrawRenderers(const FoamOutlineRenderObject& obj, float offset) {
    const FoamOutlineSettings& s = obj.Settings;
    for (engine::Renderer* r : obj.Renderers) {
        if (!r || !r->enabled() || !r->isVisible() || !r->gameObject().activeInHierarchy()) continue;
        _cmd.SetGlobalFloat(_resources.OffsetId, offset);
        _cmd.SetGlobalFloat(_resources.OffsetOriginId,
                            s.OffsetOrigin == FoamOffsetOrigin::Center ? 1.0f : 0.0f);
        _cmd.SetGlobalFloat(_resources.SizeOnScreenId,
                            _cameraData.camera ? SizeOnScreen(*_cameraData.camera, *r) : 0.0f);
        _cmd.SetGlobalFloat(_resources.RenderingSpaceThresholdId, s.RenderingSpaceThreshold);
        const auto& mats = r->sharedMaterials;
        if (mats.empty()) {
            _cmd.DrawRenderer(r, _resources.RenderMaterial.get(), 0,
                              FoamOutlineResources::RenderShaderDefaultPassId);
            continue;
        }
        for (size_t i = 0; i < mats.size(); ++i) {
            if (s.IsAlphaTestingEnabled()) {
                const Material* m = mats[i].get();
                float cutoff = m && m->HasProperty(_resources.AlphaCutoffId)
                                   ? m->GetFloat(_resources.AlphaCutoffId)
                                   : s.OutlineAlphaCutoff;
                _cmd.SetGlobalFloat(_resources.AlphaCutoffId, cutoff);
                _cmd.SetGlobalTexture(_resources.MainTexId, m ? m->mainTexture() : nullptr);
                _cmd.DrawRenderer(r, _resources.RenderMaterial.get(), static_cast<int>(i),
                                  FoamOutlineResources::RenderShaderAlphaTestPassId);
            } else {
                _cmd.DrawRenderer(r, _resources.RenderMaterial.get(), static_cast<int>(i),
                                  FoamOutlineResources::RenderShaderDefaultPassId);
            }
        }
    }
}

void FoamOutlineRenderer::FullScreen(RenderTargetIdentifier source, int pass) {
    _cmd.SetGlobalTexture(_resources.MainTexId, source);
    if (SystemInfo::graphicsShaderLevel() > 34 && SystemInfo::supportsInstancing())
        _cmd.DrawProcedural(Matrix4(1), _resources.OutlineMaterial.get(), pass, 3, &_resources._props);
    else
        _cmd.DrawMesh(_resources.FullScreenTriangleMesh.get(), Matrix4(1), _resources.OutlineMaterial.get(),
                      0, pass, &_resources._props);
}

void FoamOutlineRenderer::Filter(const FoamOutlineSettings& s) {
    auto& p = _resources._props;
    p.SetFloat(_resources.WidthId, static_cast<float>(s.FoamDistance));
    p.SetColor(_resources.ColorId, s.FoamColor);
    p.SetFloat(_resources.FoamSpeedId, s.FoamSpeed);
    p.SetFloat(_resources.LineWidthId, s.LineWidth);
    bool blurred = HasFlag(s.FoamOutlineRenderMode, FoamOutlineRenderFlags::Blurred);
    p.SetFloat(_resources.IntensityId, blurred ? s.FoamThickness : FoamOutlineResources::SolidIntensity);
    _cmd.SetGlobalFloatArray(_resources.GaussSamplesId, _resources.GetGaussSamples(s.FoamDistance));
    bool local = s.RenderingSpace == FoamOutlineRenderingSpace::LocalSpace;
    _cmd.SetRenderTarget(_resources.TempTex, RenderBufferLoadAction::DontCare,
                         RenderBufferStoreAction::Store);
    FullScreen(_resources.MaskTex, local ? FoamOutlineResources::OutlineShaderHLocalPassId
                                         : FoamOutlineResources::OutlineShaderHPassId);
    _cmd.SetRenderTarget(_rt, RenderBufferLoadAction::Load, RenderBufferStoreAction::Store);
    FullScreen(_resources.TempTex, local ? FoamOutlineResources::OutlineShaderVLocalPassId
                                         : FoamOutlineResources::OutlineShaderVPassId);
}

void FoamOutlineRenderer::Render(const FoamOutlineRenderObject& obj) {
    if (obj.Renderers.empty()) return;
    const std::string& sample = !obj.Tag.empty() ? obj.Tag : obj.Renderers[0]->gameObject().name();
    _cmd.BeginSample(sample);
    const FoamOutlineSettings& s = obj.Settings;
    SetTarget(_resources.MaskDefaultScaleTex, s.FoamOutlineRenderMode);
    _cmd.ClearRenderTarget(false, true, Color::Clear());
    if (!s.FillCenter) DrawRenderers(obj, 0);
    SetTarget(_resources.MaskTex, s.FoamOutlineRenderMode);
    _cmd.ClearRenderTarget(false, true, Color::Clear());
    DrawRenderers(obj, s.Offset);
    const bool scissor = _cameraData.camera && s.Offset == 0;
    if (scissor) _cmd.EnableScissorRect(FilterRect(*_cameraData.camera, obj.Renderers, s.FoamDistance));
    Filter(s);
    if (scissor) _cmd.DisableScissorRect();
    _cmd.EndSample(sample);
}

void FoamOutlinePass::Execute(ScriptableRenderContext& context, RenderingData& data) {
    FoamOutlineResources& res = _feature.Resources();
    if (!res.initialized() || !_renderer) return;
    CommandBuffer* cmd = CommandBufferPool::Get("Foam Outline");
    FoamOutlineRenderer drawing(*cmd, res, data.cameraData, _renderer->cameraColorTarget(),
                                _renderer->cameraDepthTarget());
    _used = 0;
    for (FoamOutlineLayer& layer : _feature.Layers()) layer.CollectRenderObjects(_renderObjects, _used);
    for (size_t i = 0; i < _used; ++i) drawing.Render(_renderObjects[i]);
    drawing.Release();
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

OrvikFoamOutlineFeature* OrvikFoamOutlineFeature::_instance = nullptr;

OrvikFoamOutlineFeature::OrvikFoamOutlineFeature() {
    _instance = this;
}
OrvikFoamOutlineFeature::~OrvikFoamOutlineFeature() {
    if (_instance == this) _instance = nullptr;
}

void OrvikFoamOutlineFeature::Create() {
    name = "SSFO";
    bool hasDefault = std::any_of(_outlineLayers.begin(), _outlineLayers.end(),
                                  [](const FoamOutlineLayer& l) { return l.Name == "Default"; });
    if (!hasDefault) _outlineLayers.emplace_back("Default");
    _foamOutlinePass = std::make_unique<FoamOutlinePass>(*this, _renderPassEvent);
    if (!_foamOutlineResources) _foamOutlineResources = std::make_unique<FoamOutlineResources>();
    _foamOutlineResources->Init();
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
    for (FoamOutlineLayer& layer : layers)
        if (layer.Contains(go)) {
            layer.Remove(go);
            break;
        }
    auto it = std::find_if(layers.begin(), layers.end(),
                           [&](const FoamOutlineLayer& l) { return l.Name == layerName; });
    if (it == layers.end()) {
        layers.emplace_back(layerName);
        it = layers.end() - 1;
    }
    it->Add(go, renderers);
}

void OrvikFoamOutlineFeature::Remove(const std::string& layerName, GameObject* go) {
    if (!_instance) return;
    for (FoamOutlineLayer& layer : _instance->_outlineLayers)
        if (layer.Name == layerName) {
            layer.Remove(go);
            return;
        }
}

void FoamOutlineBehaviour::Awake() {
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
    OnDisable();
}

void FoamOutlineBehaviour::SetLayerName(const std::string& name) {
    if (_isRegistered) OrvikFoamOutlineFeature::Remove(_layerName, &gameObject());
    _layerName = name;
    OrvikFoamOutlineFeature::Add(_layerName, &gameObject(), _renderers);
    _isRegistered = true;
}

}  // namespace rendering
