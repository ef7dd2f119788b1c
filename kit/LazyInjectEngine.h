#pragma once
// Gives static code a way to reach the application context's injection binder. Instances handed
// out are cached: a later binding of the same type is not seen once one is cached.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "ioc/InjectionBinder.h"
#include "ioc/View.h"

namespace vorsk {

class LazyInjectEngine : public ioc::View {
  public:
    // Stores the binder unless it is null.
    static void SetInjectionBinder(ioc::InjectionBinder* binder) {
        if (binder) _injectionBinder = binder;
    }
    static ioc::InjectionBinder* injectionBinder() { return _injectionBinder; }

    // An instance of T from the cache or the binder; null (with a warning) when none is bound.
    template <class T>
    static std::shared_ptr<T> Get() {
        for (auto& [type, object] : _injectsList)
            if (type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(object);
        if (!_injectionBinder) {
            engine::Log::Warning("Injection Binder is null");
            return nullptr;
        }
        auto instance = _injectionBinder->GetInstance<T>();
        if (!instance) {
            engine::Log::Warning("Type " + engine::QualifiedTypeNameOf(typeid(T)) +
                                 " is not presented in injects");
            return nullptr;
        }
        _injectsList.emplace_back(std::type_index(typeid(T)), instance);
        return instance;
    }

    static size_t cachedCount() { return _injectsList.size(); }
    // Forgets the binder and the cache (when the context that owns the binder goes, and in tests).
    static void Reset() {
        _injectionBinder = nullptr;
        _injectsList.clear();
    }

  protected:
    void OnViewDestroy() override;

  private:
    static inline std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _injectsList;
    static inline ioc::InjectionBinder* _injectionBinder = nullptr;
};

}  // namespace vorsk
