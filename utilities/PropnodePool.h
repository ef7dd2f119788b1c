/*
 * Lets callers take either a pooled object or one of its components, looked up once and then
 * cached per object and component type. The base pool drives creation, activation and release
 * through the protected hooks, with the instance id as tracking code. Objects return through
 * PooledObject, whose link to the pool is weak, so they may outlive it.
 */
#pragma once
// A pool of scene objects made from templates (prefabs or live objects). Free objects are inactive;
// handed-out ones active. Each object carries a PooledObject that knows its pool.
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "utilities/ObjectPool.h"

namespace vorsk {

namespace Brimvale::Utils {

// One template: a prefab, or a live object that is copied.
class PropnodeTemplate {
  public:
    PropnodeTemplate(std::shared_ptr<engine::Prefab> prefab) : _prefab(std::move(prefab)) {}
    PropnodeTemplate(engine::GameObject* original) : _original(original) {}
    engine::GameObject* Instantiate() const;

  private:
    std::shared_ptr<engine::Prefab> _prefab;
    engine::Ref<engine::GameObject> _original;
};

class PooledObject : public engine::Component, public IPoolable {
  public:
    IPool* Pool() const override {
        // Null is an ordinary answer: it means no pool was set or the pool has been destroyed.
        auto p = _pool.lock();
        return p ? *p : nullptr;
    }
    void InitializeTemplate(IPool* pool) override { _pool = pool ? pool->Handle() : std::weak_ptr<IPool*>{}; }
    // Gives its own object back to its pool.
    void Release();

  private:
    std::weak_ptr<IPool*> _pool;
};

class PropnodePool : public AObjectPool<engine::Ref<engine::GameObject>> {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    explicit PropnodePool(std::vector<PropnodeTemplate> templates);
    PropnodePool(std::string name, std::vector<PropnodeTemplate> templates);
    ~PropnodePool() override;

    // The templates should carry a T: without one the result is null, yet the object has still
    // been handed out and counts as alive.
    template <class T>
    T* GetObject() {
        return GetObjectComponent<T>(AObjectPool::GetObject());
    }
    using AObjectPool::GetObject;

    template <class T>
    T* GetObjectComponent(const ObjectRef& obj) {
        if (!obj) return nullptr;
        Key key{obj->GetInstanceID(), std::type_index(typeid(T))};
        auto it = _componentCache.find(key);
        if (it != _componentCache.end()) {
            // A hit counts only while the cached reference still yields a T; otherwise the entry
            // is dropped and the object is searched again.
            if (T* cached = dynamic_cast<T*>(it->second.get())) return cached;
            _componentCache.erase(it);
        }
        T* found = obj->GetComponent<T>();
        // A failed search is not cached, so a component added later can still be found.
        if (found) _componentCache[key] = engine::Ref<engine::Component>(found);
        return found;
    }

    void Purge() override;

    const std::vector<PropnodeTemplate>& templates() const { return _templates; }

  protected:
    ObjectRef CreateNewObject() override;
    void DestroyObject(const ObjectRef& obj) override;
    int GetCodeForObject(const ObjectRef& obj) override { return obj ? obj->GetInstanceID() : 0; }
    void OnObjectSpawn(const ObjectRef& obj) override {
        if (obj) obj->SetActive(true);
    }
    // Runs before the base pools or destroys the released object, so it is inactive in either
    // case.
    void OnObjectDespawn(const ObjectRef& obj) override {
        if (obj) obj->SetActive(false);
    }

  private:
    using Key = std::pair<engine::InstanceId, std::type_index>;
    std::vector<PropnodeTemplate> _templates;
    std::map<Key, engine::Ref<engine::Component>> _componentCache;
};

}  // namespace Brimvale::Utils

}  // namespace vorsk
