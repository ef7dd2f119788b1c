#pragma once
// The engine instance: owns every scene object, runs the frame and holds the subsystems.
// One engine is current at a time (tests make a fresh one per case).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

// Steps of a frame that higher modules hook into, in the order they run.
enum class FramePhase {
    Input,
    EventSystem,
    // component Update runs here
    Routines,  // after the engine's own routines and timers
    Tweens,
    Animation,
    Navigation,
    Physics,
    // component LateUpdate runs here
    Render,
    EndOfFrame,  // after end-of-frame routines
    Count
};

struct EngineOptions {
    bool headless = true;
    uint32_t seed = 0;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current();

    bool headless() const { return _options.headless; }
    SceneManager& scenes() { return *_scenes; }
    Application& application() { return *_application; }

    // Runs one frame: unscaled delta (game time advances by it times the time scale) and the real
    // time that passed (the same as the delta on the virtual clock).
    void Step(double unscaledDelta, double realDelta);
    void Step(double dt = 1.0 / 60.0) { Step(dt, dt); }
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds, double dt = 1.0 / 60.0);
    void RunFrames(int frames, double dt = 1.0 / 60.0);

    // Hooks of higher modules; returns an id for RemovePhase.
    int AddPhase(FramePhase phase, std::function<void()> fn);
    void RemovePhase(int id);

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent, Scene* scene = nullptr);
    void Destroy(Object* object);  // at the end of the frame
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    size_t liveObjectCount() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }
    // Every live object in hierarchy order: scenes in load order (kept objects last), roots, children.
    std::vector<GameObject*> ObjectsInHierarchyOrder(bool includeInactive) const;
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        for (GameObject* go : ObjectsInHierarchyOrder(includeInactive))
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* go : ObjectsInHierarchyOrder(includeInactive))
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }
    GameObject* Find(const std::string& nameOrPath) const;

    // While a batch is open, new components are not awoken; closing it awakes them all in order.
    // Used for scene loads and prefab instantiation so references can be wired first.
    void BeginBatch();
    void EndBatch();

    // Routines.
    RoutineHandle StartRoutine(Routine routine, Component* host);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* host);
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t runningRoutineCount() const;

    // Real-time timers: `fn` runs on the main thread once `seconds` of real time have passed.
    uint64_t AfterRealtime(double seconds, std::function<void()> fn);
    void CancelTimer(uint64_t id);

    // Called by objects.
    void OnComponentAdded(Component* c);
    void ActivationChanged(GameObject* root, bool nowActive);
    void ComponentEnabledChanged(Component* c);
    // Runs a callback with the engine's exception guard.
    template <class F>
    void Guard(Component* c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(c, what, e.what());
        } catch (...) {
            ReportException(c, what, "unknown exception");
        }
    }
    void ReportException(Component* c, const char* what, const char* message);

    // Scene manager internals: destroys every object of a scene now.
    void DestroySceneObjects(Scene* scene);

  private:
    struct RoutineEntry;
    struct TimerEntry;
    void AwakeAndEnable(Component* c);
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void AddActive(Component* c);
    void RemoveActive(Component* c);
    void RunStarts();
    void RunRoutines(bool endOfFrame);
    void RunTimers();
    void RunPhase(FramePhase phase);
    void FlushDestroyed();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    // Drops a dying component from the start and batch lists.
    void ForgetPending(Component* c);
    // Logs the exception a finished routine ended with, if any.
    void ReportRoutineError(Routine::Handle root, Component* host);
    void Unindex(GameObject* go);
    void CollectHierarchy(Transform* t, bool includeInactive, std::vector<GameObject*>& out) const;

    EngineOptions _options;
    std::unique_ptr<Application> _application;
    std::unique_ptr<SceneManager> _scenes;
    std::vector<std::unique_ptr<GameObject>> _objects;
    // Enabled components on active objects, in enable order, one list per frame call: a component
    // whose Update or LateUpdate is the empty default leaves that list after its first call, so
    // the frame walks only the components that do something in it.
    struct FrameList {
        std::vector<Component*> items;
        bool dirty = false;  // holds empty slots
    };
    FrameList _update, _lateUpdate;
    static void Compact(FrameList& list, int Component::State::*slot);
    std::vector<Component*> _pendingStart;
    std::vector<Object*> _destroyQueue;
    int _batchDepth = 0;
    std::vector<Component*> _batched;
    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    uint64_t _nextRoutineId = 1;
    std::vector<TimerEntry> _timers;
    uint64_t _nextTimerId = 1;
    struct PhaseHook {
        int id;
        FramePhase phase;
        // Shared so a run can hold the hook while it removes itself, without copying the callable.
        std::shared_ptr<const std::function<void()>> fn;
    };
    std::vector<PhaseHook> _hooks;
    int _nextHookId = 1;
    Engine* _previous = nullptr;
};

// Engine-style free helpers on the current engine.
inline void Destroy(Object* o) {
    Engine::Get().Destroy(o);
}
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindFirstObjectOfType<T>(includeInactive);
}

}  // namespace engine
