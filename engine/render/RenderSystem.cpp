#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
std::unique_ptr<RenderSystem>& Instance() {
    static std::unique_ptr<RenderSystem> s;
    return s;
}
RenderSystem::BackendFactory& Factory() {
    static RenderSystem::BackendFactory f;
    return f;
}
}  // namespace

void ApplyGlobalCommands(const CommandBuffer&, const Command& c) {
    switch (c.type) {
        case CommandType::SetGlobalFloat:
            Shader::SetGlobalFloat(c.nameId, c.value);
            break;
        case CommandType::SetGlobalVector:
            Shader::SetGlobalVector(c.nameId, c.vector);
            break;
        case CommandType::SetGlobalFloatArray:
            if (c.array) Shader::SetGlobalFloatArray(c.nameId, *c.array);
            break;
        case CommandType::SetGlobalTexture:
            Shader::SetGlobalTexture(c.nameId, c.texture);
            break;
        default:
            break;
    }
}

void NullRenderBackend::Execute(const CommandBuffer& cmd) {
    for (const Command& c : cmd.commands()) {
        ApplyGlobalCommands(cmd, c);
        if (c.type == CommandType::GetTemporaryRT) {
            if (std::find(_temporaries.begin(), _temporaries.end(), c.nameId) == _temporaries.end())
                _temporaries.push_back(c.nameId);
        } else if (c.type == CommandType::ReleaseTemporaryRT) {
            _temporaries.erase(std::remove(_temporaries.begin(), _temporaries.end(), c.nameId),
                               _temporaries.end());
        }
    }
}

bool NullRenderBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgb) {
    width = height = 0;
    rgb.clear();
    return false;
}

RenderSystem& RenderSystem::Install(Engine& engine, void* sdlWindow) {
    Uninstall();
    std::unique_ptr<IRenderBackend> backend;
    if (sdlWindow && Factory()) backend = Factory()(sdlWindow);
    if (sdlWindow && !backend) Log::Warning("Render: no OpenGL backend available; drawing nothing");
    if (!backend) backend = std::make_unique<NullRenderBackend>();
    Log::Info(std::string("Render: ") + backend->name() + " backend");
    Instance().reset(new RenderSystem(std::move(backend)));
    RenderSystem& rs = *Instance();
    rs._engine = &engine;
    rs._phaseHook = engine.AddPhase(FramePhase::Render, [&rs] {
        if (rs.enabled) rs.Render();
    });
    return rs;
}

RenderSystem* RenderSystem::Get() {
    return Instance().get();
}

void RenderSystem::Uninstall() {
    auto& s = Instance();
    if (!s) return;
    // The engine may already be gone (tests make one per case); only unhook a live one.
    if (s->_engine && Engine::Current() == s->_engine && s->_phaseHook >= 0)
        s->_engine->RemovePhase(s->_phaseHook);
    s.reset();
}

void RenderSystem::SetBackendFactory(BackendFactory factory) {
    Factory() = std::move(factory);
}

RenderSystem::RenderSystem(std::unique_ptr<IRenderBackend> backend) : _backend(std::move(backend)) {}
RenderSystem::~RenderSystem() = default;

ScriptableRendererFeature& RenderSystem::AddFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    _features.push_back(std::move(feature));
    _features.back()->Create();
    return *_features.back();
}

void RenderSystem::SetCaptureCommands(bool on) {
    _capture = on;
    _captured.clear();
}

bool RenderSystem::IsVisibleTo(const Bounds& b, const Matrix4& vp) {
    // Outside when all eight corners lie beyond one clip plane.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        Vector3 corner =
            b.center + Vector3{(i & 1) ? b.extents.x : -b.extents.x, (i & 2) ? b.extents.y : -b.extents.y,
                               (i & 4) ? b.extents.z : -b.extents.z};
        Vector4 p = vp * Vector4(corner, 1);
        outside[0] += p.x < -p.w;
        outside[1] += p.x > p.w;
        outside[2] += p.y < -p.w;
        outside[3] += p.y > p.w;
        outside[4] += p.z < -p.w;
        outside[5] += p.z > p.w;
    }
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

