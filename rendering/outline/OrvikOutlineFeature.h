#pragma once
// Screen-space outlines ("SSO"): objects carrying an OutlineBehaviour are registered under a
// named layer; once per camera the pass draws each layer's silhouettes into two masks (with and
// without the offset) and a separable filter turns them into a blurred or solid outline, an
// inner outline and a fill over the camera image.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "rendering/outline/OutlineCommon.h"

namespace rendering {

enum class OutlineRenderFlags : int { None = 0, Blurred = 1, EnableDepthTesting = 2, EnableAlphaTesting = 4 };
constexpr OutlineRenderFlags operator|(OutlineRenderFlags a, OutlineRenderFlags b) {
    return static_cast<OutlineRenderFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(OutlineRenderFlags v, OutlineRenderFlags f) {
    return (static_cast<int>(v) & static_cast<int>(f)) != 0;
}
enum class OutlineRenderingSpace : int { ScreenSpace = 0, LocalSpace = 1 };
enum class OutlineOffsetOrigin : int { Pivot = 0, Center = 1 };

struct OutlineSettings {
    bool DrawOutline = true;
    engine::Color OutlineColor{1, 0, 0, 1};
    int OutlineWidth = 10;
    float OutlineIntensity = 2;
    bool DrawInvertedOutline = true;
    engine::Color InnerColor{0, 3, 3, 3};
    int InnerWidth = 25;
    float InnerIntensity = 1;
    bool DrawFillColor = true;
    engine::Color FillColor{1, 1, 1, 1};
    OutlineRenderingSpace RenderingSpace = OutlineRenderingSpace::ScreenSpace;
    float RenderingSpaceThreshold = 0;
    OutlineOffsetOrigin OffsetOrigin = OutlineOffsetOrigin::Pivot;
    float Offset = 0;
    float OutlineAlphaCutoff = 0;
    OutlineRenderFlags OutlineRenderMode =
        OutlineRenderFlags::Blurred | OutlineRenderFlags::EnableDepthTesting;

    bool IsAlphaTestingEnabled() const {
        return HasFlag(OutlineRenderMode, OutlineRenderFlags::EnableAlphaTesting);
    }
};

struct OutlineRendererCollection {
    engine::Ref<engine::GameObject> GameObject;
    std::vector<engine::Ref<engine::Renderer>> Renderers;
};

class OutlineLayer {
  public:
    OutlineLayer() = default;
    explicit OutlineLayer(std::string name) : Name(std::move(name)) {}

    std::string Name;
    bool Enabled = true;
    bool MergeLayerObjects = true;
    OutlineSettings Settings;

    // An object already in the layer keeps its first renderer list.
    void Add(engine::GameObject* go, const std::vector<engine::Renderer*>& renderers);
    bool Contains(engine::GameObject* go) const;
    void Remove(engine::GameObject* go);
    const std::vector<OutlineRendererCollection>& objects() const { return _outlineObjects; }

    // Appends this layer's render objects (see the pass) to `out`, reusing its entries.
    void CollectRenderObjects(std::vector<struct OutlineRenderObject>& out, size_t& used);

  private:
    std::vector<OutlineRendererCollection> _outlineObjects;  // in registration order
    std::vector<engine::Renderer*> _mergedRenderers;
};

struct OutlineRenderObject {
    std::vector<engine::Renderer*> Renderers;
    OutlineSettings Settings;
    std::string Tag;
};

struct OutlineResources : OutlinePassResources {
    OutlineResources() : OutlinePassResources("") {}

    // The filter runs at half size: H and V blur the outline and the inner outline together
    // (local-space variants shrink the outer width), Composite blends them onto the camera image.
    static constexpr int OutlineShaderHPassId = 0;
    static constexpr int OutlineShaderVPassId = 1;
    static constexpr int OutlineShaderCompositePassId = 2;
    static constexpr int OutlineShaderHLocalPassId = 3;
    static constexpr int OutlineShaderVLocalPassId = 4;

    // Property ids, resolved once.
    const int ColorId = engine::Shader::PropertyToID("_Color");
    const int WidthId = engine::Shader::PropertyToID("_Width");
    const int IntensityId = engine::Shader::PropertyToID("_Intensity");
    const int FillColorId = engine::Shader::PropertyToID("_FillColor");
    const int InnerColorId = engine::Shader::PropertyToID("_InnerColor");
    const int InnerIntensityId = engine::Shader::PropertyToID("_InnerIntensity");
    const int InnerWidthId = engine::Shader::PropertyToID("_InnerWidth");
    const int InnerGaussSamplesId = engine::Shader::PropertyToID("_InnerGaussSamples");
    // 1 or 0: whether Composite draws the outline (with the fill) and the inner outline.
    const int DrawOutlineId = engine::Shader::PropertyToID("_DrawOutline");
    const int DrawInnerId = engine::Shader::PropertyToID("_DrawInner");

    // Looks up the shaders, makes the hidden materials and the full-screen triangle; false
    // (logged) when a shader is missing.
    bool Init();
};

class OrvikOutlineFeature;

// The per-execution drawing object.
class OutlineRenderer {
  public:
    OutlineRenderer(engine::CommandBuffer& cmd, OutlineResources& resources, const engine::CameraData& camera,
                    engine::RenderTargetIdentifier color, engine::RenderTargetIdentifier depth);
    void Render(const OutlineRenderObject& obj);
    void Release() { _mask.Release(); }

  private:
    void Filter(const OutlineSettings& s);

    OutlineMaskRecorder _mask;
    OutlineResources& _resources;
};

class OutlinePass : public engine::ScriptableRenderPass {
  public:
    OutlinePass(OrvikOutlineFeature& feature, engine::RenderPassEvent event) : _feature(feature) {
        renderPassEvent = event;
    }
    void Setup(engine::ScriptableRenderer& renderer) { _renderer = &renderer; }
    void Execute(engine::ScriptableRenderContext& context, engine::RenderingData& data) override;
    // What the last execution drew, for inspection.
    const std::vector<OutlineRenderObject>& renderObjects() const { return _renderObjects; }
    size_t renderObjectCount() const { return _used; }

  private:
    OrvikOutlineFeature& _feature;
    engine::ScriptableRenderer* _renderer = nullptr;
    std::vector<OutlineRenderObject> _renderObjects;
    size_t _used = 0;
};

class OrvikOutlineFeature : public engine::ScriptableRendererFeature {
  public:
    OrvikOutlineFeature();
    ~OrvikOutlineFeature() override;

    void Create() override;
    void AddRenderPasses(engine::ScriptableRenderer& renderer, engine::RenderingData& data) override;
    // A visible pixel's outline reads the mask up to its layer's blur width away (and a few texels
    // more): the widest of the layers that have objects to draw, none without any.
    int screenReach() const override;

    std::vector<OutlineLayer>& Layers() { return _outlineLayers; }
    OutlineResources& Resources() { return *_outlineResources; }
    OutlinePass* pass() { return _outlinePass.get(); }
    engine::RenderPassEvent _renderPassEvent = engine::RenderPassEvent::AfterRenderingSkybox;

    // On the feature constructed last.
    static void Add(const std::string& layerName, engine::GameObject* go,
                    const std::vector<engine::Renderer*>& renderers);
    static void Remove(const std::string& layerName, engine::GameObject* go);
    static OrvikOutlineFeature* instance() { return _instance; }

  private:
    void AddLayerObject(const std::string& layerName, engine::GameObject* go,
                        const std::vector<engine::Renderer*>& renderers);
    std::vector<OutlineLayer> _outlineLayers;
    std::unique_ptr<OutlineResources> _outlineResources;
    std::unique_ptr<OutlinePass> _outlinePass;
    static OrvikOutlineFeature* _instance;
};

class OutlineBehaviour : public engine::Component {
  public:
    std::string _layerName = "Default";

    const std::string& LayerName() const { return _layerName; }
    void SetLayerName(const std::string& name);
    bool isRegistered() const { return _isRegistered; }
    const std::vector<engine::Renderer*>& renderers() const { return _renderers; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Register();
    void Unregister();
    std::vector<engine::Renderer*> _renderers;
    bool _isRegistered = false;
};

}  // namespace rendering
