#include "rendering/outline/OrvikOutlineFeature.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace rendering {

using namespace engine;

// --- layers

void OutlineLayer::Add(GameObject* go, const std::vector<Renderer*>& renderers) {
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

void OutlineLayer::CollectRenderObjects(std::vector<OutlineRenderObject>& out, size_t& used) {
    if (!Enabled) return;
    auto next = [&]() -> OutlineRenderObject& {
        if (used == out.size()) out.emplace_back();
        OutlineRenderObject& o = out[used++];
        o.Renderers.clear();
        o.Settings = Settings;
        o.Tag = Name;
        return o;
    };
    auto append = [](std::vector<Renderer*>& list, const OutlineRendererCollection& c) {
        for (const auto& r : c.Renderers)
            if (r) list.push_back(r.get());
    };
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
    if (!RenderShader) RenderShader = Shader::Find("Outline/RenderColor");
    if (!OutlineShader) OutlineShader = Shader::Find("Outline/Main");
    if (!RenderShader || !OutlineShader) {
        Log::Error("Outline: shaders missing, outlines are not drawn");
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

// --- drawing object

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

OutlineRenderer::OutlineRenderer(CommandBuffer& cmd, OutlineResources& resources, const CameraData& camera,
                                 RenderTargetIdentifier color, RenderTargetIdentifier depth)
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

void OutlineRenderer::Release() {
    _cmd.ReleaseTemporaryRT(_resources.MaskTexId);
    _cmd.ReleaseTemporaryRT(_resources.TempTexId);
    _cmd.ReleaseTemporaryRT(_resources.MaskDefaultScaleTexId);
}

void OutlineRenderer::SetTarget(RenderTargetIdentifier mask, OutlineRenderFlags flags) {
    int slice = _rtDesc.dimension == TextureDimension::Tex2DArray ? -1 : 0;
    if (HasFlag(flags, OutlineRenderFlags::EnableDepthTesting))
        _cmd.SetRenderTarget(mask, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store, _depth,
                             RenderBufferLoadAction::Load, RenderBufferStoreAction::DontCare, slice);
    else
        _cmd.SetRenderTarget(mask, RenderBufferLoadAction::DontCare, RenderBufferStoreAction::Store, slice);
}

void OutlineRenderer::DrawRenderers(const OutlineRenderObject& obj, float offset) {
    const OutlineSettings& s = obj.Settings;
    for (Renderer* r : obj.Renderers) {
        if (!r || !r->enabled() || !r->isVisible() || !r->gameObject().activeInHierarchy()) continue;
        _cmd.SetGlobalFloat(_resources.OffsetId, offset);
        _cmd.SetGlobalFloat(_resources.OffsetOriginId,
                            s.OffsetOrigin == OutlineOffsetOrigin::Center ? 1.0f : 0.0f);
        _cmd.SetGlobalFloat(_resources.SizeOnScreenId,
                            _cameraData.camera ? SizeOnScreen(*_cameraData.camera, *r) : 0.0f);
        _cmd.SetGlobalFloat(_resources.RenderingSpaceThresholdId, s.RenderingSpaceThreshold);
        const auto& mats = r->sharedMaterials;
        if (mats.empty()) {
            _cmd.DrawRenderer(r, _resources.RenderMaterial.get(), 0,
                              OutlineResources::RenderShaderDefaultPassId);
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
                                  OutlineResources::RenderShaderAlphaTestPassId);
            } else {
                _cmd.DrawRenderer(r, _resources.RenderMaterial.get(), static_cast<int>(i),
                                  OutlineResources::RenderShaderDefaultPassId);
            }
        }
    }
}

void OutlineRenderer::FullScreen(RenderTargetIdentifier source, int pass) {
    _cmd.SetGlobalTexture(_resources.MainTexId, source);
    if (SystemInfo::graphicsShaderLevel() > 34 && SystemInfo::supportsInstancing())
        _cmd.DrawProcedural(Matrix4(1), _resources.OutlineMaterial.get(), pass, 3, &_resources._props);
    else
        _cmd.DrawMesh(_resources.FullScreenTriangleMesh.get(), Matrix4(1), _resources.OutlineMaterial.get(),
                      0, pass, &_resources._props);
}

void OutlineRenderer::Filter(const OutlineSettings& s) {
    auto& p = _resources._props;
    p.SetFloat(_resources.WidthId, static_cast<float>(s.OutlineWidth));
    p.SetColor(_resources.ColorId, s.OutlineColor);
    p.SetColor(_resources.InnerColorId, s.InnerColor);
    p.SetFloat(_resources.InnerWidthId, static_cast<float>(s.InnerWidth));
    p.SetColor(_resources.FillColorId, s.DrawFillColor ? s.FillColor : Color::Clear());
    bool blurred = HasFlag(s.OutlineRenderMode, OutlineRenderFlags::Blurred);
    p.SetFloat(_resources.IntensityId, blurred ? s.OutlineIntensity : OutlineResources::SolidIntensity);
    p.SetFloat(_resources.InnerIntensityId, blurred ? s.InnerIntensity : OutlineResources::SolidIntensity);
    if (s.DrawOutline)
        _cmd.SetGlobalFloatArray(_resources.GaussSamplesId, _resources.GetGaussSamples(s.OutlineWidth));
    if (s.DrawInvertedOutline)
        _cmd.SetGlobalFloatArray(_resources.InnerGaussSamplesId, _resources.GetGaussSamples(s.InnerWidth));
    bool local = s.RenderingSpace == OutlineRenderingSpace::LocalSpace;
    if (s.DrawOutline) {
        _cmd.SetRenderTarget(_resources.TempTex, RenderBufferLoadAction::DontCare,
                             RenderBufferStoreAction::Store);
        FullScreen(_resources.MaskTex, local ? OutlineResources::OutlineShaderHLocalPassId
                                             : OutlineResources::OutlineShaderHPassId);
        _cmd.SetRenderTarget(_rt, RenderBufferLoadAction::Load, RenderBufferStoreAction::Store);
        FullScreen(_resources.TempTex, local ? OutlineResources::OutlineShaderVLocalPassId
                                             : OutlineResources::OutlineShaderVPassId);
    }
    if (s.DrawInvertedOutline) {
        _cmd.SetRenderTarget(_resources.TempTex, RenderBufferLoadAction::DontCare,
                             RenderBufferStoreAction::Store);
        FullScreen(_resources.MaskTex, OutlineResources::OutlineShaderInnerHPassId);
        _cmd.SetRenderTarget(_rt, RenderBufferLoadAction::Load, RenderBufferStoreAction::Store);
        FullScreen(_resources.TempTex, OutlineResources::OutlineShaderInnerVPassId);
    }
}

void OutlineRenderer::Render(const OutlineRenderObject& obj) {
    if (obj.Renderers.empty()) return;
    const std::string& sample = !obj.Tag.empty() ? obj.Tag : obj.Renderers[0]->gameObject().name();
    _cmd.BeginSample(sample);
    const OutlineSettings& s = obj.Settings;
    SetTarget(_resources.MaskTex, s.OutlineRenderMode);
    _cmd.ClearRenderTarget(false, true, Color::Clear());
    DrawRenderers(obj, s.Offset);
    SetTarget(_resources.MaskDefaultScaleTex, s.OutlineRenderMode);
    _cmd.ClearRenderTarget(false, true, Color::Clear());
    DrawRenderers(obj, 0);
    const bool scissor = _cameraData.camera && s.Offset == 0;
    if (scissor)
        _cmd.EnableScissorRect(FilterRect(
            *_cameraData.camera, obj.Renderers,
            std::max(s.DrawOutline ? s.OutlineWidth : 0, s.DrawInvertedOutline ? s.InnerWidth : 0)));
    Filter(s);
    if (scissor) _cmd.DisableScissorRect();
    _cmd.EndSample(sample);
}

// --- pass and feature

void OutlinePass::Execute(ScriptableRenderContext& context, RenderingData& data) {
    OutlineResources& res = _feature.Resources();
    if (!res.initialized() || !_renderer) return;
    CommandBuffer* cmd = CommandBufferPool::Get("Outline");
    OutlineRenderer drawing(*cmd, res, data.cameraData, _renderer->cameraColorTarget(),
                            _renderer->cameraDepthTarget());
    _used = 0;
    for (OutlineLayer& layer : _feature.Layers()) layer.CollectRenderObjects(_renderObjects, _used);
    for (size_t i = 0; i < _used; ++i) drawing.Render(_renderObjects[i]);
    drawing.Release();
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(cmd);
}

OrvikOutlineFeature* OrvikOutlineFeature::_instance = nullptr;

OrvikOutlineFeature::OrvikOutlineFeature() {
    _instance = this;
}
OrvikOutlineFeature::~OrvikOutlineFeature() {
    if (_instance == this) _instance = nullptr;
}

void OrvikOutlineFeature::Create() {
    name = "SSO";
    bool hasDefault = std::any_of(_outlineLayers.begin(), _outlineLayers.end(),
                                  [](const OutlineLayer& l) { return l.Name == "Default"; });
    if (!hasDefault) _outlineLayers.emplace_back("Default");
    _outlinePass = std::make_unique<OutlinePass>(*this, _renderPassEvent);
    if (!_outlineResources) _outlineResources = std::make_unique<OutlineResources>();
    _outlineResources->Init();
}

void OrvikOutlineFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) {
    if (!_outlinePass) return;
    _outlinePass->Setup(renderer);
    renderer.EnqueuePass(_outlinePass.get());
}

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
    _renderers = gameObject().GetComponentsInChildren<Renderer>(true);
}

void OutlineBehaviour::Register() {
    OrvikOutlineFeature::Add(_layerName, &gameObject(), _renderers);
    _isRegistered = true;
}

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
void OutlineBehaviour::OnDestroy() {
    if (_isRegistered) Unregister();
}

void OutlineBehaviour::SetLayerName(const std::string& name) {
    if (_isRegistered) Unregister();
    _layerName = name;
    Register();
}

}  // namespace rendering
