/*
 * Turns the colliders in the scene into one block of Detour navigation data. Gather collects
 * ground triangles and obstacle footprints, and KeyOf hashes them together with the settings.
 * BuildNavMeshData uses that key to look for a stored bake and runs the Recast steps in Bake only
 * when none fits, writing the result to the bake folder if one is set. Whichever way the data
 * comes, it sits in memory from Detour's allocator and belongs to the caller. The bake folder and
 * the last source are static state shared by all callers, with no lock around them.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::navigation {

namespace {

using physics::WorldShape;

// Recast objects freed on every path out.
struct RecastParts {
    // Each pointer stays null until Bake reaches its step. Recast's free functions accept null, so
    // a return halfway frees just what was made.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    // The bounds start inside out, so the first vertex sets both; Bake takes the extent of its
    // grid from them.
    Vector3 lo{INFINITY, INFINITY, INFINITY};
    Vector3 hi{-INFINITY, -INFINITY, -INFINITY};

    // Adds the point without looking for an equal one, so triangles share no vertices. The index
    // counts points, not floats: after the first point the list holds 3 floats and 3 / 3 - 1 gives
    // 0.
    int Vertex(Vector3 v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
        return static_cast<int>(verts.size() / 3 - 1);
    }
    // Winds the triangle so that its normal points along `outward` (Recast takes a triangle's
    // normal from its winding to decide whether it is walkable).
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        // With a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0). Against an
        // upward `outward` the dot product is -1, so b and c change places and the normal points
        // up.
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, c);
        int ia = Vertex(a), ib = Vertex(b), ic = Vertex(c);
        tris.insert(tris.end(), {ia, ib, ic});
    }
    // The four corners must follow the edge of the face, as it is split along a-c. Either
    // direction round will do, because Triangle corrects the winding of each half.
    void Quad(const Vector3* corner, int a, int b, int c, int d, Vector3 outward) {
        Triangle(corner[a], corner[b], corner[c], outward);
        Triangle(corner[a], corner[c], corner[d], outward);
    }
    // A plane gives only its upper face; every other kind is added as the six faces spanned by its
    // eight corners.
    void Shape(const WorldShape& s) {
        Vector3 k[8];
        physics::OrientedCorners(s, k);  // index bits: x 4, y 2, z 1
        Vector3 center{0, 0, 0};
        for (const Vector3& v : k) center += v * 0.125f;
        if (s.kind == WorldShape::Kind::Plane) {
            Quad(k, 2, 3, 7, 6, s.rotation * math::kUp);
            return;
        }
        // Neighbours in a row differ in one index bit, so each row walks round its face. The rows
        // are low x, high x, low y, high y, low z, high z.
        static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            // The direction from the middle of the shape to the middle of the face points outward
            // however the shape is rotated.
            Vector3 faceCenter = (k[f[0]] + k[f[1]] + k[f[2]] + k[f[3]]) * 0.25f;
            Quad(k, f[0], f[1], f[2], f[3], faceCenter - center);
        }
    }
};

// The height range is kept apart from the polygon because carving needs both. Bake lowers minY by
// the agent height: an obstacle starting at 3 with agents 2 high carves ground from height 1 up.
struct Footprint {
    std::vector<float> verts;  // convex polygon on the x-z plane, (x, y, z) per point
    float minY = 0, maxY = 0;
};

// Positive when o, a, b turn left, zero when they lie on one line. For (0,0), (1,0), (1,1) it
// gives 1 * 1 - 0 * 1 = 1.
float Cross2(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Drops the corners onto the x-z plane and keeps their convex hull. In an upright box the corners
// fall together in pairs, and the `<= 0` tests below remove such duplicates along with points on a
// straight edge.
Footprint FootprintOf(const WorldShape& s) {
    Vector3 k[8];
    physics::OrientedCorners(s, k);
    Footprint f;
    f.minY = INFINITY;
    f.maxY = -INFINITY;
    std::vector<Vector2> pts;
    for (const Vector3& v : k) {
        pts.push_back({v.x, v.z});
        f.minY = std::min(f.minY, v.y);
        f.maxY = std::max(f.maxY, v.y);
    }
    // Convex hull (monotone chain).
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Room for both chains, 16 slots for eight corners; n counts the slots in use.
    std::vector<Vector2> hull(2 * pts.size());
    size_t n = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (n >= 2 && Cross2(hull[n - 2], hull[n - 1], pts[i]) <= 0) --n;
        hull[n++] = pts[i];
    }
    // Goes back from the last point but one, since the last already ends the first chain. The
    // bound t keeps this pass from popping points of that chain.
    for (size_t i = pts.size() - 1, t = n + 1; i-- > 0;) {
        while (n >= t && Cross2(hull[n - 2], hull[n - 1], pts[i]) <= 0) --n;
        hull[n++] = pts[i];
    }
    // The second chain ends on the starting point again, so the last entry is dropped. A shape
    // that is only a line from above is left with two points, six floats, and Bake skips it
    // because it wants at least nine.
    hull.resize(n > 0 ? n - 1 : 0);
    for (Vector2 p : hull) f.verts.insert(f.verts.end(), {p.x, (f.minY + f.maxY) * 0.5f, p.y});
    return f;
}

// The range is tested before the shift, as shifting by a negative or too large count is undefined.
// Mask 256 contains layer 8: 256 >> 8 is 1.
bool LayerIn(int mask, int layer) {
    return layer >= 0 && layer < layers::kCount && ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

}  // namespace

namespace {

// Everything Bake reads from the scene. Whatever is added here must go into KeyOf too, or a bake
// made from other input would still match.
struct NavMeshInput {
    Geometry ground;
    std::vector<Footprint> obstacles;
    NavMeshBuildSettings settings;
};

// Bump when the bake itself changes (its fixed Recast settings, the order it reads its input):
// old bakes then stop matching.
constexpr uint32_t kBakeFormat = 1;
// Eight characters with no terminating zero, so it is copied and compared by length, not as a
// string.
constexpr char kBakeMagic[8] = {'V', 'N', 'A', 'V', 'B', 'A', 'K', 'E'};

// Mixes in one byte at a time with an XOR and a multiplication that wraps at 64 bits, so the order
// of the values matters. Changing either constant changes the keys and orphans stored bakes.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the raw memory of the value, so T must have no padding; 0.0 and -0.0 count as
        // different.
        Bytes(&v, sizeof v);
    }
    template <class T>
    void Values(const std::vector<T>& v) {
        // The length goes in first, so that {1}, {2, 3} and {1, 2}, {3} do not hash the same byte
        // sequence.
        Value(static_cast<uint64_t>(v.size()));
        if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
    }
};

// Hashes the triangles in the order Gather met them, so the same colliders in another order give
// another key. Detour's data version is included because its data cannot be read by a build with a
// different one.
uint64_t KeyOf(const NavMeshInput& in) {
    Hasher h;
    h.Value(kBakeFormat);
    h.Value(static_cast<uint32_t>(DT_NAVMESH_VERSION));
    const NavMeshBuildSettings& s = in.settings;
    // The settings go in one by one, so a new member of NavMeshBuildSettings has to be listed here
    // as well.
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea})
        h.Value(f);
    h.Value(s.groundLayerMask);
    h.Values(in.ground.verts);
    h.Values(in.ground.tris);
    h.Value(static_cast<uint64_t>(in.obstacles.size()));
    for (const Footprint& f : in.obstacles) {
        h.Values(f.verts);
        h.Value(f.minY);
        h.Value(f.maxY);
    }
    return h.h;
}

// A local static is created on the first call, so the folder can be set whatever the order of
// static initialisation.
std::string& BakeFolder() {
    static std::string folder;
    return folder;
}

void WriteBake(uint64_t key, const BuiltNavMesh& mesh) {
    namespace fs = std::filesystem;
    // An error from creating the folder is not reported by itself; it shows when the file below
    // cannot be opened.
    std::error_code ec;
    fs::path dir(BakeFolder());
    fs::create_directories(dir, ec);
    char name[40];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    fs::path file = dir / (std::string(name) + kBakedNavMeshExtension);
    // The data goes to a neighbouring name first, so a reader never finds a half-written file
    // under the final one.
    fs::path tmp = dir / (std::string(name) + ".partial");
    {
        // The inner block ends the stream's life, which closes the file before it is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        std::string bytes = SerializeBakedNavMesh(key, mesh);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Log::Error("NavMesh bake: cannot write " + tmp.string());
            return;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) Log::Error("NavMesh bake: cannot write " + file.string() + ": " + ec.message());
}

// Detour data copied into a buffer of its own allocator, as DT_TILE_FREE_DATA frees it.
bool LoadBake(uint64_t key, BuiltNavMesh& out) {
    // The + 1 skips the dot and passes "navmesh". A missing file returns false quietly, one that
    // does not parse also logs a warning; the caller bakes in both cases.
    auto file = Resources::Resolve(BakedNavMeshPath(key), {std::string(kBakedNavMeshExtension + 1)});
    if (!file) return false;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!ParseBakedNavMesh(bytes.str(), key, out)) {
        Log::Warning("NavMesh: " + file->string() + " is not a bake of this scene's ground; baking it again");
        return false;
    }
    return true;
}

NavMeshInput Gather(Engine& engine, const NavMeshBuildSettings& settings) {
    NavMeshInput in;
    in.settings = settings;
    Geometry& ground = in.ground;
    std::vector<Footprint>& obstacles = in.obstacles;
    if (auto* world = physics::PhysicsWorld::Find()) {
        const auto& shapes = world->shapes();
        const auto& colliders = world->colliders();
        // shapes and colliders run in parallel: shapes[i] belongs to colliders[i].
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider* c = colliders[i];
            // The obstacle test comes first, so an obstacle's collider never counts as ground,
            // even on a ground layer, and carves even if it is a trigger.
            auto* obstacle = c->GetComponent<NavMeshObstacle>();
            if (obstacle && obstacle->isActiveAndEnabled())
                obstacles.push_back(FootprintOf(shapes[i]));
            else if (!c->isTrigger() && LayerIn(settings.groundLayerMask, c->gameObject().layer()))
                ground.Shape(shapes[i]);
        }
    }
    // Second pass, for obstacles without a collider in the physics world. Those with one were
    // handled above and would otherwise be carved twice.
    for (NavMeshObstacle* o : engine.FindObjectsOfType<NavMeshObstacle>()) {
        if (!o->isActiveAndEnabled()) continue;
        bool hasCollider = false;
        for (Collider* c : o->gameObject().GetComponents<Collider>()) hasCollider |= c->world != nullptr;
        if (hasCollider) continue;
        const Transform& t = o->transform();
        // The size is scaled to the world and halved: a width of 4 at scale 2 is passed as 4.
        obstacles.push_back(FootprintOf(physics::MakeBox(t.TransformPoint(o->center()), t.rotation(),
                                                         o->size() * t.lossyScale() * 0.5f)));
    }
    return in;
}

// Runs the Recast steps in their fixed order, each reading the result of the one before. `out` is
// written only at the very end, so a failure leaves it as it was.
bool Bake(const NavMeshInput& in, BuiltNavMesh& out) {
    const Geometry& ground = in.ground;
    const std::vector<Footprint>& obstacles = in.obstacles;
    const NavMeshBuildSettings& settings = in.settings;
    if (ground.tris.empty()) {
        Log::Error("NavMesh build: no walkable ground (no enabled collider on the ground layers)");
        return false;
    }

    // The lower limit keeps a zero or negative cell size out of the divisions below.
    const float cs = std::max(settings.cellSize, 0.01f);
    const float ch = std::max(settings.cellHeight, 0.01f);
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Recast wants cells here. Height and radius round up and climb rounds down, so rounding never
    // promises more room than there is. The defaults give 20, 4 and 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // An area in cells: 1 square metre at cell size 0.25 is 1 / 0.0625 = 16. mergeRegionArea is a
    // fixed count of cells, so the ground it covers changes with the cell size.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
    cfg.mergeRegionArea = 400;
    // Detour accepts at most 6 vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    // Heights snap up to whole cells above the box's floor: a floor just under a whole number of
    // cells below the lowest ground keeps that ground's walkable height where it is.
    Vector3 lo = ground.lo - Vector3(0, ch * 9.99f, 0),
            hi = ground.hi + Vector3(0, settings.agentHeight + 1, 0);
    std::copy(&lo.x, &lo.x + 3, cfg.bmin);
    std::copy(&hi.x, &hi.x + 3, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long because the product can overflow an int. The limit equals 8192 x
    // 8192 cells, or 2048 m square at cell size 0.25.
    if (static_cast<long long>(cfg.width) * cfg.height > 64ll * 1024 * 1024) {
        Log::Error("NavMesh build: the ground is too large for cell size " + std::to_string(cs));
        return false;
    }

    // false switches off Recast's own logging and timers, so failures are reported by the messages
    // below.
    rcContext ctx(false);
    RecastParts p;
    const int nverts = static_cast<int>(ground.verts.size() / 3);
    const int ntris = static_cast<int>(ground.tris.size() / 3);
    p.solid = rcAllocHeightfield();
    if (!p.solid ||
        !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("NavMesh build: could not create the height field");
        return false;
    }
    // Zero is Recast's unwalkable area. The next call marks only triangles within the slope limit;
    // the steep ones are still rasterised and stand in the way as solid.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, ground.verts.data(), nverts, ground.tris.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, ground.verts.data(), nverts, ground.tris.data(), areas.data(), ntris,
                              *p.solid, cfg.walkableClimb)) {
        Log::Error("NavMesh build: could not rasterise the ground");
        return false;
    }
    // This filter can make spans walkable, the two after it only take walkability away. They have
    // to run last to have the final word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

    p.chf = rcAllocCompactHeightfield();
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf)) {
        Log::Error("NavMesh build: could not build the compact height field");
        return false;
    }
    // Carve first, then erode: the erosion keeps the agent radius from obstacles as from edges.
    // A span is carved when an agent standing on it would reach into the obstacle.
    for (const Footprint& f : obstacles)
        if (f.verts.size() >= 9)
            rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3),
                                 f.minY - settings.agentHeight, f.maxY, RC_NULL_AREA, *p.chf);
    // The || chain also sets the order: regions need the distance field, which must be measured on
    // the eroded area. The border size is 0 because the mesh is a single tile.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf) || !rcBuildDistanceField(&ctx, *p.chf) ||
        !rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("NavMesh build: could not build regions");
        return false;
    }
    p.cset = rcAllocContourSet();
    if (!p.cset || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset)) {
        Log::Error("NavMesh build: could not build contours");
        return false;
    }
    p.pmesh = rcAllocPolyMesh();
    if (!p.pmesh || !rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh)) {
        Log::Error("NavMesh build: could not build polygons");
        return false;
    }
    p.dmesh = rcAllocPolyMeshDetail();
    if (!p.dmesh || !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *p.dmesh)) {
        Log::Error("NavMesh build: could not build the detail mesh");
        return false;
    }
    // Recast's steps can all succeed and still leave nothing, for instance when erosion eats a
    // narrow strip, so this needs its own test.
    if (p.pmesh->npolys == 0) {
        Log::Error("NavMesh build: the ground leaves no walkable area for the agent size");
        return false;
    }
    // Polygon vertices are 16-bit indices, and 0xffff is reserved for unused slots.
    if (p.pmesh->nverts >= 0xffff) {
        Log::Error("NavMesh build: too many vertices; use a larger cell size");
        return false;
    }
    // Recast leaves the flags at zero, and Detour's default query filter passes only polygons with
    // a flag set.
    for (int i = 0; i < p.pmesh->npolys; ++i)
        p.pmesh->flags[i] = p.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // These pointers borrow the arrays held by p. dtCreateNavMeshData copies them into its own
    // block, so p may be freed afterwards.
    dtNavMeshCreateParams params{};
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    // World units again, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    std::copy(p.pmesh->bmin, p.pmesh->bmin + 3, params.bmin);
    std::copy(p.pmesh->bmax, p.pmesh->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("NavMesh build: could not create the navigation data");
        return false;
    }
    // From here the caller owns the block.
    out.data = data;
    out.size = size;
    out.polygons = p.pmesh->npolys;
    return true;
}

}  // namespace

// Leaves the last source and the bake folder untouched.
bool BakeNavMeshData(Engine& engine, const NavMeshBuildSettings& settings, BuiltNavMesh& out) {
    return Bake(Gather(engine, settings), out);
}

namespace {
NavMeshSource gLastSource = NavMeshSource::Baked;
}  // namespace

NavMeshSource LastNavMeshSource() {
    return gLastSource;
}

bool BuildNavMeshData(Engine& engine, const NavMeshBuildSettings& settings, BuiltNavMesh& out,
                      NavMeshSource* source) {
    NavMeshInput in = Gather(engine, settings);
    const uint64_t key = KeyOf(in);
    // Without ground the lookup is skipped, so that Bake reports the error.
    if (!in.ground.tris.empty() && LoadBake(key, out)) {
        if (source) *source = NavMeshSource::Loaded;
        gLastSource = NavMeshSource::Loaded;
        return true;
    }
    // Set before baking, so a failed build also reports Baked here, while gLastSource changes only
    // on success.
    if (source) *source = NavMeshSource::Baked;
    if (!Bake(in, out)) return false;
    gLastSource = NavMeshSource::Baked;
    if (!BakeFolder().empty()) WriteBake(key, out);
    return true;
}

uint64_t NavMeshInputKey(Engine& engine, const NavMeshBuildSettings& settings) {
    return KeyOf(Gather(engine, settings));
}

// The digits are padded: key 255 becomes "NavMeshes/00000000000000ff". WriteBake formats its file
// name the same way, and the two must stay alike for a bake to be found.
std::string BakedNavMeshPath(uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return std::string("NavMeshes/") + name;
}

void SetNavMeshBakeFolder(std::string folder) {
    BakeFolder() = std::move(folder);
}

namespace {
// Written as raw memory in the machine's byte order. The fields add up to 32 bytes without
// padding; a change to them calls for a new kBakeFormat.
struct BakeHeader {
    char magic[8];
    uint32_t format;
    uint32_t polygons;
    uint64_t key;
    uint64_t size;
};
}  // namespace

std::string SerializeBakedNavMesh(uint64_t key, const BuiltNavMesh& mesh) {
    BakeHeader h{};
    std::memcpy(h.magic, kBakeMagic, sizeof h.magic);
    h.format = kBakeFormat;
    h.polygons = static_cast<uint32_t>(mesh.polygons);
    h.key = key;
    h.size = static_cast<uint64_t>(mesh.size);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(mesh.data), static_cast<size_t>(mesh.size));
    return bytes;
}

bool ParseBakedNavMesh(const std::string& bytes, uint64_t key, BuiltNavMesh& out) {
    // Overwrites the pointer without freeing it, so `out` must not own data on entry.
    out = {};
    BakeHeader h{};
    if (bytes.size() < sizeof h) return false;
    std::memcpy(&h, bytes.data(), sizeof h);
    // The size must equal what follows the header exactly: a file of 1032 bytes has to state 1000.
    // That rejects cut-off files, and the upper limit keeps the casts to int in range.
    if (std::memcmp(h.magic, kBakeMagic, sizeof h.magic) != 0 || h.format != kBakeFormat || h.key != key ||
        h.size != bytes.size() - sizeof h || h.size == 0 || h.size > (1u << 30))
        return false;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(h.size), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, bytes.data() + sizeof h, h.size);
    out.data = data;
    out.size = static_cast<int>(h.size);
    out.polygons = static_cast<int>(h.polygons);
    return true;
}

}  // namespace engine::navigation
