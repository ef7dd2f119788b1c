#pragma once
// Element templates (one per element class, from the "Huds" resource folder) and the per-class
// pool of elements that are not live.
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "ui/hud/BaseHudElement.h"

namespace vorsk {

class HudElementsCache {
  public:
    static constexpr const char* FolderName = "Huds";

    // Loads every template of the folder.
    HudElementsCache();
    // Empty; templates are added with AddTemplate.
    struct Empty {};
    explicit HudElementsCache(Empty) {}

    // A pooled element of the class (still inactive, still under its parent), else a new copy of
    // the class's template under `parent`, else none (with an error).
    BaseHudElement* TryGetHud(std::type_index type, engine::Transform* parent);
    void AddToCache(std::type_index type, BaseHudElement* element);
    BaseHudElement* RemoveFromCache(std::type_index type, BaseHudElement* element);

    // The element class a template's root object carries, none when it has no element.
    static std::optional<std::type_index> ElementClassOf(const engine::Prefab& prefab);
    // Adds (or replaces) the template of its element class; false when it has no element.
    bool AddTemplate(std::shared_ptr<engine::Prefab> prefab);

    bool HasTemplate(std::type_index type) const { return _cache.count(type) != 0; }
    size_t PooledCount(std::type_index type) const;

  private:
    std::unordered_map<std::type_index, std::shared_ptr<engine::Prefab>> _cache;
    std::unordered_map<std::type_index, std::vector<engine::Ref<BaseHudElement>>> _cacheSetup;
};

}  // namespace vorsk
