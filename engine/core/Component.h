#pragma once
// Components: the engine calls their lifecycle in this order: Awake and OnEnable when created on
// (or first activated with) an active object, Start before the first Update, Update, LateUpdate,
// OnDisable when disabled or deactivated, OnDestroy when destroyed.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const { return *_transform; }
    const std::string& name() const;  // the object's name
    void SetName(std::string name) override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines run on this component: stopped when it is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Type name used in logs and scene data.
    std::string typeName() const;

    // Runs as soon as the component is attached, before Awake and even inside a batch: for
    // components that need a kind of transform before anything is laid out under them.
    virtual void OnAttached() {}

    // Lifecycle callbacks. The empty Update and LateUpdate tell the engine they are empty, and it
    // stops calling them; an override never calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { _state.noUpdate = true; }
    virtual void LateUpdate() { _state.noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Engine bookkeeping.
    struct State {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // OnEnable ran and OnDisable has not
        bool destroyQueued = false;
        bool listed = false;        // in the engine's per-frame lists (enabled, on an active object)
        bool noUpdate = false;      // Update is the empty default
        bool noLateUpdate = false;  // LateUpdate is the empty default
        int updateSlot = -1;        // slots in those lists, -1 when not in them
        int lateSlot = -1;
    };
    State& engineState() { return _state; }
    const State& engineState() const { return _state; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  // the object's, kept here: asked for all the time
    bool _enabled = true;
    State _state;
};

}  // namespace engine
