#pragma once
// The OpenGL 3.3 core backend. Each camera draws into an off-screen colour + depth target (so
// passes can bind its depth with their masks); the cameras' images and then the UI are composed
// into a screen target, which is blitted to the window and kept for screenshots. A camera that
// covers the whole screen and clears it draws into the screen target itself.
#include <GL/glew.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlShaders.h"
#include "engine/gl/GlUi.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatching.h"

namespace engine {
class ParticleSystem;
}

namespace engine::gl {

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

class UiPainter;

class GlBackend : public IRenderBackend {
  public:
    GlBackend();
    ~GlBackend() override;

    const char* name() const override { return "OpenGL"; }
    bool drawsPixels() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginCamera(const CameraFrame& frame) override;
    void DrawItems(const std::vector<DrawItem>& items, const CameraFrame& frame) override;
    void DrawParticles(const CameraFrame& frame) override;
    void Execute(const CommandBuffer& cmd) override;
    void EndCamera(const CameraFrame& frame) override;
    void DrawOverlay(int screenWidth, int screenHeight) override;
    void EndFrame() override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgb) override;
    int liveTemporaryTextures() const override { return static_cast<int>(_temps.size()); }
    void Finish() override { glFinish(); }

    // Draws one mesh's sub-mesh with a material pass (used by the UI painter too).
    void DrawMesh(const Mesh& mesh, int subMesh, const Material* material, int pass, const Matrix4& model,
                  const ShaderProperties* props, Color tint);
    GLuint TextureOf(const Texture2D* tex);
    ProgramCache& programs() { return _programs; }
    void SetViewProjection(const Matrix4& vp) {
        _viewProj = vp;
        ++_uniformSerial;
    }
    void BindScreenTarget();
    // Clears the screen target once a frame, the first time something draws on it.
    void ClearScreen();

  private:
    struct GpuMesh {
        uint64_t version = 0;
        uint64_t lastUsed = 0;  // frame index
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::vector<std::pair<size_t, size_t>> ranges;  // (first index, count) per sub-mesh
        bool hasColors = false;
    };
    struct GpuTexture {
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        GLuint id = 0;
    };
    struct TempTexture {
        GLuint tex = 0;
        int width = 0, height = 0;
    };
    struct GpuBatch {
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
    };
    GpuMesh& Upload(const Mesh& mesh);
    void DrawBatch(size_t index);
    // Drops the device copies of meshes and textures no draw has used for a while: those made and
    // freed at run time would otherwise hold their buffers for good.
    void EvictUnused();
    // Binds the material's pass (its NO_MAIN_TEX build when nothing gives it a main texture).
    const Program* Use(const Material* material, int pass, const ShaderProperties* props = nullptr);
    bool BindsTexture(int propertyId, const Material* material, const ShaderProperties* props) const;
    void ApplyUniforms(const Program& prog, const Material* material, const ShaderProperties* props);
    void ApplyState(const Program& prog);
    void SetMirrored(bool mirrored);
    void EnsureTarget(Target& t, int w, int h, bool withDepth);
    GLuint TempTextureFor(int nameId) const;
    const TempTexture* FindTemp(int nameId) const;
    void BindTarget(const Command& c);
    // The pass's scissor rect (camera pixels) applied to the bound target, scaled to its size.
    void ApplyScissor();

    ProgramCache _programs;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Texture2D*, GpuTexture> _textures;
    // Few at a time: flat lists keep their storage across frames (a map allocates a node per entry).
    std::vector<std::pair<int, TempTexture>> _temps;  // property id -> texture
    std::vector<TempTexture> _freeTemps;
    std::vector<std::pair<int, GLuint>>
        _globalTargets;  // property id -> texture from SetGlobalTexture(target)
    Target _camera, _screen;
    Target* _cam = &_camera;
    bool _screenCleared = false;  // the camera being drawn draws here: its own target or the screen's
    GLuint _maskFbo = 0;
    bool _scissorOn = false;
    Rect _scissor;
    GLuint _emptyVao = 0;
    GLuint _particleVao = 0, _particleVbo = 0;
    std::vector<float> _particleVerts;
    std::vector<std::pair<float, ParticleSystem*>> _particleOrder;  // kept: no allocation per frame
    MaterialPropertyBlock _itemProps;
    // The static renderers' merged geometry, by batch; the draws left to make one by one.
    StaticBatching _batching;
    std::vector<GpuBatch> _batchBuffers;
    std::vector<const DrawItem*> _unbatched;
    std::vector<GLsizei> _batchCounts;
    std::vector<const void*> _batchOffsets;
    int _screenW = 0, _screenH = 0;
    const CameraFrame* _frame = nullptr;
    Matrix4 _viewProj{1};
    int _targetW = 0, _targetH = 0;
    std::shared_ptr<Material> _particleMaterial;
    std::unique_ptr<UiPainter> _ui;
    // Where the screen-space UI will cover the picture with opaque pixels this frame.
    std::vector<PixelRect> _opaqueUi;
    void FillOccludedDepth(int reach);
    float _time = 0;

    // What is bound, so consecutive draws with one program skip re-binding it, re-setting its blend
    // and depth state and re-uploading the per-frame uniforms. Code that sets GL state behind the
    // backend's back (the UI painter) runs between Forget() calls with the cache off.
    void Forget();
    uint64_t _uniformSerial = 1;
    uint64_t _frameIndex = 0;
    GLuint _boundProgram = 0;
    bool _stateKnown = false;
    bool _cacheOff = false;
    Blend _boundBlend = Blend::Off;
    bool _boundDepthTest = false, _boundZwrite = false, _boundCull = false;
};

}  // namespace engine::gl
