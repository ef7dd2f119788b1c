#pragma once
// Prefabs (JSON files of objects, like a scene) and instantiation of prefabs and of live objects.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Prefab {
  public:
    Prefab(std::string path, std::string fileName, nlohmann::json data)
        : _path(std::move(path)), _fileName(std::move(fileName)), _data(std::move(data)) {}

    const std::string& path() const { return _path; }          // "Prefabs/Worker"
    const std::string& fileName() const { return _fileName; }  // "Prefabs/Worker.json", for messages
    std::string name() const;                                  // "Worker"
    const nlohmann::json& data() const { return _data; }

  private:
    std::string _path;
    std::string _fileName;
    nlohmann::json _data;
};

// A new copy of the prefab under `parent` (or at the root of the active scene), its root placed
// by the prefab's own local placement. Awake/OnEnable of its components run once every object
// and reference is in place. Null (with an error) when the prefab holds no object.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);

// A copy of a live object with its whole hierarchy and every registered serialised field.
// References that point inside the copied hierarchy point at the copy's objects; others keep
// their target. The copy's root is named "<name>(Clone)". Without a parent it keeps the
// original's world placement; under a parent it keeps its local placement unless
// worldPositionStays.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

namespace detail {
Component* InstantiateComponent(Component& original, Transform* parent, bool worldPositionStays);
}

// Copies the component's object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T& original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
    return dynamic_cast<T*>(detail::InstantiateComponent(original, parent, worldPositionStays));
}

}  // namespace engine
