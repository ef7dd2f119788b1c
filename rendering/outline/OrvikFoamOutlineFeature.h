/*
 * Declares the data and classes behind the foam outlines. Settings belong to a layer, and a layer
 * holds the registered objects. On each run the pass turns the layers into flat render objects,
 * which FoamOutlineRenderer records into a command buffer using the shared resources. The feature
 * owns layers, resources and pass, and the behaviour connects a game object to it through the
 * static instance.
 */
#pragma once
// Animated "foam" outlines ("SSFO"): the same family as the plain outline without the inner
// outline and fill; the filter animates a foam band of its own colour, distance, thickness,
// line width and speed.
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

// Each value is its own bit, so they can be combined: Blurred | EnableDepthTesting is 1 | 2 = 3.
enum class FoamOutlineRenderFlags : int {
    None = 0,
    Blurred = 1,
    EnableDepthTesting = 2,
    EnableAlphaTesting = 4
};
constexpr FoamOutlineRenderFlags operator|(FoamOutlineRenderFlags a, FoamOutlineRenderFlags b) {
    return static_cast<FoamOutlineRenderFlags>(static_cast<int>(a) | static_cast<int>(b));
}
// True when the two share at least one bit. Testing for None therefore gives false, and testing a
// combined value does not require all of its bits.
constexpr bool HasFlag(FoamOutlineRenderFlags v, FoamOutlineRenderFlags f) {
    return (static_cast<int>(v) & static_cast<int>(f)) != 0;
}
enum class FoamOutlineRenderingSpace : int { ScreenSpace = 0, LocalSpace = 1 };
enum class FoamOffsetOrigin : int { Pivot = 0, Center = 1 };

// One set per layer, copied into each render object when the pass collects, so a change takes
// effect at the next collection.
struct FoamOutlineSettings {
    engine::Color FoamColor{1, 0, 0, 1};
    // Used as the filter width, for the choice of Gauss samples, for the scissor size and for
    // screenReach.
    int FoamDistance = 10;
    // Has an effect only while Blurred is set in FoamOutlineRenderMode.
    float FoamThickness = 2;
    float LineWidth = 15;
    float FoamSpeed = 150;
    FoamOffsetOrigin OffsetOrigin = FoamOffsetOrigin::Pivot;
    float Offset = 0;
    FoamOutlineRenderingSpace RenderingSpace = FoamOutlineRenderingSpace::ScreenSpace;
    float RenderingSpaceThreshold = 0;
    bool FillCenter = false;
    // Passed to the masks together with the alpha testing flag, which is off in the default mode.
    float OutlineAlphaCutoff = 0;
    FoamOutlineRenderFlags FoamOutlineRenderMode =
        FoamOutlineRenderFlags::Blurred | FoamOutlineRenderFlags::EnableDepthTesting;

    bool IsAlphaTestingEnabled() const {
        return HasFlag(FoamOutlineRenderMode, FoamOutlineRenderFlags::EnableAlphaTesting);
    }
};

// One registered object with its renderers. Both are held through engine::Ref and tested before
// use, because a registration lasts over many frames.
struct FoamOutlineRendererCollection {
    engine::Ref<engine::GameObject> GameObject;
    std::vector<engine::Ref<engine::Renderer>> Renderer;
};

// One draw entry. Its raw pointers are meant for the run that collected them and are filled again
// on the next.
struct FoamOutlineRenderObject {
    std::vector<engine::Renderer*> Renderers;
    FoamOutlineSettings Settings;
    std::string Tag;
};

class FoamOutlineLayer {
  public:
    FoamOutlineLayer() = default;
    explicit FoamOutlineLayer(std::string name) : Name(std::move(name)) {}

    std::string Name;
    bool Enabled = true;
    // When true, the layer's objects are masked together and get one common outline; when false,
    // each object has its own masks and filter run, which costs more passes.
    bool MergeLayerObjects = true;
    FoamOutlineSettings Settings;

    void Add(engine::GameObject* go, const std::vector<engine::Renderer*>& renderers);
    bool Contains(engine::GameObject* go) const;
    void Remove(engine::GameObject* go);
    const std::vector<FoamOutlineRendererCollection>& objects() const { return _outlineObjects; }
    void CollectRenderObjects(std::vector<FoamOutlineRenderObject>& out, size_t& used);

  private:
    std::vector<FoamOutlineRendererCollection> _outlineObjects;
    // Scratch list for merging, kept as a member so its capacity is reused from frame to frame.
    std::vector<engine::Renderer*> _mergedRenderers;
};

struct FoamOutlineResources : OutlinePassResources {
    FoamOutlineResources() : OutlinePassResources("Foam") {}