namespace {

// Frames a mesh renderer's bounds must hold before it joins the grid: what moves now and then (a
// door, a tile switched on) stays out of it instead of going in and out.
constexpr uint32_t kSettleFrames = 4;

// Renderers are listed only while enabled on an active object (OnEnable adds them, OnDisable takes
// them out, at once), so the object is looked at only for a camera that leaves layers out: at a
// thousand walkers, the object is one memory fetch more per renderer.
bool Drawable(const Renderer& r, const Camera& cam) {
    if (!r.enabled()) return false;
    return cam.cullingMask == -1 || (cam.cullingMask & (1 << r.gameObject().layer()));
}

const Material* DefaultMaterial(bool transparent) {
    static std::shared_ptr<Material> opaque, alpha;
    auto& m = transparent ? alpha : opaque;
    if (!m) {
        m = std::make_shared<Material>(Shader::Find(transparent ? "Unlit" : "Standard"));
        if (!m->shader()) m->SetShader(std::make_shared<Shader>("Missing"));
        m->name = "Default";
    }
    return m.get();
}

// Few items share a key; an insertion sort keeps equal keys in order without a buffer (a stable
// sort would take one each frame).
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i) {
        if (!less(v[i], v[i - 1])) continue;
        T x = std::move(v[i]);
        size_t j = i;
        for (; j > 0 && less(x, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
        v[j] = std::move(x);
    }
}

}  // namespace

