#pragma once
// Merged geometry of static renderers: per material, one vertex and index list holding every
// static mesh renderer's sub-mesh of that material in world space. Each frame `Plan` takes the
// opaque draw list, marks which members it holds (those culled, switched off or destroyed are
// simply not in it) and leaves the batch a few index ranges to draw instead of one draw per
// renderer. A batch is rebuilt when a static renderer of its material appears that it does not
// hold, or one changes its mesh; a renderer seen to move leaves batching for good, so it draws
// as before. A batch holds its triangles in reverse order (the last member's last triangle
// first), to be drawn with a strict depth test: the same picture as drawing forwards with a
// less-or-equal test, with hidden layers rejected before shading; mirrored members are turned
// round so that every triangle of a batch has the scene's front-face winding.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace engine {

class StaticBatching {
  public:
    static constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

    struct Member {
        const Renderer* renderer = nullptr;
        int subMesh = 0;
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        Matrix4 model{1};
        size_t firstIndex = 0, indexCount = 0;  // in the index list, which runs from the last member
        uint64_t drawnInPlan = 0;
    };
    struct Batch {
        const Material* material = nullptr;
        std::vector<Member> members;  // in the scene's order, as their vertices are
        std::vector<float> vertices;  // world space, kFloatsPerVertex each
        std::vector<uint32_t> indices;
        uint64_t version = 0;  // grows with each rebuild (a backend re-uploads then)
        // This plan's draws: (first index, count) in index order, neighbouring members joined.
        std::vector<std::pair<size_t, size_t>> ranges;
    };

    // Whether an item may be merged: a static mesh renderer, opaque, with no texture of its own.
    static bool Batchable(const DrawItem& item);

    // Sorts `items` into the batches' ranges and `rest` (the others, in their order).
    void Plan(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& rest);
    const std::vector<Batch>& batches() const { return _batches; }
    int rebuilds() const { return _rebuilds; }

  private:
    struct Key {
        const Renderer* renderer;
        int subMesh;
        bool operator==(const Key& o) const { return renderer == o.renderer && subMesh == o.subMesh; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.renderer) ^ (static_cast<size_t>(k.subMesh) * 0x9e3779b9u);
        }
    };
    Batch& BatchFor(const Material* material);
    void Rebuild(Batch& batch);
    static bool Holds(const Member& m, const DrawItem& item);

    std::vector<Batch> _batches;
    std::vector<std::unordered_map<Key, size_t, KeyHash>> _index;  // per batch: member by key
    std::unordered_set<const Renderer*> _moving;
    std::vector<size_t> _stale;    // batches to rebuild this plan
    std::vector<uint32_t> _bases;  // first vertex per member while rebuilding
    uint64_t _plan = 0;
    uint64_t _versions = 0;
    int _rebuilds = 0;
};

}  // namespace engine
