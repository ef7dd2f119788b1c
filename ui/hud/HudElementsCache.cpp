/*
 * Builds HUD elements from templates and keeps the unused ones for later requests. The constructor
 * loads the folder, and AddTemplate reads the prefab's data, without creating an object, to learn
 * its element class; that class is the key of both maps. TryGetHud looks in the class's pool first
 * and copies the template when the pool yields nothing. Whoever is done with an element hands it
 * back through AddToCache under its own class, or no later request for that class finds it.
 */
#include "ui/hud/HudElementsCache.h"

#include <algorithm>

#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace vorsk {

namespace {

// Follows the registered bases recursively, so a class counts at any depth below BaseHudElement; a
// base that is not registered ends its branch with false.
bool IsElementType(const engine::TypeInfo* info) {
    if (!info) return false;
    if (info->type == std::type_index(typeid(BaseHudElement))) return true;
    for (const auto& base : info->bases)
        if (IsElementType(engine::TypeRegistry::Find(base.type))) return true;
    return false;
}

}  // namespace

HudElementsCache::HudElementsCache() {
    for (auto& prefab : engine::Resources::LoadAll<engine::Prefab>(FolderName)) AddTemplate(prefab);
}

std::optional<std::type_index> HudElementsCache::ElementClassOf(const engine::Prefab& prefab) {
    const nlohmann::json& objects = prefab.data().value("objects", nlohmann::json::array());
    if (!objects.is_array()) return std::nullopt;
    // The root is the first object without a parent.
    for (const nlohmann::json& object : objects) {
        if (!object.is_object() || (object.contains("parent") && !object["parent"].is_null())) continue;
        const nlohmann::json components = object.value("components", nlohmann::json::array());
        for (const nlohmann::json& c : components) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const engine::TypeInfo* info = engine::TypeRegistry::Find(c["type"].get<std::string>());
            // The first match decides the class, so a second element component on the same root is
            // ignored.
            if (info && info->createComponent && IsElementType(info)) return info->type;
        }
        // The search ends at the root: an element on a child object does not make the prefab a
        // template.
        break;
    }
    return std::nullopt;
}

bool HudElementsCache::AddTemplate(std::shared_ptr<engine::Prefab> prefab) {
    if (!prefab) return false;
    std::optional<std::type_index> type = ElementClassOf(*prefab);
    if (!type) {
        engine::Log::Warning(prefab->fileName() + ": no HUD element on the root object");
        return false;
    }
    _cache[*type] = std::move(prefab);
    // try_emplace leaves an existing pool alone, so after a template is replaced, copies of the
    // old one are still handed out first.
    _cacheSetup.try_emplace(*type);
    return true;
}

BaseHudElement* HudElementsCache::TryGetHud(std::type_index type, engine::Transform* parent) {
    auto pool = _cacheSetup.find(type);
    if (pool != _cacheSetup.end()) {
        auto& list = pool->second;
        // Elements destroyed from outside are dropped on the way.
        while (!list.empty()) {
            BaseHudElement* element = list.front().get();
            // Erased before the null check, so dead entries go too. AddToCache appends, so the
            // front is the element pooled longest.
            list.erase(list.begin());
            if (element) return element;
        }
    }
    auto templ = _cache.find(type);
    if (templ != _cache.end()) {
        engine::GameObject* go = engine::Instantiate(templ->second, parent);
        if (BaseHudElement* element = go ? go->GetComponent<BaseHudElement>() : nullptr) return element;
    }
    engine::Log::Error("Dont find element on Huds folder.");
    return nullptr;
}

void HudElementsCache::AddToCache(std::type_index type, BaseHudElement* element) {
    _cacheSetup[type].push_back(element);
}

BaseHudElement* HudElementsCache::RemoveFromCache(std::type_index type, BaseHudElement* element) {
    auto pool = _cacheSetup.find(type);
    if (pool != _cacheSetup.end()) {
        auto& list = pool->second;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == element; });
        if (it != list.end()) list.erase(it);
    }
    // Returned whether or not it was in the pool, so the result does not tell if anything was
    // removed.
    return element;
}

size_t HudElementsCache::PooledCount(std::type_index type) const {
    auto pool = _cacheSetup.find(type);
    return pool == _cacheSetup.end() ? 0 : pool->second.size();
}

}  // namespace vorsk