void RenderSystem::Render() {
    using Clock = std::chrono::steady_clock;
    if (finishForTiming) _backend->Finish();
    auto start = Clock::now();
    int w = Screen::width(), h = Screen::height();
    if (_capture) _captured.clear();
    _stats.submissionSeconds = 0;
    _stats.cameras = _stats.itemsDrawn = _stats.renderersCulled = 0;
    _stats.featureSeconds.resize(_features.size());
    std::fill(_stats.featureSeconds.begin(), _stats.featureSeconds.end(), 0.0);
    _backend->BeginFrame(w, h);
    // One count for every render system, so a renderer never keeps a stamp from another one.
    static uint64_t renderedFrames = 0;
    _frame = ++renderedFrames;
    Camera::AllCameras(_cameras);
    InsertionSort(_cameras, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    _cameraViews.clear();
    for (Camera* cam : _cameras) _cameraViews.push_back(cam->projectionMatrix() * cam->worldToCameraMatrix());
    // Visibility before drawing, so a pass of the first camera knows what any camera sees. Each
    // renderer keeps a bit per camera, so the draw lists need no second test.
    auto test = [&](Renderer* r, size_t ci) {
        const Camera& cam = *_cameras[ci];
        if (!Drawable(*r, cam)) return;
        if (IsVisibleTo(r->FrameBoundsInternal(_frame), _cameraViews[ci])) {
            r->SetVisibleInternal(true);
            r->cameraBitsInternal |= ci < 32 ? 1u << ci : 0u;
        } else if (!r->isVisible()) {
            ++_stats.renderersCulled;
        }
    };
    // Bounds first: a mesh renderer whose bounds held for a few frames goes into the grid, one
    // that moved leaves it (disabling takes it out too). One outside the grid is tested against
    // the cameras while it is at hand, instead of in a second walk over every renderer.
    for (Renderer* r : Renderer::all()) {
        r->SetVisibleInternal(false);
        r->cameraBitsInternal = 0;
        const Bounds& bounds = r->FrameBoundsInternal(_frame);
        if (r->kind() == RendererKind::Mesh && r->boundsHeldInternal()) {
            if (++r->settledFramesInternal >= kSettleFrames) RendererGrid::Insert(r, bounds);
        } else {
            r->settledFramesInternal = 0;
            RendererGrid::Remove(r);
        }
        if (r->gridCellInternal < 0)
            for (size_t ci = 0; ci < _cameras.size(); ++ci) test(r, ci);
    }
    // The grid's members, a cell at a time.
    for (size_t ci = 0; ci < _cameras.size(); ++ci) {
        const Camera& cam = *_cameras[ci];
        for (RendererGrid::Cell& cell : RendererGrid::cells()) {
            if (cell.members.empty()) continue;
            if (IsVisibleTo(RendererGrid::BoxOf(cell), _cameraViews[ci])) {
                for (Renderer* r : cell.members) test(r, ci);
                continue;
            }
            // Every member lies inside the cell's box, so beyond the same plane.
            for (Renderer* r : cell.members)
                if (!r->isVisible() && Drawable(*r, cam)) ++_stats.renderersCulled;
        }
    }
    for (size_t ci = 0; ci < _cameras.size(); ++ci) RenderCamera(*_cameras[ci], ci < 32 ? 1u << ci : 0u);
    _backend->DrawOverlay(w, h);
    _backend->EndFrame();
    if (finishForTiming) _backend->Finish();
    _stats.cameras = static_cast<int>(_cameras.size());
    _stats.submissionSeconds = std::chrono::duration<double>(Clock::now() - start).count();
}

void RenderSystem::RunPasses(RenderPassEvent from, RenderPassEvent to, ScriptableRenderContext& ctx,
                             RenderingData& data) {
    using Clock = std::chrono::steady_clock;
    for (const QueuedPass& queued : _sortedPasses) {
        ScriptableRenderPass* pass = queued.pass;
        if (pass->renderPassEvent <= from || pass->renderPassEvent > to) continue;
        if (finishForTiming) _backend->Finish();
        auto start = Clock::now();
        pass->Execute(ctx, data);
        if (finishForTiming) _backend->Finish();
        const int feature = queued.feature;
        if (feature >= 0 && feature < static_cast<int>(_stats.featureSeconds.size()))
            _stats.featureSeconds[feature] += std::chrono::duration<double>(Clock::now() - start).count();
    }
}

void RenderSystem::RenderCamera(Camera& cam, uint32_t cameraBit) {
    CameraFrame frame;
    frame.camera = &cam;
    frame.view = cam.worldToCameraMatrix();
    frame.projection = cam.projectionMatrix();
    Rect px = cam.pixelRect();
    frame.x = static_cast<int>(px.x);
    frame.y = static_cast<int>(px.y);
    frame.width = static_cast<int>(px.width);
    frame.height = static_cast<int>(px.height);
    for (Light* light : Light::all())
        if (light->type == LightType::Directional && light->isActiveAndEnabled()) {
            frame.lightDirection = light->transform().forward();
            frame.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                                light->color.b * light->intensity, 1};
            break;
        }

    Vector3 eye = cam.transform().position();
    _opaque.clear();
    _transparent.clear();
    Matrix4 vp = frame.projection * frame.view;
    int order = 0;
    for (Renderer* r : Renderer::all()) {
        if (!r->isVisible() || !Drawable(*r, cam)) continue;
        const Bounds& bounds = r->FrameBoundsInternal(_frame);
        if (cameraBit ? !(r->cameraBitsInternal & cameraBit) : !IsVisibleTo(bounds, vp)) continue;
        if (r->kind() == RendererKind::Particles) continue;  // drawn with the particles
        DrawItem item;
        item.renderer = r;
        item.order = order++;
        item.distance = glm::length(bounds.center - eye);
        if (r->kind() == RendererKind::Sprite) {
            auto* sprite = static_cast<SpriteRenderer*>(r);
            if (!sprite->sprite) continue;
            Bounds lb = sprite->localBounds();
            item.mesh = sprite->quad();
            item.model = r->transform().localToWorldMatrix() * glm::translate(Matrix4(1), lb.center) *
                         glm::scale(Matrix4(1), Vector3{lb.size().x * (sprite->flipX ? -1 : 1),
                                                        lb.size().y * (sprite->flipY ? -1 : 1), 1});
            item.material = r->sharedMaterial() ? r->sharedMaterial().get() : DefaultMaterial(true);
            item.tint = sprite->color;
            item.mainTexture = sprite->texture();
            _transparent.push_back(std::move(item));
            continue;
        }
        const Mesh* mesh = r->mesh();
        if (!mesh) continue;
        item.mesh = mesh;
        item.model = r->transform().localToWorldMatrix();
        for (int i = 0; i < mesh->subMeshCount(); ++i) {
            item.subMesh = i;
            const auto& mats = r->sharedMaterials;
            const Material* m = mats.empty() ? nullptr : mats[std::min<size_t>(i, mats.size() - 1)].get();
            item.material = m ? m : DefaultMaterial(false);
            (item.material->renderQueue() < render_queue::GeometryLast ? _opaque : _transparent)
                .push_back(item);
        }
    }
    // std::sort takes no buffer; the renderer order breaks ties, so the result is the same each frame.
    // Opaque front to back, transparent back to front.
    auto drawOrder = [](bool backToFront) {
        return [backToFront](const DrawItem& a, const DrawItem& b) {
            const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
            if (qa != qb) return qa < qb;
            if (a.distance != b.distance)
                return backToFront ? a.distance > b.distance : a.distance < b.distance;
            if (a.order != b.order) return a.order < b.order;
            return a.subMesh < b.subMesh;
        };
    };
    std::sort(_opaque.begin(), _opaque.end(), drawOrder(false));
    std::sort(_transparent.begin(), _transparent.end(), drawOrder(true));

    RenderingData data;
    data.cameraData.camera = &cam;
    data.cameraData.cameraTargetDescriptor.width = cam.pixelWidth();
    data.cameraData.cameraTargetDescriptor.height = cam.pixelHeight();
    _renderer.Reset();
    _sortedPasses.clear();
    for (size_t i = 0; i < _features.size(); ++i) {
        if (!_features[i]->isActive) continue;
        frame.featureReach = std::max(frame.featureReach, _features[i]->screenReach());
        _features[i]->AddRenderPasses(_renderer, data);
        for (size_t p = _sortedPasses.size(); p < _renderer.passes().size(); ++p)
            _sortedPasses.push_back({_renderer.passes()[p], static_cast<int>(i)});
    }
    // By event, the features' order kept among equal events.
    InsertionSort(_sortedPasses, [](const QueuedPass& a, const QueuedPass& b) {
        return static_cast<int>(a.pass->renderPassEvent) < static_cast<int>(b.pass->renderPassEvent);
    });

    ScriptableRenderContext ctx(_backend.get());
    if (_capture) ctx.SetCapture(&_captured);
    _backend->BeginCamera(frame);
    RunPasses(static_cast<RenderPassEvent>(-1), RenderPassEvent::BeforeRenderingOpaques, ctx, data);
    _backend->DrawItems(_opaque, frame);
    RunPasses(RenderPassEvent::BeforeRenderingOpaques, RenderPassEvent::AfterRenderingSkybox, ctx, data);
    RunPasses(RenderPassEvent::AfterRenderingSkybox, RenderPassEvent::BeforeRenderingTransparents, ctx, data);
    _backend->DrawItems(_transparent, frame);
    _backend->DrawParticles(frame);
    RunPasses(RenderPassEvent::BeforeRenderingTransparents, static_cast<RenderPassEvent>(1 << 30), ctx, data);
    _backend->EndCamera(frame);
    _stats.itemsDrawn += static_cast<int>(_opaque.size() + _transparent.size());
}

bool RenderSystem::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgb) {
    return _backend->ReadPixels(width, height, rgb);
}

bool RenderSystem::SaveScreenshot(const std::string& file) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!ReadPixels(w, h, rgb)) {
        Log::Error("Screenshot: the " + std::string(_backend->name()) +
                   " backend has no pixels to write to " + file);
        return false;
    }
    if (!WritePng(file, w, h, 3, rgb)) return false;
    Log::Info("Screenshot written to " + file);
    return true;
}

}  // namespace engine
