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

class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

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
    // The bounds worked out once per rendered frame: culling asks for them per camera and again
    // when it builds the draw lists, and nothing moves while a frame renders.
    const Bounds& FrameBoundsInternal(uint64_t frame) const {
        if (_boundsFrame != frame) {
            _frameBounds = bounds();
            _boundsFrame = frame;
        }
        return _frameBounds;
    }
    // Seen by at least one camera in the last rendered frame (headless too: culling runs there).
    bool isVisible() const { return _visible; }
    void SetVisibleInternal(bool v) { _visible = v; }
    int subMeshCount() const;
    virtual const Mesh* mesh() const { return nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    // Enabled renderers in enable order.
    static const std::vector<Renderer*>& all();

  private:
    bool _visible = false;
    bool _instanced = false;
    mutable Bounds _frameBounds;
    mutable uint64_t _boundsFrame = 0;
};

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Mesh> mesh() const { return sharedMesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }
};

class MeshRenderer : public Renderer {
  public:
    const Mesh* mesh() const override;
    Bounds bounds() const override;
};

// A textured quad of the sprite's size, in the xy plane, placed by the sprite's pivot.
class SpriteRenderer : public Renderer {
  public:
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
class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
  public:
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

// World AABB of a local box under a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4& m);

}  // namespace engine
