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
    const std::string& name() const { return _name; }
    const std::string& path() const { return _path; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    int handle() const { return _handle; }
    // Root objects in hierarchy order (destroyed ones excluded).
    std::vector<GameObject*> GetRootGameObjects() const;

    // Engine internals.
    std::vector<GameObject*>& roots() { return _roots; }

  private:
    friend class SceneManager;
    friend class Engine;
    std::string _name;
    std::string _path;
    int _buildIndex = -1;
    bool _loaded = false;
    int _handle = 0;
    std::vector<GameObject*> _roots;
};

struct SceneInfo {
    std::string name;
    std::string path;  // resource path of the scene data
};

// A background scene load: done on a later frame.
class AsyncOperation {
  public:
    bool isDone() const { return _done; }
    float progress() const { return _progress; }
    Event<AsyncOperation&> completed;

  private:
    friend class SceneManager;
    bool _done = false;
    float _progress = 0;
    int _targetIndex = -1;
    int _framesLeft = 0;
};

class Engine;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Builds a scene's objects from its data; set by the assets layer.
    using Loader = std::function<void(Scene& scene, const std::string& path)>;
    void SetLoader(Loader loader) { _loader = std::move(loader); }

    void SetBuildList(std::vector<SceneInfo> scenes) { _buildList = std::move(scenes); }
    const std::vector<SceneInfo>& buildList() const { return _buildList; }
    int sceneCountInBuildSettings() const { return static_cast<int>(_buildList.size()); }
    int BuildIndexByName(const std::string& name) const;

    Scene* GetActiveScene() const { return _active; }
    Scene& keptScene() { return *_kept; }  // objects kept across loads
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
    Engine& _engine;
    Loader _loader;
    std::vector<SceneInfo> _buildList;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    Scene* _kept = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
    int _nextHandle = 1;
};

}  // namespace engine
