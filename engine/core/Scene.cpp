#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* g : roots_)
        if (!g->destroyQueued()) out.push_back(g);
    return out;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    auto kept = std::make_unique<Scene>();
    kept->name_ = "DontDestroyOnLoad";
    kept->loaded_ = true;
    kept->handle_ = nextHandle_++;
    kept_ = kept.get();
    scenes_.push_back(std::move(kept));
}

SceneManager::~SceneManager() = default;

int SceneManager::BuildIndexByName(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name || buildList_[i].path == name) return static_cast<int>(i);
    return -1;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s.get() != kept_ && s->loaded_) out.push_back(s.get());
    return out;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->loaded_ = true;
    s->handle_ = nextHandle_++;
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    active_ = raw;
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
    op->targetIndex_ = buildIndex;
    op->framesLeft_ = 2;
    pending_.push_back(op);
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
    if (pending_.empty()) return;
    auto op = pending_.front();
    if (--op->framesLeft_ > 0) {
        op->progress_ = 0.5f;
        return;
    }
    pending_.erase(pending_.begin());
    DoLoad(op->targetIndex_);
    op->progress_ = 1.0f;
    op->done_ = true;
    op->completed.Invoke(*op);
}

void SceneManager::DoLoad(int buildIndex) {
    for (Scene* s : loadedScenes()) {
        sceneUnloaded.Invoke(*s);
        engine_.DestroySceneObjects(s);
        s->loaded_ = false;
    }
    std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& s) { return s.get() != kept_ && !s->loaded_; });
    const SceneInfo& info = buildList_[buildIndex];
    auto scene = std::make_unique<Scene>();
    scene->name_ = info.name;
    scene->path_ = info.path;
    scene->buildIndex_ = buildIndex;
    scene->handle_ = nextHandle_++;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    active_ = raw;
    raw->loaded_ = true;
    engine_.BeginBatch();
    if (loader_) {
        try {
            loader_(*raw, info.path);
        } catch (const std::exception& e) {
            Log::Error("Scene " + info.name + " failed to load: " + e.what());
        }
    }
    engine_.EndBatch();
    sceneLoaded.Invoke(*raw);
}

}  // namespace engine
