#pragma once
// The render system: installed once on the engine, it renders every frame in FramePhase::Render.
// Per frame: each enabled camera (by depth) culls the renderers against its frustum, then the
// backend draws the opaque queue, the sky (clear), the transparent queue and the particles, with
// the render features' passes run at their pass events; the UI surfaces are drawn last, by
// sorting order. Headless the null backend draws nothing, but culling and the passes run.
//
//   engine::RenderSystem::Install(engine, sdlWindowOrNull);   // after the window opened
//   engine::RenderSystem::Get()->SaveScreenshot("shot.png");  // the last frame, 8-bit RGB
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

namespace engine {

class Engine;
class Camera;

// One camera's frame as the backend sees it.
struct CameraFrame {
    Camera* camera = nullptr;
    Matrix4 view{1}, projection{1};
    int x = 0, y = 0, width = 0, height = 0;  // pixel rect
    Vector3 lightDirection{0.3f, -1, 0.5f};
    Color lightColor = Color::White();
    Color ambient{0.45f, 0.45f, 0.5f, 1};
    int featureReach = 0;  // the largest screenReach() of the active features
};

struct DrawItem {
    Renderer* renderer = nullptr;
    int order = 0;  // position in the renderer list: equal keys keep it, so the order is stable
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    Matrix4 model{1};
    float distance = 0;  // from the camera, for sorting
    Color tint = Color::White();
    std::shared_ptr<Texture2D> mainTexture;  // overrides the material's (sprites)
};

class IRenderBackend {
  public:
    virtual ~IRenderBackend() = default;
    virtual const char* name() const = 0;
    virtual bool drawsPixels() const = 0;
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void BeginCamera(const CameraFrame& frame) = 0;
    virtual void DrawItems(const std::vector<DrawItem>& items, const CameraFrame& frame) = 0;
    // Camera-facing quads of every particle system the camera sees.
    virtual void DrawParticles(const CameraFrame& frame) = 0;
    virtual void Execute(const CommandBuffer& cmd) = 0;
    virtual void EndCamera(const CameraFrame& frame) = 0;
    // Screen-space surfaces over the cameras' images.
    virtual void DrawOverlay(int screenWidth, int screenHeight) = 0;
    virtual void EndFrame() = 0;
    // The frame buffer as 8-bit RGB, bottom row first.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgb) = 0;
    // Live temporary render textures (a pass must leave none behind).
    virtual int liveTemporaryTextures() const = 0;
    // Waits until the drawing issued so far is done (timing: the GPU's work lands where it was issued).
    virtual void Finish() {}
};

// Draws nothing; applies global shader values and keeps count of temporary textures.
class NullRenderBackend : public IRenderBackend {
  public:
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    void BeginFrame(int, int) override {}
    void BeginCamera(const CameraFrame&) override {}
    void DrawItems(const std::vector<DrawItem>& items, const CameraFrame&) override {
        _drawn += items.size();
    }
    void DrawParticles(const CameraFrame&) override {}
    void Execute(const CommandBuffer& cmd) override;
    void EndCamera(const CameraFrame&) override {}
    void DrawOverlay(int, int) override {}
    void EndFrame() override {}
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgb) override;
    int liveTemporaryTextures() const override { return static_cast<int>(_temporaries.size()); }
    size_t itemsDrawn() const { return _drawn; }

  private:
    std::vector<int> _temporaries;
    size_t _drawn = 0;
};

// Applies the global-value commands of a list (every backend does this the same way).
void ApplyGlobalCommands(const CommandBuffer& cmd, const Command& c);

struct RenderStats {
    double submissionSeconds = 0;  // last frame: culling, sorting, passes and draw calls
    int cameras = 0;
    int itemsDrawn = 0;
    int renderersCulled = 0;
    // Last frame, per feature in `features()` order: time in the passes it enqueued.
    std::vector<double> featureSeconds;
};

class RenderSystem {
  public:
    // Hooks the engine's render phase. `sdlWindow` (an SDL_Window*) selects the GL backend when
    // one is linked in and the window has a context; null selects the null backend.
    static RenderSystem& Install(Engine& engine, void* sdlWindow = nullptr);
    // The installed system, or null.
    static RenderSystem* Get();
    static void Uninstall();
    // A backend maker the GL module registers at start-up.
    using BackendFactory = std::function<std::unique_ptr<IRenderBackend>(void* sdlWindow)>;
    static void SetBackendFactory(BackendFactory factory);

    ~RenderSystem();

    // Takes the feature and calls its Create() once.
    ScriptableRendererFeature& AddFeature(std::shared_ptr<ScriptableRendererFeature> feature);
    const std::vector<std::shared_ptr<ScriptableRendererFeature>>& features() const { return _features; }

    // Renders one frame now (the render phase calls it while enabled).
    void Render();
    bool enabled = true;
    // Waits for the GPU at the start and end of the frame and around each feature's pass, so the
    // frame's and the passes' times include their drawing (frame statistics; costs parallelism).
    bool finishForTiming = false;
    IRenderBackend& backend() { return *_backend; }
    const RenderStats& stats() const { return _stats; }
    // The queues of the last camera rendered, in drawing order.
    const std::vector<DrawItem>& opaqueItems() const { return _opaque; }
    const std::vector<DrawItem>& transparentItems() const { return _transparent; }

    // Keeps a copy of every command list run in the next frames (tests).
    void SetCaptureCommands(bool on);
    const std::vector<CommandBuffer>& capturedCommands() const { return _captured; }

    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgb);
    // The last frame as an 8-bit RGB PNG; false (logged) without pixels or on a write failure.
    bool SaveScreenshot(const std::string& file);

    // Whether a renderer's bounds intersect the camera's frustum.
    static bool IsVisibleTo(const Bounds& bounds, const Matrix4& viewProjection);

  private:
    explicit RenderSystem(std::unique_ptr<IRenderBackend> backend);
    // `cameraBit`: the camera's bit in the renderers' camera bits, 0 past the first 32 cameras.
    void RenderCamera(Camera& camera, uint32_t cameraBit);
    void RunPasses(RenderPassEvent from, RenderPassEvent to, ScriptableRenderContext& ctx,
                   RenderingData& data);

    std::unique_ptr<IRenderBackend> _backend;
    std::vector<std::shared_ptr<ScriptableRendererFeature>> _features;
    ScriptableRenderer _renderer;
    struct QueuedPass {
        ScriptableRenderPass* pass;
        int feature;  // index in _features, for the per-feature timing
    };
    std::vector<QueuedPass> _sortedPasses;
    uint64_t _frame = 0;  // rendered frames, stamps the renderers' per-frame bounds
    std::vector<Camera*> _cameras;
    std::vector<Matrix4> _cameraViews;  // each camera's view-projection, this frame
    std::vector<DrawItem> _opaque, _transparent;
    std::vector<CommandBuffer> _captured;
    bool _capture = false;
    RenderStats _stats;
    Engine* _engine = nullptr;
    int _phaseHook = -1;
};

}  // namespace engine
