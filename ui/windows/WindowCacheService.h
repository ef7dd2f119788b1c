#pragma once
// Window instances and templates. Templates are the prefabs of the resource folder "Windows",
// each loaded once into an inactive holder kept across scene loads; instances are copies made
// under their manager's container.
#include <vector>

#include "engine/core/Object.h"
#include "ioc/Inject.h"
#include "ui/windows/IBaseWindow.h"
#include "ui/windows/IWindowCacheModel.h"
#include "ui/windows/IWindowCacheService.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace vorsk {

class WindowCacheService : public IWindowCacheService {
  public:
    ioc::Inject<IWindowCacheModel> CacheModel{"CacheModel"};

    ~WindowCacheService() override;

    void InitializeCachedWindows(IWindowManager* manager) override;
    void UpdateWindowCache() override;
    void ClearWindowsCache(WindowLayers layer) override;
    void AddWindowToCache(IBaseWindow* window) override;
    void RemoveWindowFromCache(IBaseWindow* window) override;
    bool TryGetWindow(std::type_index windowClass, IBaseWindow*& window) override;
    bool IsCacheEmpty() override;
    bool IsCacheContains(IBaseWindow* window) override;

    // A template made in code (its object is deactivated and kept with the others).
    void AddWindowTemplate(IBaseWindow* windowTemplate);
    size_t templateCount() const { return _windowsCacheResources.size(); }
    size_t instanceCount() const { return _windowsCache.size(); }

    // A copy of a window's object under `parent`, inactive until the window is enabled; the
    // copy's window of the same class.
    static IBaseWindow* CreateCopy(IBaseWindow& original, engine::Transform* parent);

  private:
    engine::GameObject* Holder();
    std::vector<WindowRef> _windowsCache;
    std::vector<WindowRef> _windowsCacheResources;
    engine::Ref<engine::GameObject> _holder;
};

}  // namespace vorsk
