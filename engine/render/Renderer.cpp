/*
 * Keeps the lists of enabled renderers and lights, works out world bounds for the renderers, and
 * groups those that hold still into grid cells so that culling can drop a whole cell at once.
 * OnEnable and OnDisable maintain the lists, which RenderSystem walks when it renders. KeepsBounds
 * compares a mesh renderer with what it last recorded and KeptMeshBounds computes from that
 * record, so the comparison has to come first. A renderer's cell index and slot must match its
 * place in the cell's member list.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

namespace {
std::vector<Renderer*>& Renderers() {
    static std::vector<Renderer*> list;
    return list;
}
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    // Keeps the order of the rest, which breaks ties in the draw order; an item not in the list
    // changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// The centre takes the full matrix; each world extent sums the local extents weighted by absolute
// matrix entries (m[j][i] is column j, row i), so a rotation cannot cancel them. Extents (2, 1, 0)
// turned 90 degrees about z become (1, 2, 0).
Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    Vector3 c = Vector3(m * Vector4(local.center, 1));
    Vector3 e{0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * local.extents[j];
    return {c, e};
}

Renderer::Renderer() = default;
// Repeats the removals of OnDisable, harmless when already done, so neither list keeps a dangling
// pointer.
Renderer::~Renderer() {
    RendererGrid::Remove(this);
    Remove(Renderers(), this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // The next materials() call copies every non-null slot again, including those already copied.
    _instanced = false;
}

// The first call swaps the shared materials for copies in place, so later edits affect this
// renderer alone. Null slots stay null.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!_instanced) {
        for (auto& m : sharedMaterials) {
            if (!m) continue;
            auto copy = std::make_shared<Material>(*m);
            copy->name = m->name + " (Instance)";
            m = std::move(copy);
        }
        _instanced = true;
    }
    return sharedMaterials;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list[0];
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
    sharedMaterials = std::move(m);
    // The given materials count as this renderer's own, so materials() hands them out uncopied.
    _instanced = true;
}

Bounds Renderer::bounds() const {
    return {transform().position(), {0, 0, 0}};
}

int Renderer::subMeshCount() const {
    const Mesh* m = mesh();
    return m ? m->subMeshCount() : 0;
}

void Renderer::OnEnable() {
    auto& list = Renderers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}
void Renderer::OnDisable() {
    RendererGrid::Remove(this);
    Remove(Renderers(), this);
    // The render loop resets these only for listed renderers; cleared here, a renderer enabled
    // again has to settle anew before it rejoins the grid.
    _visible = false;
    cameraBitsInternal = 0;
    settledFramesInternal = 0;
}
const std::vector<Renderer*>& Renderer::all() {
    return Renderers();
}

// True when nothing has changed since the previous call. A change is recorded at once, so a second
// call straight after it returns true. Local bounds are compared besides the mesh pointer because
// a mesh can be edited in place.
bool Renderer::KeepsBounds() const {
    if (_kind != RendererKind::Mesh) return false;
    const Mesh* m = mesh();
    const uint64_t stamp = transform().worldStamp();
    const Bounds local = m ? m->bounds() : Bounds{};
    if (stamp == _boundsStamp && m == _boundsMesh && local.center == _boundsLocal.center &&
        local.extents == _boundsLocal.extents)
        return true;
    _boundsStamp = stamp;
    _boundsMesh = m;
    _boundsLocal = local;
    return false;
}

Bounds Renderer::KeptMeshBounds() const {
    if (!_boundsMesh) return Renderer::bounds();
    return TransformBounds(_boundsLocal, transform().localToWorldMatrix());
}

MeshFilter* MeshRenderer::filter() const {
    MeshFilter* f = _filter.get();
    // A filter queued for destruction still exists, so it is looked up again rather than used.
    if (!f || f->engineState().destroyQueued) _filter = f = GetComponent<MeshFilter>();
    return f;
}

const Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter();
    return f ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Renderer::bounds();
    return TransformBounds(m->bounds(), transform().localToWorldMatrix());
}

Bounds SpriteRenderer::localBounds() const {
    if (!sprite) return {};
    Vector2 size = sprite->worldSize();
    Vector2 pivot = sprite->pivotPixels() / sprite->pixelsPerUnit;
    // The pivot lands on the local origin: with world size 2 by 1, a pivot at (0, 0) gives centre
    // (1, 0.5), and one in the middle gives (0, 0).
    return {{size.x * 0.5f - pivot.x, size.y * 0.5f - pivot.y, 0}, {size.x * 0.5f, size.y * 0.5f, 0}};
}

void SpriteRenderer::Resolve() const {
    if (!sprite) {
        _resolvedSprite = nullptr;
        _texture.reset();
        return;
    }
    const bool samePath = _resolvedSprite == sprite.get() && _resolvedPath == sprite->texture;
    if (!samePath) {
        _texture.reset();
        if (!sprite->texture.empty()) {
            std::string error;
            _texture = Resources::TryLoad<Texture2D>(sprite->texture, &error);
        }
        // Recorded even when the load failed, so a missing texture is not tried again until the
        // sprite or its path changes.
        _resolvedSprite = sprite.get();
        _resolvedPath = sprite->texture;
    }
    const Vector2 size =
        _texture ? Vector2{static_cast<float>(_texture->width()), static_cast<float>(_texture->height())}
                 : Vector2{0, 0};
    if (_quad && samePath && _resolvedSize == size && _resolvedRect == sprite->rect) return;
    _resolvedSize = size;
    _resolvedRect = sprite->rect;
    if (!_quad) _quad = meshes::Quad({1, 1});
    // Holds the untouched coordinates to map from, since those of _quad are overwritten. With uv.x
    // 0.25 and width 0.5, a unit u of 1 becomes 0.75.
    static const std::shared_ptr<Mesh> unit = meshes::Quad({1, 1});
    const Rect uv = sprite->uvRect(size);
    _quad->uv.resize(unit->uv.size());
    for (size_t i = 0; i < unit->uv.size(); ++i)
        _quad->uv[i] = {uv.x + unit->uv[i].x * uv.width, uv.y + unit->uv[i].y * uv.height};
    _quad->MarkChanged();
}

const std::shared_ptr<Texture2D>& SpriteRenderer::texture() const {
    Resolve();
    return _texture;
}

const Mesh* SpriteRenderer::quad() const {
    Resolve();
    return sprite ? _quad.get() : nullptr;
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Renderer::bounds();
    return TransformBounds(localBounds(), transform().localToWorldMatrix());
}

Bounds ParticleSystemRenderer::bounds() const {
    ParticleSystem* ps = _system.get();
    if (!ps) _system = ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return Renderer::bounds();
    bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    Matrix4 m = transform().localToWorldMatrix();
    // Starts inside out, so the first particle sets both corners.
    Vector3 lo{1e30f}, hi{-1e30f};
    for (const Particle& p : ps->particles()) {
        Vector3 w = local ? Vector3(m * Vector4(p.position, 1)) : p.position;
        float r = p.startSize * 0.5f;
        lo = glm::min(lo, w - Vector3(r));
        hi = glm::max(hi, w + Vector3(r));
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

namespace {
// Bounds are compared against the cell's box in float: a margin keeps a member that touches a
// frustum plane from being dropped with its cell by rounding.
constexpr float kCellPadding = 0.05f;

std::unordered_map<uint64_t, int>& CellKeys() {
    static std::unordered_map<uint64_t, int> keys;
    return keys;
}

Bounds Padded(const Bounds& b) {
    return {b.center, b.extents + Vector3(kCellPadding)};
}

Bounds Union(const Bounds& a, const Bounds& b) {
    const Vector3 lo = glm::min(a.center - a.extents, b.center - b.extents);
    const Vector3 hi = glm::max(a.center + a.extents, b.center + b.extents);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}
}  // namespace

std::vector<RendererGrid::Cell>& RendererGrid::cells() {
    static std::vector<Cell> list;
    return list;
}

void RendererGrid::Insert(Renderer* r, const Bounds& bounds) {
    if (r->gridCellInternal >= 0) return;
    // Rounds down, so -0.5 falls in cell -1 instead of sharing cell 0 with 0.5. The centre alone
    // picks the cell; its box grows to cover members that reach beyond it.
    const auto cx = static_cast<int32_t>(std::floor(bounds.center.x / kCellSize));
    const auto cz = static_cast<int32_t>(std::floor(bounds.center.z / kCellSize));
    // Going through uint32_t stops a negative cz from sign-extending over cx: (1, -1) gives
    // 0x00000001FFFFFFFF.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
    auto& list = cells();
    auto [it, added] = CellKeys().try_emplace(key, static_cast<int>(list.size()));
    if (added) list.emplace_back();
    Cell& cell = list[static_cast<size_t>(it->second)];
    // An emptied cell still has its old box, so the first member replaces it. A dirty box is left
    // for BoxOf to rebuild.
    if (cell.members.empty())
        cell.box = Padded(bounds);
    else if (!cell.boxDirty)
        cell.box = Union(cell.box, Padded(bounds));
    r->gridCellInternal = it->second;
    r->gridSlotInternal = static_cast<int>(cell.members.size());
    cell.members.push_back(r);
}

// The last member moves into the freed slot, so removal costs the same for any cell size. If r is
// itself last, it is written over itself and popped; its indices are therefore cleared at the end.
void RendererGrid::Remove(Renderer* r) {
    if (r->gridCellInternal < 0) return;
    Cell& cell = cells()[static_cast<size_t>(r->gridCellInternal)];
    const auto slot = static_cast<size_t>(r->gridSlotInternal);
    cell.members[slot] = cell.members.back();
    cell.members[slot]->gridSlotInternal = static_cast<int>(slot);
    cell.members.pop_back();
    // The old box still encloses the remaining members; the rebuild waits until BoxOf needs it.
    cell.boxDirty = true;
    r->gridCellInternal = r->gridSlotInternal = -1;
}

const Bounds& RendererGrid::BoxOf(Cell& cell) {
    if (cell.boxDirty && !cell.members.empty()) {
        // The members' bounds of the last frame: they held, or the member would have left.
        cell.box = Padded(cell.members[0]->keptBoundsInternal());
        for (Renderer* m : cell.members) cell.box = Union(cell.box, Padded(m->keptBoundsInternal()));
    }
    cell.boxDirty = false;
    return cell.box;
}

Light::~Light() {
    Remove(Lights(), this);
}

void Light::OnEnable() {
    auto& list = Lights();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}
void Light::OnDisable() {
    Remove(Lights(), this);
}
// In order of enabling; RenderCamera takes its light from the first active directional one.
const std::vector<Light*>& Light::all() {
    return Lights();
}

}  // namespace engine
