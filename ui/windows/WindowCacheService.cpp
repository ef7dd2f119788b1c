/*
 * Keeps two lists of window references: templates parked under an inactive holder object, and
 * copies placed under a manager's container. UpdateWindowCache fills the first list from prefabs,
 * and InitializeCachedWindows copies those that the cache model names for a manager's layer.
 * Templates have to be loaded before that call, because an empty template list ends it at once.
 * Both lists hold weak-style references that read as null once their window has died, so lookups
 * test each one before using it.
 */
#include "ui/windows/WindowCacheService.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/windows/IWindowManager.h"
#include "ui/windows/WindowClass.h"

namespace vorsk {

namespace {
engine::Component* ComponentOf(IBaseWindow* window) {
    return dynamic_cast<engine::Component*>(window);
}

IBaseWindow* WindowOfClass(engine::GameObject& go, std::type_index type) {
    // The dynamic class has to match exactly, so a component of a derived window class on the same
    // object is passed over.
    for (const auto& c : go.components())
        if (auto* w = dynamic_cast<IBaseWindow*>(c.get()); w && std::type_index(typeid(*w)) == type) return w;
    return nullptr;
}
}  // namespace

WindowCacheService::~WindowCacheService() {
    // The holder outlives scene loads, so it is destroyed here, but only while an engine still
    // exists to do it.
    if (engine::GameObject* holder = _holder.get(); holder && engine::Engine::Current())
        engine::Engine::Get().Destroy(holder);
}

IBaseWindow* WindowCacheService::CreateCopy(IBaseWindow& original, engine::Transform* parent) {
    engine::Component* c = ComponentOf(&original);
    if (!c) return nullptr;
    engine::GameObject& source = c->gameObject();
    // The copy starts inactive whatever the source's state, so it wakes when the window is enabled.
    const bool wasActive = source.activeSelf();
    if (wasActive) source.SetActive(false);
    engine::GameObject* copy = engine::Instantiate(source, parent);
    // The source gets its state back before the copy is checked, so a failed copy leaves it as it
    // was.
    if (wasActive) source.SetActive(true);
    if (!copy) return nullptr;
    return WindowOfClass(*copy, window_class::Of(original));
}

engine::GameObject* WindowCacheService::Holder() {
    if (!_holder) {
        engine::GameObject* holder = engine::GameObject::Create("WindowTemplates");
        // Whatever hangs under an inactive object is inactive in the hierarchy too, so prefabs
        // instantiated there stay dormant as templates.
        holder->SetActive(false);
        engine::Engine::Get().DontDestroyOnLoad(holder);
        _holder = holder;
    }
    return _holder.get();
}

void WindowCacheService::AddWindowTemplate(IBaseWindow* windowTemplate) {
    engine::Component* c = ComponentOf(windowTemplate);
    if (!c) return;
    c->gameObject().SetActive(false);
    c->transform().SetParent(&Holder()->transform(), false);
    _windowsCacheResources.emplace_back(windowTemplate);
}

void WindowCacheService::UpdateWindowCache() {
    auto prefabs = engine::Resources::LoadAll<engine::Prefab>("Windows");
    std::vector<IBaseWindow*> loaded;
    for (const auto& prefab : prefabs) {
        engine::GameObject* go = engine::Instantiate(*prefab, &Holder()->transform());
        if (!go) continue;
        IBaseWindow* window = go->GetComponent<IBaseWindow>();
        if (!window) {
            // Without a window component the object is no use as a template, and it would
            // otherwise stay under the holder.
            engine::Engine::Get().DestroyImmediate(go);
            continue;
        }
        go->SetName(prefab->name());
        loaded.push_back(window);
    }
    if (loaded.empty()) return;
    for (IBaseWindow* w : loaded) AddWindowTemplate(w);
    engine::Resources::UnloadUnusedAssets();
}

bool WindowCacheService::TryGetWindow(std::type_index windowClass, IBaseWindow*& window) {
    // Copies are searched before templates, so an existing copy is reused and a template is handed
    // out only when no live copy of the class exists.
    for (const auto& ref : _windowsCache)
        if (IBaseWindow* w = ref.get(); w && window_class::Of(*w) == windowClass) {
            window = w;
            return true;
        }
    for (const auto& ref : _windowsCacheResources)
        if (IBaseWindow* w = ref.get(); w && window_class::Of(*w) == windowClass) {
            window = w;
            return true;
        }
    engine::Log::Warning("Loaded window is empty. WindowCacheService");
    window = nullptr;
    return false;
}

void WindowCacheService::InitializeCachedWindows(IWindowManager* manager) {
    if (!manager || _windowsCacheResources.empty() || !CacheModel) return;
    for (const auto& type : CacheModel->GetWindowCache()) {
        IBaseWindow* found = nullptr;
        // Class and layer must both match: a listed class that belongs to another layer is skipped
        // here and left for that layer's manager.
        for (const auto& ref : _windowsCacheResources)
            if (IBaseWindow* w = ref.get();
                w && w->WindowLayer() == manager->WindowLayer() && window_class::Of(*w) == type) {
                found = w;
                break;
            }
        if (!found || IsCacheContains(found)) continue;
        if (IBaseWindow* copy = CreateCopy(*found, manager->Container())) _windowsCache.emplace_back(copy);
    }
}

void WindowCacheService::ClearWindowsCache(WindowLayers layer) {
    if (_windowsCache.empty()) {
        engine::Log::Warning("Windows cache collection is empty. WindowCacheService");
        return;
    }
    // Only the references are dropped; the window objects are not destroyed here. References to
    // dead windows go as well, whatever layer they had.
    std::erase_if(_windowsCache, [layer](const WindowRef& ref) {
        IBaseWindow* w = ref.get();
        return !w || w->WindowLayer() == layer;
    });
}

void WindowCacheService::AddWindowToCache(IBaseWindow* window) {
    _windowsCache.emplace_back(window);
}

void WindowCacheService::RemoveWindowFromCache(IBaseWindow* window) {
    auto it = std::find_if(_windowsCache.begin(), _windowsCache.end(),
                           [window](const WindowRef& r) { return r.get() == window; });
    if (it != _windowsCache.end()) _windowsCache.erase(it);
}

bool WindowCacheService::IsCacheEmpty() {
    return _windowsCache.empty();
}

bool WindowCacheService::IsCacheContains(IBaseWindow* window) {
    // A dead reference reads as null, so without the first test a null argument would match it.
    return window && std::any_of(_windowsCache.begin(), _windowsCache.end(),
                                 [window](const WindowRef& r) { return r.get() == window; });
}

}  // namespace vorsk
