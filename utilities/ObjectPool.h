#pragma once
// Object pools. A pool hands out free objects (the last freed first), creates new ones when none
// is free, keeps an optional limit on free objects, and tracks handed-out objects by code so a
// second release of the same object is reported instead of pooling it twice.
#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace vorsk {

namespace Brimvale::Utils {

class IPool {
  public:
    IPool() : _handle(std::make_shared<IPool*>(this)) {}
    virtual ~IPool() = default;
    IPool(const IPool&) = delete;
    IPool& operator=(const IPool&) = delete;

    // The untyped doors of every pool (a pool's typed GetObject/Release are the usual ones).
    virtual std::any GetAnyObject() = 0;
    // Takes back an object of the pool's type; another type is an error line.
    virtual void ReleaseAnyObject(const std::any& obj) = 0;

    // Reads as null once the pool is gone, for objects that outlive their pool.
    std::weak_ptr<IPool*> Handle() const { return _handle; }

  private:
    std::shared_ptr<IPool*> _handle;
};

class IPoolable {
  public:
    virtual ~IPoolable() = default;
    virtual IPool* Pool() const = 0;
    virtual void InitializeTemplate(IPool* pool) = 0;
};

namespace detail {
template <class T>
bool IsPresent(const T& obj) {
    if constexpr (std::is_pointer_v<T>) {
        return obj != nullptr;
    } else if constexpr (std::is_constructible_v<bool, const T&>) {
        return static_cast<bool>(obj);
    } else {
        return true;
    }
}
template <class T>
std::string Describe(const T& obj) {
    if constexpr (requires { obj->name(); }) {
        if (IsPresent(obj)) return std::string(obj->name());
        return "null";
    } else if constexpr (requires { std::to_string(obj); }) {
        return std::to_string(obj);
    } else {
        return "object";
    }
}
}  // namespace detail

template <class T>
class AObjectPool : public IPool {
  public:
    explicit AObjectPool(std::string name = {}, int size = 0, int maxSize = -1)
        : name(std::move(name)), initialSize(size), maxSize(maxSize) {}

    std::string name;
    int initialSize = 0;
    int maxSize = -1;  // 0 or below: no limit
    bool Initialized = false;

    bool HasMaxSize() const { return maxSize > 0; }
    const std::vector<T>& pooledObjects() const { return _pooledObjects; }
    const std::map<int, T>& aliveObjects() const { return _aliveObjects; }

    void Initialize(bool forceReinitialization = false) {
        if (Initialized && !forceReinitialization) return;
        Initialized = true;
        Populate(initialSize);
    }

    T GetObject() {
        for (;;) {
            T obj{};
            bool fresh = _pooledObjects.empty();
            if (fresh) {
                obj = CreateNewObject();
            } else {
                obj = std::move(_pooledObjects.back());
                _pooledObjects.pop_back();
            }
            if (!detail::IsPresent(obj)) {
                engine::Log::Warning("Object in pool '" + name +
                                     "' was null or destroyed; it may have been destroyed externally. "
                                     "Attempting to retrieve a new object");
                // A creator that yields nothing would yield nothing forever: give up instead of
                // spinning.
                if (fresh) {
                    engine::Log::Error("Pool '" + name + "' could not create an object");
                    return T{};
                }
                continue;
            }
            _aliveObjects[GetCodeForObject(obj)] = obj;
            OnObjectSpawn(obj);
            return obj;
        }
    }

    void Release(const T& obj) {
        if (!detail::IsPresent(obj)) return;
        auto it = _aliveObjects.find(GetCodeForObject(obj));
        if (it == _aliveObjects.end()) {
            engine::Log::Warning("Object '" + detail::Describe(obj) + "' could not be found in pool '" +
                                 name + "'; it may have already been released.");
            return;
        }
        _aliveObjects.erase(it);
        OnObjectDespawn(obj);
        if (HasMaxSize() && static_cast<int>(_pooledObjects.size()) >= maxSize) {
            Destroy(obj);
        } else {
            _pooledObjects.push_back(obj);
        }
    }
    void Release(const std::vector<T>& objs) {
        for (const T& o : objs) Release(o);
    }
    void ReleaseAll() {
        std::vector<T> out;
        out.reserve(_aliveObjects.size());
        for (auto& [code, obj] : _aliveObjects) out.push_back(obj);
        Release(out);
    }

    virtual void Destroy(const T& obj) {
        if (detail::IsPresent(obj)) _aliveObjects.erase(GetCodeForObject(obj));
        DestroyObject(obj);
    }
    void Destroy(const std::vector<T>& objs) {
        for (const T& o : objs) Destroy(o);
    }

    void Populate(int quantity) {
        int n = std::max(quantity, 0);
        if (HasMaxSize()) n = std::min(n, maxSize - static_cast<int>(_pooledObjects.size()));
        for (int i = 0; i < n; ++i) {
            T obj = CreateNewObject();
            if (detail::IsPresent(obj)) _pooledObjects.push_back(std::move(obj));
        }
    }

    virtual void Purge() {
        for (const T& o : _pooledObjects) DestroyObject(o);
        for (auto& [code, o] : _aliveObjects) DestroyObject(o);
        _pooledObjects.clear();
        _aliveObjects.clear();
    }

    std::vector<T> GetAllActiveObjects() const {
        std::vector<T> out;
        for (auto& [code, o] : _aliveObjects)
            if (detail::IsPresent(o)) out.push_back(o);
        return out;
    }

    std::any GetAnyObject() override { return std::any(GetObject()); }
    void ReleaseAnyObject(const std::any& obj) override {
        if (const T* typed = std::any_cast<T>(&obj)) {
            Release(*typed);
            return;
        }
        engine::Log::Error("Pool '" + name + "': invalid cast of a released object to " +
                           engine::TypeName<T>());
    }

  protected:
    virtual T CreateNewObject() = 0;
    virtual void DestroyObject(const T& obj) = 0;
    virtual int GetCodeForObject(const T& obj) = 0;
    virtual void OnObjectSpawn(const T&) {}
    virtual void OnObjectDespawn(const T&) {}

  private:
    std::vector<T> _pooledObjects;  // a stack: the last freed is handed out first
    std::map<int, T> _aliveObjects;
};

// A pool whose create, destroy and code operations are functions.
template <class T>
class ObjectPool : public AObjectPool<T> {
  public:
    ObjectPool(std::function<T()> create, std::function<void(const T&)> destroy,
               std::function<int(const T&)> code)
        : _create(std::move(create)), _destroy(std::move(destroy)), _code(std::move(code)) {}

  protected:
    T CreateNewObject() override { return _create ? _create() : T{}; }
    void DestroyObject(const T& obj) override {
        if (_destroy) _destroy(obj);
    }
    int GetCodeForObject(const T& obj) override { return _code ? _code(obj) : 0; }

  private:
    std::function<T()> _create;
    std::function<void(const T&)> _destroy;
    std::function<int(const T&)> _code;
};

}  // namespace Brimvale::Utils

}  // namespace vorsk