    // These are the pass numbers given to FullScreen, so they have to agree with the order of the
    // passes in the shader. The local-space pair is the screen-space pair plus 2.
    static constexpr int OutlineShaderHPassId = 0;
    static constexpr int OutlineShaderVPassId = 1;
    static constexpr int OutlineShaderHLocalPassId = 2;
    static constexpr int OutlineShaderVLocalPassId = 3;

    // Property names are resolved to ids once, when the resources are constructed, not on each
    // draw.
    const int ColorId = engine::Shader::PropertyToID("_Color");
    const int WidthId = engine::Shader::PropertyToID("_Width");
    const int IntensityId = engine::Shader::PropertyToID("_Intensity");
    const int FoamSpeedId = engine::Shader::PropertyToID("_FoamSpeed");
    const int LineWidthId = engine::Shader::PropertyToID("_LineWidth");

    bool Init();
};

class OrvikFoamOutlineFeature;

// Lives for one Execute call. It keeps references to the command buffer's resources and must not
// outlast them; Release is called once after the last Render.
class FoamOutlineRenderer {
  public:
    FoamOutlineRenderer(engine::CommandBuffer& cmd, FoamOutlineResources& resources,
                        const engine::CameraData& camera, engine::RenderTargetIdentifier color,
                        engine::RenderTargetIdentifier depth);
    void Render(const FoamOutlineRenderObject& obj);
    void Release() { _mask.Release(); }

  private:
    void Filter(const FoamOutlineSettings& s);

    OutlineMaskRecorder _mask;
    FoamOutlineResources& _resources;
};

class FoamOutlinePass : public engine::ScriptableRenderPass {
  public:
    FoamOutlinePass(OrvikFoamOutlineFeature& feature, engine::RenderPassEvent event) : _feature(feature) {
        renderPassEvent = event;
    }
    // Has to be called before Execute, which returns at once while no renderer is set.
    void Setup(engine::ScriptableRenderer& renderer) { _renderer = &renderer; }
    void Execute(engine::ScriptableRenderContext& context, engine::RenderingData& data) override;
    // Only the first renderObjectCount() entries belong to the last run; later ones may be old.
    const std::vector<FoamOutlineRenderObject>& renderObjects() const { return _renderObjects; }
    size_t renderObjectCount() const { return _used; }

  private:
    OrvikFoamOutlineFeature& _feature;
    engine::ScriptableRenderer* _renderer = nullptr;
    std::vector<FoamOutlineRenderObject> _renderObjects;
    size_t _used = 0;
};

class OrvikFoamOutlineFeature : public engine::ScriptableRendererFeature {
  public:
    OrvikFoamOutlineFeature();
    ~OrvikFoamOutlineFeature() override;

    void Create() override;
    void AddRenderPasses(engine::ScriptableRenderer& renderer, engine::RenderingData& data) override;
    // As the outline's: the widest foam distance of the layers with objects, and a few texels.
    int screenReach() const override;

    // Add may append a layer, so references and iterators into this vector should not be kept
    // across it.
    std::vector<FoamOutlineLayer>& Layers() { return _outlineLayers; }
    // Valid only after Create, which allocates the resources.
    FoamOutlineResources& Resources() { return *_foamOutlineResources; }
    FoamOutlinePass* pass() { return _foamOutlinePass.get(); }
    engine::RenderPassEvent _renderPassEvent = engine::RenderPassEvent::AfterRenderingSkybox;

    static void Add(const std::string& layerName, engine::GameObject* go,
                    const std::vector<engine::Renderer*>& renderers);
    static void Remove(const std::string& layerName, engine::GameObject* go);
    static OrvikFoamOutlineFeature* instance() { return _instance; }

  private:
    std::vector<FoamOutlineLayer> _outlineLayers;
    std::unique_ptr<FoamOutlineResources> _foamOutlineResources;
    std::unique_ptr<FoamOutlinePass> _foamOutlinePass;
    // Set by the constructor and cleared by the destructor of the same object; null means that Add
    // logs an error and Remove does nothing.
    static OrvikFoamOutlineFeature* _instance;
};

class FoamOutlineBehaviour : public engine::Component {
  public:
    // While registered, change it through SetLayerName: OnDisable removes the object by the name
    // stored here, so a direct change would make it look in the wrong layer.
    std::string _layerName = "Default";

    const std::string& LayerName() const { return _layerName; }
    void SetLayerName(const std::string& name);
    bool isRegistered() const { return _isRegistered; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::vector<engine::Renderer*> _renderers;
    // Keeps enable, disable and destroy from registering or removing twice.
    bool _isRegistered = false;
};

}  // namespace rendering
