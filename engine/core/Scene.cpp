/*
 * Holds the scenes and swaps one set for another. LoadScene calls DoLoad at once, while
 * LoadSceneAsync queues an operation that Tick counts down before making the same call. DoLoad
 * tears down the loaded scenes, fills a new one through the loader inside an engine batch, and
 * then raises sceneLoaded. The kept scene made in the constructor is left out of loadedScenes, so
 * loads pass it by.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// The result is a separate list, so a caller can change the hierarchy while walking it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : _roots)
        if (!g->destroyQueued()) out.push_back(g);
    return out;
}

SceneManager::SceneManager(Engine& engine) : _engine(engine) {
    auto kept = std::make_unique<Scene>();
    kept->_name = "DontDestroyOnLoad";
    kept->_loaded = true;
    kept->_handle = _nextHandle++;
    // The raw pointer stays valid as _scenes grows, because the vector moves the unique_ptr and
    // not the Scene.
    _kept = kept.get();
    _scenes.push_back(std::move(kept));
}

SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexByName(const std::string& name) const {
    // A name or a path matches, and the lowest index wins when entries share a name.
    for (size_t i = 0; i < _buildList.size(); ++i)
        if (_buildList[i].name == name || _buildList[i].path == name) return static_cast<int>(i);
    return -1;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s.get() != _kept && s->_loaded) out.push_back(s.get());
    return out;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->_name = name;
    s->_loaded = true;
    s->_handle = _nextHandle++;
    Scene* raw = s.get();
    _scenes.push_back(std::move(s));
    // Scenes already open stay loaded beside the new one; the next DoLoad removes them all except
    // the kept scene.
    _active = raw;
    return *raw;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        return false;
    }
    DoLoad(buildIndex);
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    int idx = BuildIndexByName(name);
    if (idx < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    return LoadScene(idx);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_targetIndex = buildIndex;
    // The first Tick at the head of the queue leaves 1 and reports progress 0.5; the second loads.
    // Only the head counts down, so a second queued load happens on the fourth Tick.
    op->_framesLeft = 2;
    _pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int idx = BuildIndexByName(name);
    if (idx < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(idx);
}

void SceneManager::Tick() {
    if (_pending.empty()) return;
    auto op = _pending.front();
    if (--op->_framesLeft > 0) {
        op->_progress = 0.5f;
        return;
    }
    // The operation leaves the queue before the load, so handlers that queue another load find a
    // consistent list. The local shared_ptr keeps it alive until completed has been raised.
    _pending.erase(_pending.begin());
    DoLoad(op->_targetIndex);
    op->_progress = 1.0f;
    op->_done = true;
    op->completed.Invoke(*op);
}

void SceneManager::DoLoad(int buildIndex) {
    for (Scene* s : loadedScenes()) {
        // Handlers run before the scene's objects are destroyed and can still reach them.
        sceneUnloaded.Invoke(*s);
        _engine.DestroySceneObjects(s);
        s->_loaded = false;
    }
    std::erase_if(_scenes,
                  [this](const std::unique_ptr<Scene>& s) { return s.get() != _kept && !s->_loaded; });
    const SceneInfo& info = _buildList[buildIndex];
    auto scene = std::make_unique<Scene>();
    scene->_name = info.name;
    scene->_path = info.path;
    scene->_buildIndex = buildIndex;
    scene->_handle = _nextHandle++;
    Scene* raw = scene.get();
    _scenes.push_back(std::move(scene));
    _active = raw;
    raw->_loaded = true;
    _engine.BeginBatch();
    if (_loader) {
        try {
            _loader(*raw, info.path);
        } catch (const std::exception& e) {
            // A loader that throws a std::exception does not undo the load: EndBatch still closes
            // the batch, the scene stays active with whatever was built, and sceneLoaded is
            // raised.
            Log::Error("Scene " + info.name + " failed to load: " + e.what());
        }
    }
    _engine.EndBatch();
    sceneLoaded.Invoke(*raw);
}

}  // namespace engine
