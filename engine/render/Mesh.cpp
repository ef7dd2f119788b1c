/*
 * Builds triangle meshes, either from primitive shapes or from mesh files that list such shapes as
 * parts. The shape functions emit flat triangles with their own vertices, so faces stay
 * hard-edged, and finish by computing the bounds. For a file, the loader reads part specs with a
 * fast reader or, failing that, a general JSON one; Assemble then builds each distinct primitive
 * once and appends it with the part's transform, colour and submesh. Append relies on the bounds
 * already covering the earlier vertices, since it only grows them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/render/MeshFile.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

// Extents are half sizes: x from -1 to 3 gives centre 1 and extent 2. An empty mesh gets default
// bounds.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds.center = (lo + hi) * 0.5f;
    _bounds.extents = (hi - lo) * 0.5f;
}

// Gives flat normals: a vertex shared by several triangles keeps the normal of the last one, with
// no averaging, and an unreferenced vertex keeps the up vector. Every index must be below
// vertices.size(), as none is checked here. Leftover indices that do not make a full triangle are
// skipped.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{0, 1, 0});
    for (const auto& indices : subMeshes)
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
            Vector3 n = glm::cross(b - a, c - a);
            float len = glm::length(n);
            if (len > 1e-12f) n /= len;
            for (int k = 0; k < 3; ++k) normals[indices[i + k]] = n;
        }
    MarkChanged();
}

void Mesh::UploadMeshData(bool markNoLongerReadable) {
    if (!markNoLongerReadable) return;
    // The count is recorded when the mesh stops being readable, so it reflects the vertices held
    // at this call; passing false changes nothing.
    _vertexCount = vertices.size();
    _readable = false;
}

// Adds a transformed copy of the other mesh. All its submeshes are merged into the one target
// submesh, which is created if needed along with any below it; a negative index means 0.
void Mesh::Append(const Mesh& other, const Matrix4& m, int subMesh, Color tint) {
    if (subMesh < 0) subMesh = 0;
    if (static_cast<int>(subMeshes.size()) <= subMesh) subMeshes.resize(subMesh + 1);
    bool hadColors = !colors.empty() || tint != Color::White() || !other.colors.empty();
    // Earlier vertices had no colour, so they are filled with white before new ones are added.
    // Otherwise the new colours would line up with the wrong vertices.
    if (hadColors && colors.size() < vertices.size()) colors.resize(vertices.size(), Color::White());
    auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their faces under non-uniform scale,
    // where the plain matrix would tilt them. It needs an invertible matrix.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const size_t n = other.vertices.size();
    // The in-place path needs a normal and a uv for each vertex, and no source colours to multiply
    // by the tint; anything else goes through AppendEach.
    if (other.normals.size() == n && other.uv.size() == n && (!hadColors || other.colors.empty())) {
        // Every built shape: the arrays sized once and written in place.
        vertices.resize(base + n);
        normals.resize(base + n);
        uv.resize(base + n);
        // A flat face's vertices share their normal: turned once for the run of them.
        for (size_t i = 0; i < n; ++i) {
            vertices[base + i] = Vector3(m * Vector4(other.vertices[i], 1));
            if (i > 0 && std::memcmp(&other.normals[i], &other.normals[i - 1], sizeof(Vector3)) == 0)
                normals[base + i] = normals[base + i - 1];
            else
                normals[base + i] = glm::normalize(nm * other.normals[i]);
        }
        std::copy(other.uv.begin(), other.uv.end(), uv.begin() + base);
        // A source without colours counts as white, and white times the tint is the tint itself.
        if (hadColors) colors.resize(base + n, Color{tint.r, tint.g, tint.b, tint.a});
    } else {
        AppendEach(other, m, nm, hadColors, tint);
    }
    for (const auto& indices : other.subMeshes) {
        auto& into = subMeshes[subMesh];
        const size_t at = into.size();
        into.resize(at + indices.size());
        // Source indices count from 0, so each is shifted past the existing vertices: with 24
        // already present, index 2 becomes 26.
        for (size_t k = 0; k < indices.size(); ++k) into[at + k] = base + indices[k];
    }
    GrowBounds(base);
    MarkChanged();
}

// The general path of Append, which has already padded the colours. Missing attributes get
// defaults: an up normal, a zero uv and white, so the arrays grow by the same amount as the
// vertices.
void Mesh::AppendEach(const Mesh& other, const Matrix4& m, const glm::mat3& nm, bool hadColors, Color tint) {
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(Vector3(m * Vector4(other.vertices[i], 1)));
        Vector3 n = i < other.normals.size() ? other.normals[i] : Vector3{0, 1, 0};
        normals.push_back(glm::normalize(nm * n));
        uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2{0, 0});
        if (hadColors) {
            Color c = i < other.colors.size() ? other.colors[i] : Color::White();
            colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        }
    }
}

void Mesh::GrowBounds(size_t base) {
    // Grow the bounds by the new vertices only: a mesh file of many parts would otherwise rescan
    // every earlier part on each append.
    if (base < vertices.size()) {
        Vector3 lo = vertices[base], hi = vertices[base];
        // On the first append there are no earlier bounds to merge. Using the default ones would
        // pull in the origin: vertices from 5 to 6 would give a box from 0 to 6.
        if (base > 0) {
            lo = glm::min(lo, _bounds.min());
            hi = glm::max(hi, _bounds.max());
        }
        for (size_t i = base; i < vertices.size(); ++i) {
            lo = glm::min(lo, vertices[i]);
            hi = glm::max(hi, vertices[i]);
        }
        _bounds.center = (lo + hi) * 0.5f;
        _bounds.extents = (hi - lo) * 0.5f;
    }
}

namespace meshes {
namespace {

// Adds one flat triangle (a, b, c) with its own vertices.
void Tri(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector2 ua = {0, 0}, Vector2 ub = {1, 0},
         Vector2 uc = {0, 1}) {
    if (m.subMeshes.empty()) m.subMeshes.emplace_back();
    auto base = static_cast<uint32_t>(m.vertices.size());
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle with almost no area has no usable direction, so it gets the up vector rather than
    // a division by a length near zero.
    n = len > 1e-12f ? n / len : Vector3{0, 1, 0};
    for (Vector3 p : {a, b, c}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
    }
    m.uv.push_back(ua);
    m.uv.push_back(ub);
    m.uv.push_back(uc);
    m.subMeshes[0].insert(m.subMeshes[0].end(), {base, base + 1, base + 2});
}

// Splits the quad along the diagonal a-c into two triangles, six vertices in all. Each has its own
// normal, so four corners that are not in one plane show as two facets. The uvs span 0 to 1 over
// the face, so a texture repeats on each one.
void QuadFace(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {  // a b c d around the face
    Tri(m, a, b, c, {0, 0}, {0, 1}, {1, 1});
    Tri(m, a, c, d, {0, 0}, {1, 1}, {1, 0});
}

// A mesh with room for `triangles` flat triangles, so building it does not regrow its arrays.
std::shared_ptr<Mesh> WithRoomFor(size_t triangles) {
    auto m = std::make_shared<Mesh>();
    m->vertices.reserve(triangles * 3);
    m->normals.reserve(triangles * 3);
    m->uv.reserve(triangles * 3);
    m->subMeshes.emplace_back().reserve(triangles * 3);
    return m;
}

// Tri does not touch the bounds, so they are computed here once all vertices are in.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->RecalculateBounds();
    return m;
}

}  // namespace

std::shared_ptr<Mesh> Box(Vector3 size) {
    auto m = WithRoomFor(12);
    Vector3 h = size * 0.5f;
    // Turns corner signs into a position: for size (2, 4, 6), P(1, -1, 1) is (1, -2, 3).
    auto P = [&](float x, float y, float z) { return Vector3{x * h.x, y * h.y, z * h.z}; };
    // Each face wound clockwise seen from outside (left-handed, like the other shapes).
    QuadFace(*m, P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1));  // -z
    QuadFace(*m, P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1));      // +z
    QuadFace(*m, P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1));  // -x
    QuadFace(*m, P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1));      // +x
    QuadFace(*m, P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1));      // +y
    QuadFace(*m, P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1));  // -y
    return Finish(m, "Box");
}

// Lies flat at y = 0 facing +y; size.y is the depth along z.
std::shared_ptr<Mesh> Plane(Vector2 size) {
    auto m = WithRoomFor(2);
    float x = size.x * 0.5f, z = size.y * 0.5f;
    QuadFace(*m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
    return Finish(m, "Plane");
}

// Stands upright in the xy plane and faces -z.
std::shared_ptr<Mesh> Quad(Vector2 size) {
    auto m = WithRoomFor(2);
    float x = size.x * 0.5f, y = size.y * 0.5f;
    QuadFace(*m, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0});
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    // Each segment adds two side triangles and one for each cap, so 12 segments make 48 triangles
    // and 144 vertices.
    auto m = WithRoomFor(static_cast<size_t>(segments) * 4);
    // The cylinder is centred on the origin, reaching half the height above and below it, unlike
    // the cone, whose base sits at y = 0.
    float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        Vector3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        Vector3 up{0, h, 0};
        // Wound like the box: clockwise seen from outside, so the normals point out.
        QuadFace(*m, p0 - up, p0 + up, p1 + up, p1 - up);
        Tri(*m, up, p1 + up, p0 + up);
        Tri(*m, -up, p0 - up, p1 - up);
    }
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = WithRoomFor(static_cast<size_t>(segments) * 2);
    Vector3 top{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        // The 45 degree turn matters most with four segments: the corners fall on the diagonals,
        // so the base square lines up with the axes. A radius of 0.5 puts them at about 0.354 on x
        // and z, a side of about 0.707.
        float a0 = 2 * kPi * i / segments + kPi / 4, a1 = 2 * kPi * (i + 1) / segments + kPi / 4;
        Vector3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
        Vector3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
        Tri(*m, p0, top, p1);
        Tri(*m, Vector3{0, 0, 0}, p0, p1);
    }
    return Finish(m, "Cone");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // A fan at each pole, two triangles a segment on every ring between.
    auto m = WithRoomFor(static_cast<size_t>(segments) * 2 * static_cast<size_t>(rings - 1));
    auto P = [&](int s, int r) {
        float theta = kPi * r / rings;  // from the top
        float phi = 2 * kPi * s / segments;
        return Vector3{std::sin(theta) * std::cos(phi) * radius, std::cos(theta) * radius,
                       std::sin(theta) * std::sin(phi) * radius};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vector3 a = P(s, r), b = P(s + 1, r), c = P(s + 1, r + 1), d = P(s, r + 1);
            // At a pole two corners of the quad coincide, so a single triangle is emitted;
            // QuadFace would add one with no area and exceed the reserved room.
            if (r == 0)  // a and b are both the pole
                Tri(*m, a, c, d);
            else if (r == rings - 1)
                Tri(*m, a, b, d);
            else
                QuadFace(*m, a, b, c, d);
        }
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Torus(float radius, float tube, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    auto m = WithRoomFor(static_cast<size_t>(segments) * static_cast<size_t>(sides) * 2);
    auto P = [&](int s, int t) {
        float a = 2 * kPi * s / segments, b = 2 * kPi * t / sides;
        // The radius is measured to the centre of the tube, so the outer radius is radius + tube.
        // The ring lies in the xy plane with its hole along z.
        float r = radius + tube * std::cos(b);
        return Vector3{std::cos(a) * r, std::sin(a) * r, tube * std::sin(b)};
    };
    for (int s = 0; s < segments; ++s)
        for (int t = 0; t < sides; ++t) QuadFace(*m, P(s, t), P(s + 1, t), P(s + 1, t + 1), P(s, t + 1));
    return Finish(m, "Torus");
}

std::shared_ptr<Mesh> FullScreenTriangle() {
    auto m = std::make_shared<Mesh>();
    // One oversized triangle covers the whole square from -1 to 1 without a diagonal seam. At x =
    // 1, halfway from -1 to 3, u is 1, so the visible part has uvs from 0 to 1.
    m->vertices = {{-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
    m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m->uv = {{0, 0}, {2, 0}, {0, 2}};
    m->subMeshes = {{0, 1, 2}};
    return Finish(m, "FullscreenTriangle");
}

}  // namespace meshes

namespace {

// A single number fills all three components, so 2 gives (2, 2, 2). Any other form, including a
// missing value passed as null, yields the fallback.
Vector3 Vec3Of(const nlohmann::json& j, Vector3 fallback) {
    if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    if (j.is_number()) return Vector3(j.get<float>());
    return fallback;
}

// A primitive part: {"shape": "Box", "size": [x,y,z], "position": [...], "rotation": [euler], "subMesh": 0,
// "color": [r,g,b,a]}
std::shared_ptr<Mesh> BuildPart(const MeshPartSpec& p, std::string* error) {
    const Vector3 size = p.size;
    const int seg = p.segments;
    const std::string& shape = p.shape;
    if (shape == "Box") return meshes::Box(size);
    if (shape == "Plane") return meshes::Plane({size.x, size.z});
    if (shape == "Quad") return meshes::Quad({size.x, size.y});
    // Round shapes take size.x as their diameter and ignore size.z.
    if (shape == "Cylinder") return meshes::Cylinder(size.x * 0.5f, size.y, seg);
    if (shape == "Cone") return meshes::Cone(size.x * 0.5f, size.y, seg);
    if (shape == "Pyramid") return meshes::Cone(size.x * 0.5f, size.y, 4);
    // Rings follow the segment count at two thirds, at least 2: 12 segments give 8 rings.
    if (shape == "Sphere") return meshes::Sphere(size.x * 0.5f, seg, std::max(2, seg * 2 / 3));
    // Here size.x is the diameter of the tube's centre line, so size 1 with tube 0.1 is 1.2 wide
    // overall.
    if (shape == "Torus") return meshes::Torus(size.x * 0.5f, p.tube, seg, p.sides);
    if (error) *error = "unknown shape '" + shape + "'";
    return nullptr;
}

// The members of a part its primitive is built from; the placement and colour are the append's.
// The shapes a part may name, by their index in this list.
constexpr const char* kShapes[] = {"Box", "Plane", "Quad", "Cylinder", "Cone", "Pyramid", "Sphere", "Torus"};

// Sizes by their bits: -0 and 0 may build different normals.
struct PrimitiveKey {
    // An index into kShapes. A new shape must be added both there and in BuildPart: Get rejects a
    // name absent from the list before BuildPart sees it.
    int shape;
    uint32_t x, y, z, tube;
    int segments, sides;
    bool operator==(const PrimitiveKey&) const = default;
};

struct PrimitiveKeyHash {
    // Each member is mixed in turn with an xor and a multiply, so the same numbers in another
    // order usually hash differently. Collisions are settled by operator==.
    size_t operator()(const PrimitiveKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint64_t v : {uint64_t(k.shape), uint64_t(k.x), uint64_t(k.y), uint64_t(k.z), uint64_t(k.tube),
                           uint64_t(k.segments), uint64_t(k.sides)})
            h = (h ^ v) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};

// A mesh file repeats the same few shapes (a row of window boxes, a lamp's spheres) in many parts:
// each distinct primitive of the file is built once and appended wherever a part names it.
// Shapes are pure functions of these members, so a kept one is the one a fresh build would make.
// Kept for one file only: across files few more repeat, and the memory goes back for the next.
class PrimitiveCache {
  public:
    // Returns a mesh owned by the cache, so the pointer must not outlive it. An unknown shape
    // gives null and fills in the error.
    const Mesh* Get(const MeshPartSpec& p, std::string* error) {
        int shape = -1;
        for (int i = 0; i < static_cast<int>(std::size(kShapes)); ++i)
            if (p.shape == kShapes[i]) shape = i;
        if (shape < 0) {
            if (error) *error = "unknown shape '" + p.shape + "'";
            return nullptr;
        }
        // Members that a shape ignores are still part of the key: two boxes that differ only in
        // tube are built separately, which costs time but gives the same geometry.
        PrimitiveKey key{shape,
                         std::bit_cast<uint32_t>(p.size.x),
                         std::bit_cast<uint32_t>(p.size.y),
                         std::bit_cast<uint32_t>(p.size.z),
                         std::bit_cast<uint32_t>(p.tube),
                         p.segments,
                         p.sides};
        if (auto it = _built.find(key); it != _built.end()) return it->second.get();
        auto mesh = BuildPart(p, error);
        if (!mesh) return nullptr;
        return _built.emplace(key, std::move(mesh)).first->second.get();
    }

  private:
    std::unordered_map<PrimitiveKey, std::shared_ptr<Mesh>, PrimitiveKeyHash> _built;
};

// The parts appended in order into one mesh, its arrays sized once for all of them.
std::shared_ptr<Mesh> Assemble(const std::vector<MeshPartSpec>& parts, const std::string& name,
                               std::string* error) {
    // Must outlive pieces, which holds bare pointers into it; both last until the function
    // returns.
    PrimitiveCache primitives;
    std::vector<const Mesh*> pieces;
    pieces.reserve(parts.size());
    size_t vertices = 0;
    bool tinted = false;
    std::vector<size_t> indices;
    for (const MeshPartSpec& part : parts) {
        const Mesh* piece = primitives.Get(part, error);
        // One part that cannot be built fails the whole mesh. An empty list of parts, by contrast,
        // gives an empty mesh.
        if (!piece) return nullptr;
        pieces.push_back(piece);
        vertices += piece->vertices.size();
        tinted = tinted || part.color != Color::White();
        // Clamps a negative submesh to 0 just as Append does, so the room counted here matches
        // where the indices go.
        const size_t slot = static_cast<size_t>(std::max(0, part.subMesh));
        if (indices.size() <= slot) indices.resize(slot + 1, 0);
        for (const auto& list : piece->subMeshes) indices[slot] += list.size();
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->vertices.reserve(vertices);
    mesh->normals.reserve(vertices);
    mesh->uv.reserve(vertices);
    if (tinted) mesh->colors.reserve(vertices);
    // Slots that no part names stay as empty submeshes: a single part with subMesh 2 gives three
    // submeshes, the first two empty.
    mesh->subMeshes.resize(indices.size());
    for (size_t k = 0; k < indices.size(); ++k) mesh->subMeshes[k].reserve(indices[k]);
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshPartSpec& part = parts[i];
        // The part is turned about its own origin first and then moved. No scale is involved,
        // because the size is already built into the primitive.
        Matrix4 m = glm::translate(Matrix4(1), part.position) * glm::mat4_cast(math::Euler(part.rotation));
        mesh->Append(*pieces[i], m, part.subMesh, part.color);
    }
    return mesh;
}

// The general reader, for files the fast one leaves alone: the same parts, or an exception.
MeshPartSpec SpecOf(const nlohmann::json& j) {
    MeshPartSpec p;
    p.shape = j.value("shape", "");
    // A missing size is passed as null, so Vec3Of returns the unit size; position and rotation
    // fall back to zero in the same way.
    p.size = Vec3Of(j.contains("size") ? j["size"] : nlohmann::json(), {1, 1, 1});
    p.segments = j.value("segments", 12);
    p.tube = j.value("tube", 0.1f);
    p.sides = j.value("sides", 6);
    p.position = Vec3Of(j.contains("position") ? j["position"] : nlohmann::json(), {0, 0, 0});
    p.rotation = Vec3Of(j.contains("rotation") ? j["rotation"] : nlohmann::json(), {0, 0, 0});
    // A colour that is not an array or has fewer than three entries leaves the part's default
    // colour in place.
    if (j.contains("color") && j["color"].is_array() && j["color"].size() >= 3) {
        const auto& c = j["color"];
        p.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                   c.size() > 3 ? c[3].get<float>() : 1.0f};
    }
    p.subMesh = j.value("subMesh", 0);
    return p;
}

const bool kMeshLoader = [] {
    Resources::RegisterLoader<Mesh>(
        {"mesh"}, [](const AssetFile& f, std::string* error) -> std::shared_ptr<Mesh> {
            // Opened at the end so that tellg gives the file's size; the read position goes back
            // to 0 before reading.
            std::ifstream in(f.file, std::ios::binary | std::ios::ate);
            std::string text;
            if (in) {
                text.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
                in.seekg(0);
                in.read(text.data(), static_cast<std::streamsize>(text.size()));
                // Cut to the bytes actually read, so a short read does not leave zero bytes at the
                // end of the text.
                text.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
            }
            std::vector<MeshPartSpec> parts;
            if (!ReadMeshParts(text, parts)) {
                nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
                if (j.is_discarded() || !j.is_object()) {
                    if (error) *error = f.fileName + ": not a mesh (expected a JSON object)";
                    return nullptr;
                }
                // An object without "parts" is itself the single part, so {"shape": "Box"} alone
                // is a complete mesh file.
                const auto& list = j.contains("parts") ? j["parts"] : nlohmann::json::array({j});
                for (const auto& part : list) parts.push_back(SpecOf(part));
            }
            std::string why;
            // The mesh is named after the last path segment; a path without a slash is used whole.
            auto mesh = Assemble(parts, f.path.substr(f.path.find_last_of('/') + 1), &why);
            if (!mesh && error) *error = f.fileName + ": " + why;
            return mesh;
        });
    return true;
}();

}  // namespace

}  // namespace engine
