#pragma once
// The render pipeline's extension points: render features build their pass and resources once
// (Create) and enqueue the pass every frame per camera (AddRenderPasses); a pass records
// drawing into a command list taken from a pool; the backend runs the list (the GL backend
// draws, the null backend only applies global values), so headless tests can read exactly what
// a pass handed to its shaders.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class Renderer;

enum class RenderPassEvent {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingSkybox = 350,
    AfterRenderingSkybox = 400,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

enum class TextureDimension { Unknown = -1, None = 0, Tex2D = 2, Tex3D = 3, Cube = 4, Tex2DArray = 5 };
enum class RenderTextureFormat { ARGB32, Depth, RG16, R8 };

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    TextureDimension dimension = TextureDimension::Tex2D;
    int volumeDepth = 1;  // slices of an array target
    int depthBufferBits = 24;
    RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
    int msaaSamples = 1;
    bool shadowSamplingMode = false;
    bool operator==(const RenderTextureDescriptor&) const = default;
};

// Where drawing goes: the camera's colour or depth target, a temporary texture by property id,
// or nothing.
struct RenderTargetIdentifier {
    enum class Kind { None, CameraColor, CameraDepth, Temporary };
    Kind kind = Kind::None;
    int nameId = -1;
    static RenderTargetIdentifier CameraColor() { return {Kind::CameraColor, -1}; }
    static RenderTargetIdentifier CameraDepth() { return {Kind::CameraDepth, -1}; }
    static RenderTargetIdentifier Temporary(int id) { return {Kind::Temporary, id}; }
    bool operator==(const RenderTargetIdentifier&) const = default;
};

enum class RenderBufferLoadAction { Load, Clear, DontCare };
enum class RenderBufferStoreAction { Store, DontCare };

enum class CommandType {
    GetTemporaryRT,
    ReleaseTemporaryRT,
    SetRenderTarget,
    ClearRenderTarget,
    SetGlobalFloat,
    SetGlobalVector,
    SetGlobalFloatArray,
    SetGlobalTexture,
    SetGlobalTextureFromTarget,
    DrawRenderer,
    DrawMesh,
    DrawProcedural,
    BeginSample,
    EndSample,
    EnableScissorRect,
    DisableScissorRect,
};

struct Command {
    CommandType type{};
    int nameId = -1;
    RenderTargetIdentifier color, depth;
    RenderBufferLoadAction colorLoad = RenderBufferLoadAction::Load;
    RenderBufferStoreAction colorStore = RenderBufferStoreAction::Store;
    RenderBufferLoadAction depthLoad = RenderBufferLoadAction::Load;
    RenderBufferStoreAction depthStore = RenderBufferStoreAction::Store;
    int depthSlice = 0;  // -1: every slice
    RenderTextureDescriptor descriptor;
    FilterMode filter = FilterMode::Bilinear;
    Color clearColor = Color::Clear();
    bool clearDepth = false, clearColorBuffer = false;
    float value = 0;
    Vector4 vector{0, 0, 0, 0};
    const std::vector<float>* array = nullptr;  // owned by the caller's cache; stable across frames
    std::shared_ptr<Texture2D> texture;
    Renderer* renderer = nullptr;
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    Matrix4 matrix{1};
    int subMesh = 0;
    int pass = 0;
    int vertexCount = 0;
    int props = -1;  // snapshot of a property block in the command list, or none
    Rect rect;       // scissor rectangle in pixels
    std::string sample;
};

// A recorded list of drawing commands. Reused through CommandBufferPool: a steady frame keeps
// its capacity and allocates nothing.
class CommandBuffer {
  public:
    std::string name;

