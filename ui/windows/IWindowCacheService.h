#pragma once
// Window instances (created under their manager) and the templates they are copied from.
#include <typeindex>

#include "ui/windows/WindowTypes.h"

namespace vorsk {

class IWindowCacheService {
  public:
    virtual ~IWindowCacheService() = default;
    virtual void InitializeCachedWindows(IWindowManager* manager) = 0;
    virtual void UpdateWindowCache() = 0;
    virtual void ClearWindowsCache(WindowLayers layer) = 0;
    virtual void AddWindowToCache(IBaseWindow* window) = 0;
    virtual void RemoveWindowFromCache(IBaseWindow* window) = 0;
    // An instance of exactly that class, else a template of it.
    virtual bool TryGetWindow(std::type_index windowClass, IBaseWindow*& window) = 0;
    virtual bool IsCacheEmpty() = 0;
    virtual bool IsCacheContains(IBaseWindow* window) = 0;
};

}  // namespace vorsk
