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
            if (std::find(temporaries_.begin(), temporaries_.end(), c.nameId) == temporaries_.end())
                temporaries_.push_back(c.nameId);
        } else if (c.type == CommandType::ReleaseTemporaryRT) {
            temporaries_.erase(std::remove(temporaries_.begin(), temporaries_.end(), c.nameId),
                               temporaries_.end());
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
    rs.engine_ = &engine;
    rs.phaseHook_ = engine.AddPhase(FramePhase::Render, [&rs] {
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
    if (s->engine_ && Engine::Current() == s->engine_ && s->phaseHook_ >= 0)
        s->engine_->RemovePhase(s->phaseHook_);
    s.reset();
}

void RenderSystem::SetBackendFactory(BackendFactory factory) {
    Factory() = std::move(factory);
}

RenderSystem::RenderSystem(std::unique_ptr<IRenderBackend> backend) : backend_(std::move(backend)) {}
RenderSystem::~RenderSystem() = default;

ScriptableRendererFeature& RenderSystem::AddFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    features_.push_back(std::move(feature));
    features_.back()->Create();
    return *features_.back();
}

void RenderSystem::SetCaptureCommands(bool on) {
    capture_ = on;
    captured_.clear();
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

bool Drawable(const Renderer& r, const Camera& cam) {
    return r.enabled() && r.gameObject().activeInHierarchy() &&
           (cam.cullingMask & (1 << r.gameObject().layer()));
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
    if (finishForTiming) backend_->Finish();
    auto start = Clock::now();
    int w = Screen::width(), h = Screen::height();
    if (capture_) captured_.clear();
    stats_.submissionSeconds = 0;
    stats_.cameras = stats_.itemsDrawn = stats_.renderersCulled = 0;
    stats_.featureSeconds.resize(features_.size());
    std::fill(stats_.featureSeconds.begin(), stats_.featureSeconds.end(), 0.0);
    backend_->BeginFrame(w, h);
    // One count for every render system, so a renderer never keeps a stamp from another one.
    static uint64_t renderedFrames = 0;
    frame_ = ++renderedFrames;
    for (Renderer* r : Renderer::all()) r->SetVisibleInternal(false);

    Camera::AllCameras(cameras_);
    InsertionSort(cameras_, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Visibility first, so a pass of the first camera knows what any camera sees.
    for (Camera* cam : cameras_) {
        Matrix4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (Renderer* r : Renderer::all()) {
            if (r->isVisible() || !Drawable(*r, *cam)) continue;
            if (IsVisibleTo(r->FrameBoundsInternal(frame_), vp))
                r->SetVisibleInternal(true);
            else
                ++stats_.renderersCulled;
        }
    }
    for (Camera* cam : cameras_) RenderCamera(*cam, w, h);
    backend_->DrawOverlay(w, h);
    backend_->EndFrame();
    if (finishForTiming) backend_->Finish();
    stats_.cameras = static_cast<int>(cameras_.size());
    stats_.submissionSeconds = std::chrono::duration<double>(Clock::now() - start).count();
}

void RenderSystem::RunPasses(RenderPassEvent from, RenderPassEvent to, ScriptableRenderContext& ctx,
                             RenderingData& data) {
    using Clock = std::chrono::steady_clock;
    for (const QueuedPass& queued : sortedPasses_) {
        ScriptableRenderPass* pass = queued.pass;
        if (pass->renderPassEvent <= from || pass->renderPassEvent > to) continue;
        if (finishForTiming) backend_->Finish();
        auto start = Clock::now();
        pass->Execute(ctx, data);
        if (finishForTiming) backend_->Finish();
        const int feature = queued.feature;
        if (feature >= 0 && feature < static_cast<int>(stats_.featureSeconds.size()))
            stats_.featureSeconds[feature] += std::chrono::duration<double>(Clock::now() - start).count();
    }
}

void RenderSystem::RenderCamera(Camera& cam, int, int) {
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
    opaque_.clear();
    transparent_.clear();
    Matrix4 vp = frame.projection * frame.view;
    int order = 0;
    for (Renderer* r : Renderer::all()) {
        if (!r->isVisible() || !Drawable(*r, cam)) continue;
        const Bounds& bounds = r->FrameBoundsInternal(frame_);
        if (!IsVisibleTo(bounds, vp)) continue;
        if (dynamic_cast<ParticleSystemRenderer*>(r)) continue;  // drawn with the particles
        DrawItem item;
        item.renderer = r;
        item.order = order++;
        item.distance = glm::length(bounds.center - eye);
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            if (!sprite->sprite) continue;
            Bounds lb = sprite->localBounds();
            item.mesh = sprite->quad();
            item.model = r->transform().localToWorldMatrix() * glm::translate(Matrix4(1), lb.center) *
                         glm::scale(Matrix4(1), Vector3{lb.size().x * (sprite->flipX ? -1 : 1),
                                                        lb.size().y * (sprite->flipY ? -1 : 1), 1});
            item.material = r->sharedMaterial() ? r->sharedMaterial().get() : DefaultMaterial(true);
            item.tint = sprite->color;
            item.mainTexture = sprite->texture();
            transparent_.push_back(std::move(item));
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
            (item.material->renderQueue() < render_queue::GeometryLast ? opaque_ : transparent_)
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
    std::sort(opaque_.begin(), opaque_.end(), drawOrder(false));
    std::sort(transparent_.begin(), transparent_.end(), drawOrder(true));

    RenderingData data;
    data.cameraData.camera = &cam;
    data.cameraData.cameraTargetDescriptor.width = cam.pixelWidth();
    data.cameraData.cameraTargetDescriptor.height = cam.pixelHeight();
    renderer_.Reset();
    sortedPasses_.clear();
    for (size_t i = 0; i < features_.size(); ++i) {
        if (!features_[i]->isActive) continue;
        features_[i]->AddRenderPasses(renderer_, data);
        for (size_t p = sortedPasses_.size(); p < renderer_.passes().size(); ++p)
            sortedPasses_.push_back({renderer_.passes()[p], static_cast<int>(i)});
    }
    // By event, the features' order kept among equal events.
    InsertionSort(sortedPasses_, [](const QueuedPass& a, const QueuedPass& b) {
        return static_cast<int>(a.pass->renderPassEvent) < static_cast<int>(b.pass->renderPassEvent);
    });

    ScriptableRenderContext ctx(backend_.get());
    if (capture_) ctx.SetCapture(&captured_);
    backend_->BeginCamera(frame);
    RunPasses(static_cast<RenderPassEvent>(-1), RenderPassEvent::BeforeRenderingOpaques, ctx, data);
    backend_->DrawItems(opaque_, frame);
    RunPasses(RenderPassEvent::BeforeRenderingOpaques, RenderPassEvent::AfterRenderingSkybox, ctx, data);
    RunPasses(RenderPassEvent::AfterRenderingSkybox, RenderPassEvent::BeforeRenderingTransparents, ctx, data);
    backend_->DrawItems(transparent_, frame);
    backend_->DrawParticles(frame);
    RunPasses(RenderPassEvent::BeforeRenderingTransparents, static_cast<RenderPassEvent>(1 << 30), ctx, data);
    backend_->EndCamera(frame);
    stats_.itemsDrawn += static_cast<int>(opaque_.size() + transparent_.size());
}

bool RenderSystem::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgb) {
    return backend_->ReadPixels(width, height, rgb);
}

bool RenderSystem::SaveScreenshot(const std::string& file) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!ReadPixels(w, h, rgb)) {
        Log::Error("Screenshot: the " + std::string(backend_->name()) +
                   " backend has no pixels to write to " + file);
        return false;
    }
    if (!WritePng(file, w, h, 3, rgb)) return false;
    Log::Info("Screenshot written to " + file);
    return true;
}

}  // namespace engine
