#pragma once
// Triangle meshes: positions, normals, uvs and vertex colours with one index list per sub-mesh
// (one sub-mesh per material slot). Primitive shapes are built in code; mesh assets (".mesh"
// files, JSON) name a primitive with its sizes or list their vertices.
#include "engine/core/Math.h"  // first: it selects GLM's left-handed mode
#include "engine/render/ResourceVersion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh {
  public:
    std::string name;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // empty: white
    std::vector<std::vector<uint32_t>> subMeshes;

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    Bounds bounds() const { return _bounds; }
    void RecalculateBounds();
    // Flat normals from each triangle (vertices are not shared between faces in our shapes).
    void RecalculateNormals();

    // Backends keep their device copy keyed by this; bumped by every change through MarkChanged.
    uint64_t version() const { return _version; }
    void MarkChanged() { _version = NextResourceVersion(); }
    // After upload the CPU copy can be dropped; bounds and counts stay.
    void UploadMeshData(bool markNoLongerReadable);
    bool isReadable() const { return _readable; }
    size_t vertexCount() const { return _vertexCount ? _vertexCount : vertices.size(); }

    // Appends another mesh's triangles to sub-mesh `subMesh`, placed by `transform`, tinted.
    void Append(const Mesh& other, const Matrix4& transform, int subMesh = 0, Color tint = Color::White());

  private:
    void AppendEach(const Mesh& other, const Matrix4& transform, const glm::mat3& normalMatrix,
                    bool hadColors, Color tint);
    void GrowBounds(size_t firstNewVertex);

    Bounds _bounds;
    uint64_t _version = NextResourceVersion();
    bool _readable = true;
    size_t _vertexCount = 0;
};

// Low-poly shapes centred on the origin (y up), one sub-mesh each.
namespace meshes {
std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
// A flat quad in the xz plane facing up.
std::shared_ptr<Mesh> Plane(Vector2 size = {10, 10});
// A quad in the xy plane facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> Quad(Vector2 size = {1, 1});
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 12);
// A cone or a pyramid (segments = 4) standing on the xz plane.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 12);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
// A torus in the xy plane (a wheel facing the z axis).
std::shared_ptr<Mesh> Torus(float radius = 1, float tube = 0.1f, int segments = 24, int sides = 6);
// The full-screen triangle: (-1,-1,0), (3,-1,0), (-1,3,0).
std::shared_ptr<Mesh> FullScreenTriangle();
}  // namespace meshes

}  // namespace engine
