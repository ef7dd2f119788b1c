#pragma once
// What draws an object: renderers with material slots (one per sub-mesh), the mesh filter that
// names the mesh, sprite renderers, and the scene's lights. Renderers are data: the render
// system culls them against each camera (isVisible) and a backend draws them, or not headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

// What kind of renderer it is, so the render loop needs no cast to tell.
enum class RendererKind { Other, Mesh, Sprite, Particles };

class MeshFilter;
class ParticleSystem;

class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

    RendererKind kind() const { return _kind; }

    // Shared by every renderer that uses the same asset; changing one changes them all.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;
    // Never moves (the town's buildings and ground): a backend may merge its geometry with other
    // static renderers of the same material. It may still be switched on and off.
    bool isStatic = false;

    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
    }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copies of its materials, made on first use (the shared ones stay as they were).
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();
    void SetMaterials(std::vector<std::shared_ptr<Material>> m);

    // World-space axis-aligned box around what it draws.
    virtual Bounds bounds() const;
    // The bounds worked out at most once per rendered frame (culling asks for them per camera and
    // again for the draw lists, and nothing moves while a frame renders); a mesh renderer's only
    // when its transform moved or its mesh's box changed.
    const Bounds& FrameBoundsInternal(uint64_t frame) const {
        if (_boundsFrame != frame) {
            _boundsFrame = frame;
            _boundsHeld = KeepsBounds();
            if (!_boundsHeld) _frameBounds = _kind == RendererKind::Mesh ? KeptMeshBounds() : bounds();
        }
        return _frameBounds;
    }
    // The bounds of the last FrameBoundsInternal, and whether they had held from the frame before.
    const Bounds& keptBoundsInternal() const { return _frameBounds; }
    bool boundsHeldInternal() const { return _boundsHeld; }
    // Seen by at least one camera in the last rendered frame (headless too: culling runs there).
    bool isVisible() const { return _visible; }
    void SetVisibleInternal(bool v) { _visible = v; }
    // Culling internals: the cameras (by index in the frame's order, the first 32) that see it,
    // frames its bounds held, and its place in the grid of renderers that do not move.
    uint32_t cameraBitsInternal = 0;
    uint32_t settledFramesInternal = 0;
    int gridCellInternal = -1;
    int gridSlotInternal = -1;
    int subMeshCount() const;
    virtual const Mesh* mesh() const { return nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    // Enabled renderers in enable order.
    static const std::vector<Renderer*>& all();

  protected:
    explicit Renderer(RendererKind kind) : _kind(kind) {}

  private:
  public:
    // True when the bounds of the last frame still hold (mesh renderers).
    bool KeepsBounds() const;
    // A mesh renderer's bounds from the mesh and box KeepsBounds has just read (the mesh is not
    // looked up a second time).
    Bounds KeptMeshBounds() const;

  private:
    RendererKind _kind = RendererKind::Other;
    bool _visible = false;
    bool _instanced = false;
    mutable Bounds _frameBounds;
    mutable uint64_t _boundsFrame = 0;
    mutable bool _boundsHeld = false;
    // What the kept bounds were made from.
    mutable uint64_t _boundsStamp = ~uint64_t{0};
    mutable const Mesh* _boundsMesh = nullptr;
    mutable Bounds _boundsLocal;
};

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Mesh> mesh() const { return sharedMesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }
};

class MeshRenderer : public Renderer {
  public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    const Mesh* mesh() const override;
    Bounds bounds() const override;
    // The mesh filter beside it, found once (looked for again while there is none).
    MeshFilter* filter() const;

  private:
    mutable Ref<MeshFilter> _filter;
};

// A textured quad of the sprite's size, in the xy plane, placed by the sprite's pivot.
class SpriteRenderer : public Renderer {
  public:
    SpriteRenderer() : Renderer(RendererKind::Sprite) {}
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    Bounds bounds() const override;
    // The local-space box of the sprite (before the transform).
    Bounds localBounds() const;
    // The sprite's texture (null when it has none or it does not load) and a unit quad whose uvs
    // cover the sprite's rect in it; both follow a change of sprite, path or rect.
    const std::shared_ptr<Texture2D>& texture() const;
    const Mesh* quad() const;

  private:
    void Resolve() const;
    mutable const Sprite* _resolvedSprite = nullptr;
    mutable std::string _resolvedPath;
    mutable Rect _resolvedRect;
    mutable Vector2 _resolvedSize{0, 0};
    mutable std::shared_ptr<Texture2D> _texture;
    mutable std::shared_ptr<Mesh> _quad;
};

// Drawn by the particle system's renderer; materials come from here, particles from the system.
class ParticleSystemRenderer : public Renderer {
  public:
    ParticleSystemRenderer() : Renderer(RendererKind::Particles) {}
    Bounds bounds() const override;

  private:
    // The system beside it, found once: bounds are asked per camera every frame.
    mutable Ref<ParticleSystem> _system;
};

enum class LightType { Directional, Point };

class Light : public Component {
  public:
    ~Light() override;
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Light*>& all();
};

// The bounds of renderers that do not move, in square cells of the ground plane, so culling tests
// a cell's box before its members'. A renderer leaves it when it moves or is disabled.
class RendererGrid {
  public:
    struct Cell {
        Bounds box;  // around every member, padded; worked out again after a removal
        bool boxDirty = false;
        std::vector<Renderer*> members;
    };
    static constexpr float kCellSize = 16;  // metres
    static void Insert(Renderer* r, const Bounds& bounds);
    static void Remove(Renderer* r);
    // Cells in the order they were made; empty ones stay (their slot is reused by their key).
    static std::vector<Cell>& cells();
    // The box of a cell with its dirty flag cleared.
    static const Bounds& BoxOf(Cell& cell);
};

// World AABB of a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4& m);

}  // namespace engine
