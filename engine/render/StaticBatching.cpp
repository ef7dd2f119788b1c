#include "engine/render/StaticBatching.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {
const Material* SlotMaterial(const Renderer& r, int subMesh) {
    const auto& mats = r.sharedMaterials;
    if (mats.empty()) return nullptr;
    return mats[std::min<size_t>(static_cast<size_t>(subMesh), mats.size() - 1)].get();
}
}  // namespace

bool StaticBatching::Batchable(const DrawItem& item) {
    const Renderer* r = item.renderer;
    if (!r || !r->isStatic || !item.mesh || item.mainTexture || !item.material) return false;
    if (item.material->renderQueue() >= render_queue::GeometryLast) return false;
    return r->mesh() == item.mesh && SlotMaterial(*r, item.subMesh) == item.material;
}

bool StaticBatching::Holds(const Member& m, const DrawItem& item) {
    return m.mesh == item.mesh && m.meshVersion == item.mesh->version();
}

StaticBatching::Batch& StaticBatching::BatchFor(const Material* material) {
    for (Batch& b : _batches)
        if (b.material == material) return b;
    _batches.emplace_back().material = material;
    _index.emplace_back();
    return _batches.back();
}

void StaticBatching::Plan(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& rest) {
    ++_plan;
    rest.clear();
    _stale.clear();
    for (Batch& b : _batches) b.ranges.clear();
    auto place = [&](const DrawItem& item, bool mayRebuild) {
        if (!Batchable(item) || _moving.count(item.renderer)) return false;
        Batch& batch = BatchFor(item.material);
        const size_t b = static_cast<size_t>(&batch - _batches.data());
        auto it = _index[b].find({item.renderer, item.subMesh});
        if (it != _index[b].end() && Holds(batch.members[it->second], item)) {
            Member& m = batch.members[it->second];
            if (m.model == item.model) {
                m.drawnInPlan = _plan;
                return true;
            }
            // It moved: static no more.
            _moving.insert(item.renderer);
        }
        if (mayRebuild && std::find(_stale.begin(), _stale.end(), b) == _stale.end()) _stale.push_back(b);
        return false;
    };
    for (const DrawItem& item : items) place(item, true);
    if (!_stale.empty()) {
        for (size_t b : _stale) Rebuild(_batches[b]);
        for (Batch& b : _batches)
            for (Member& m : b.members) m.drawnInPlan = 0;
        ++_plan;
        for (const DrawItem& item : items)
            if (!place(item, false)) rest.push_back(&item);
    } else {
        for (const DrawItem& item : items)
            if (!Batchable(item) || _moving.count(item.renderer)) rest.push_back(&item);
    }
    for (Batch& b : _batches)
        for (auto it = b.members.rbegin(); it != b.members.rend(); ++it) {  // in index order
            const Member& m = *it;
            if (m.drawnInPlan != _plan || m.indexCount == 0) continue;
            if (!b.ranges.empty() && b.ranges.back().first + b.ranges.back().second == m.firstIndex)
                b.ranges.back().second += m.indexCount;
            else
                b.ranges.emplace_back(m.firstIndex, m.indexCount);
        }
}

void StaticBatching::Rebuild(Batch& batch) {
    ++_rebuilds;
    const size_t b = static_cast<size_t>(&batch - _batches.data());
    batch.members.clear();
    batch.vertices.clear();
    batch.indices.clear();
    _index[b].clear();
    _bases.clear();
    // Every enabled static renderer of the material, seen this frame or not (culled ones come back
    // into view without a rebuild).
    for (const Renderer* r : Renderer::all()) {
        if (!r->isStatic || _moving.count(r)) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh) continue;
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            if (SlotMaterial(*r, sub) != batch.material) continue;
            Member m;
            m.renderer = r;
            m.subMesh = sub;
            m.mesh = mesh;
            m.meshVersion = mesh->version();
            m.model = r->transform().localToWorldMatrix();
            _bases.push_back(static_cast<uint32_t>(batch.vertices.size() / kFloatsPerVertex));
            const glm::mat3 turn(m.model);
            for (size_t i = 0; i < mesh->vertices.size(); ++i) {
                // As the vertex shader would place it: normals turned, not normalised.
                Vector3 p = Vector3(m.model * Vector4(mesh->vertices[i], 1));
                Vector3 n = turn * (i < mesh->normals.size() ? mesh->normals[i] : Vector3{0, 1, 0});
                Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{0, 0};
                Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
                batch.vertices.insert(batch.vertices.end(),
                                      {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
            }
            _index[b][{r, sub}] = batch.members.size();
            batch.members.push_back(m);
        }
    }
    // The triangles go in backwards, the last member's last triangle first: drawn with a strict
    // depth test the nearest surface still wins and a tie still goes to the later triangle, as
    // when drawn forwards, but what lies under a later layer (the ground's plots, roads and patches
    // over the grass) now fails the depth test before it is shaded. A mirrored member's triangles
    // are turned round, so the whole batch keeps one winding for face culling.
    for (size_t k = batch.members.size(); k-- > 0;) {
        Member& m = batch.members[k];
        const auto& tris = m.mesh->subMeshes[static_cast<size_t>(m.subMesh)];
        const bool mirrored = glm::determinant(glm::mat3(m.model)) < 0;
        m.firstIndex = batch.indices.size();
        m.indexCount = tris.size() / 3 * 3;
        for (size_t t = tris.size() / 3; t-- > 0;) {
            const uint32_t a = _bases[k] + static_cast<uint32_t>(tris[3 * t]);
            const uint32_t b1 = _bases[k] + static_cast<uint32_t>(tris[3 * t + 1]);
            const uint32_t c = _bases[k] + static_cast<uint32_t>(tris[3 * t + 2]);
            batch.indices.insert(batch.indices.end(), {a, mirrored ? c : b1, mirrored ? b1 : c});
        }
    }
    batch.version = ++_versions;
}

}  // namespace engine
