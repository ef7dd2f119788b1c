/*
 * Builds pooled scene objects from randomly picked templates and destroys them, filling in the
 * hooks the base pool calls. Each new object is tied to its pool and deactivated before the base
 * stores it or hands it out.
 */
#include "utilities/PropnodePool.h"

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace vorsk {

namespace Brimvale::Utils {

namespace {
const auto kPooledObjectType = engine::RegisterComponent<PooledObject>("Brimvale.Utils.PooledObject");
}  // namespace

engine::GameObject* PropnodeTemplate::Instantiate() const {
    if (_prefab) return engine::Instantiate(_prefab);
    if (_original) return engine::Instantiate(*_original);
    return nullptr;
}

void PooledObject::Release() {
    if (IPool* pool = Pool())
        pool->ReleaseAnyObject(std::any(engine::Ref<engine::GameObject>(&gameObject())));
}

PropnodePool::PropnodePool(std::vector<PropnodeTemplate> templates)
    : AObjectPool({}, 5, -1), _templates(std::move(templates)) {
    // Creates the initial five objects here because the base constructor cannot reach this class's
    // CreateNewObject; _templates is already set by now.
    Initialize(false);
}

PropnodePool::PropnodePool(std::string poolName, std::vector<PropnodeTemplate> templates)
    : PropnodePool(std::move(templates)) {
    name = std::move(poolName);
}

// Does not purge. Once the pool is gone the handles expire, so PooledObject::Release does nothing.
PropnodePool::~PropnodePool() = default;

PropnodePool::ObjectRef PropnodePool::CreateNewObject() {
    if (_templates.empty()) return {};
    int index = engine::Random::Range(0, static_cast<int>(_templates.size()));
    engine::GameObject* go = _templates[static_cast<size_t>(index)].Instantiate();
    if (!go) return {};
    go->GetOrAddComponent<PooledObject>()->InitializeTemplate(this);
    go->SetActive(false);
    return ObjectRef(go);
}

void PropnodePool::DestroyObject(const ObjectRef& obj) {
    if (!obj) return;
    engine::InstanceId id = obj->GetInstanceID();
    for (auto it = _componentCache.begin(); it != _componentCache.end();) {
        if (it->first.first == id)
            it = _componentCache.erase(it);
        else
            ++it;
    }
    engine::Destroy(obj.get());
}

void PropnodePool::Purge() {
    AObjectPool::Purge();
    // Also clears entries whose object was already gone, which DestroyObject skips.
    _componentCache.clear();
}

}  // namespace Brimvale::Utils

}  // namespace vorsk
