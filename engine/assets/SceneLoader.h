#pragma once
// The scene and prefab loader (the format is documented in docs/scene-format.md) and the hook-up
// of the assets layer to the engine.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine::assets {

// Sets the Resources root, reads the build list from "BuildSettings.json" into the scene
// manager and makes the scene manager build scenes from their data files. False (with an
// error) when the folder or the build list is missing or unreadable.
bool Install(Engine& engine, const std::string& assetsRoot);

struct LoadedObjects {
    std::vector<Ref<GameObject>> roots;                    // in file order
    std::unordered_map<std::string, Ref<GameObject>> ids;  // objects that have an id
    int errors = 0;
    GameObject* Find(const std::string& id) const {
        auto it = ids.find(id);
        return it == ids.end() ? nullptr : it->second.get();
    }
};

// Builds the objects of a scene file into `scene`; Awake/OnEnable run after every object,
// field and reference is in place. Problems are logged with `fileName` and the rest loads.
LoadedObjects LoadSceneObjects(Scene& scene, const std::string& jsonText, const std::string& fileName);

}  // namespace engine::assets
