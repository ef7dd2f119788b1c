#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    // Root objects in hierarchy order (destroyed ones excluded).
    std::vector<GameObject*> GetRootGameObjects() const;

    // Engine internals.
    std::vector<GameObject*>& roots() { return roots_; }

private:
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    int handle_ = 0;
    std::vector<GameObject*> roots_;
};

struct SceneInfo {
    std::string name;
    std::string path;  // resource path of the scene data
};

// A background scene load: done on a later frame.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0;
    int targetIndex_ = -1;
    int framesLeft_ = 0;
};

class Engine;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Builds a scene's objects from its data; set by the assets layer.
    using Loader = std::function<void(Scene& scene, const std::string& path)>;
    void SetLoader(Loader loader) { loader_ = std::move(loader); }

    void SetBuildList(std::vector<SceneInfo> scenes) { buildList_ = std::move(scenes); }
    const std::vector<SceneInfo>& buildList() const { return buildList_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    int BuildIndexByName(const std::string& name) const;

    Scene* GetActiveScene() const { return active_; }
    Scene& keptScene() { return *kept_; }  // objects kept across loads
    std::vector<Scene*> loadedScenes() const;

    // Replaces the open scenes now (after destroying their objects).
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    // Replaces the open scenes on a later frame; null for an index outside the build list.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // An empty scene made active (for tests and tools).
    Scene& CreateScene(const std::string& name);

    // Raised after a loaded scene's objects have awoken.
    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // Engine internals: advances background loads, called once per frame.
    void Tick();

private:
    void DoLoad(int buildIndex);
    Engine& engine_;
    Loader loader_;
    std::vector<SceneInfo> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* kept_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    int nextHandle_ = 1;
};

}  // namespace engine