    void GetTemporaryRT(int nameId, const RenderTextureDescriptor& desc, FilterMode filter);
    void ReleaseTemporaryRT(int nameId);
    void SetRenderTarget(RenderTargetIdentifier color, RenderBufferLoadAction colorLoad,
                         RenderBufferStoreAction colorStore, int depthSlice = 0);
    void SetRenderTarget(RenderTargetIdentifier color, RenderBufferLoadAction colorLoad,
                         RenderBufferStoreAction colorStore, RenderTargetIdentifier depth,
                         RenderBufferLoadAction depthLoad, RenderBufferStoreAction depthStore,
                         int depthSlice = 0);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color color);
    void SetGlobalFloat(int nameId, float v);
    void SetGlobalVector(int nameId, Vector4 v);
    void SetGlobalColor(int nameId, Color c) { SetGlobalVector(nameId, {c.r, c.g, c.b, c.a}); }
    void SetGlobalFloatArray(int nameId, const std::vector<float>& values);
    void SetGlobalTexture(int nameId, std::shared_ptr<Texture2D> t);
    void SetGlobalTexture(int nameId, RenderTargetIdentifier target);
    void DrawRenderer(Renderer* renderer, const Material* material, int subMesh, int pass);
    void DrawMesh(const Mesh* mesh, const Matrix4& matrix, const Material* material, int subMesh, int pass,
                  const MaterialPropertyBlock* props = nullptr);
    void DrawProcedural(const Matrix4& matrix, const Material* material, int pass, int vertexCount,
                        const MaterialPropertyBlock* props = nullptr);
    // Limits drawing to a pixel rectangle of the current target (full-screen passes over a small object).
    void EnableScissorRect(Rect pixels);
    void DisableScissorRect();
    void BeginSample(const std::string& name);
    void EndSample(const std::string& name);
    void Clear();

    const std::vector<Command>& commands() const { return _commands; }
    // The property values a command was recorded with.
    const ShaderProperties* PropsOf(const Command& c) const {
        return c.props >= 0 && c.props < static_cast<int>(_snapshots.size()) ? &_snapshots[c.props] : nullptr;
    }

  private:
    Command& Add(CommandType type);
    int Snapshot(const MaterialPropertyBlock* props);
    std::vector<Command> _commands;
    std::vector<ShaderProperties> _snapshots;
    size_t _snapshotsUsed = 0;
};

class CommandBufferPool {
  public:
    static CommandBuffer* Get(const std::string& name);
    static void Release(CommandBuffer* cmd);
    static int createdCount();  // lists ever made (a steady frame makes none)
};

struct CameraData {
    Camera* camera = nullptr;
    RenderTextureDescriptor cameraTargetDescriptor;
};

struct RenderingData {
    CameraData cameraData;
};

class ScriptableRenderPass;
class IRenderBackend;

// Runs command lists on the backend.
class ScriptableRenderContext {
  public:
    explicit ScriptableRenderContext(IRenderBackend* backend) : _backend(backend) {}
    void ExecuteCommandBuffer(CommandBuffer& cmd);
    void SetCapture(std::vector<CommandBuffer>* capture) { _capture = capture; }
    IRenderBackend* backend() const { return _backend; }

  private:
    IRenderBackend* _backend;
    std::vector<CommandBuffer>* _capture = nullptr;
};

// The per-camera renderer the passes run for.
class ScriptableRenderer {
  public:
    RenderTargetIdentifier cameraColorTarget() const { return RenderTargetIdentifier::CameraColor(); }
    RenderTargetIdentifier cameraDepthTarget() const { return RenderTargetIdentifier::CameraDepth(); }
    void EnqueuePass(ScriptableRenderPass* pass);
    const std::vector<ScriptableRenderPass*>& passes() const { return _passes; }
    void Reset() { _passes.clear(); }

  private:
    std::vector<ScriptableRenderPass*> _passes;
};

class ScriptableRenderPass {
  public:
    virtual ~ScriptableRenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    virtual void Execute(ScriptableRenderContext& context, RenderingData& data) = 0;
};

class ScriptableRendererFeature {
  public:
    virtual ~ScriptableRendererFeature() = default;
    std::string name;
    bool isActive = true;
    // Once, when the pipeline takes the feature.
    virtual void Create() = 0;
    // Every frame, per camera.
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) = 0;
    // How far (camera pixels) a pixel the feature's passes draw may depend on the scene around it
    // (a blur of a depth-tested mask): the scene is left undrawn under opaque screen UI only that
    // far inside the UI's edge.
    virtual int screenReach() const { return 0; }
};

// What the device can do (the null backend answers as a capable device).
class SystemInfo {
  public:
    static int graphicsShaderLevel();
    static bool supportsInstancing();
    static std::string deviceModel();
    static void SetGraphicsCaps(int shaderLevel, bool instancing);
    static void SetDeviceModel(std::string model);
};

}  // namespace engine
