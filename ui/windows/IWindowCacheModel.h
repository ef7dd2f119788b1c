#pragma once
// The window classes to create in advance, read from the window list file.
#include <functional>
#include <typeindex>
#include <vector>

namespace vorsk {

class IWindowCacheModel {
  public:
    virtual ~IWindowCacheModel() = default;
    virtual const std::function<void()>& ModelInitializedEvent() const = 0;
    virtual void SetModelInitializedEvent(std::function<void()> e) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual std::vector<std::type_index> GetWindowCache() = 0;
};

}  // namespace vorsk
