/*
 * Runs the game frame by frame: it owns the objects and drives component callbacks, routines,
 * timers and phase hooks. Step moves the clock on and then calls them in a fixed order. Creating,
 * activating and enabling lead to AwakeAndEnable, and the opposite changes to CallDisable;
 * together they keep the per-frame lists matched to each component's state. Callbacks may change
 * objects while those lists are being walked, so slots are blanked instead of erased, Destroy just
 * queues its target, and Step flushes and compacts at its end.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
// What Get and Current return. The constructor and Step replace it and later put the earlier
// engine back, so one engine can run inside another.
Engine* g_current = nullptr;
// Slack in seconds for rounding in summed frame times, so that a wait doesn't last a frame longer
// because the sum fell a hair short.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Owns one started coroutine. Erasing the entry from _routines destroys the coroutine's frame and
// its locals, whether or not it ran to the end.
struct Engine::RoutineEntry {
    uint64_t id = 0;
    Routine::Handle root{};
    Ref<Component> host;
    // Tells a routine started without a host from one whose host has died, since the reference is
    // null in both cases.
    bool hasHost = false;
    bool finished = false;
    ~RoutineEntry() {
        if (root) root.destroy();
    }
};

struct Engine::TimerEntry {
    uint64_t id;
    // A moment on the realtime clock, not a remaining duration.
    double until;
    std::function<void()> fn;
};

Engine::Engine(EngineOptions options) : _options(options) {
    // Kept for the destructor, which makes this engine current again. Nested engines therefore
    // have to be destroyed in the reverse order of their creation.
    _previous = g_current;
    g_current = this;
    Time::S() = Time::State{};
    Random::InitState(options.seed);
    _application = std::make_unique<Application>();
    _application->SetIsEditor(!options.headless);
    _scenes = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Tear down every object so components see OnDisable/OnDestroy while the engine is current.
    g_current = this;
    for (Scene* s : _scenes->loadedScenes()) DestroySceneObjects(s);
    DestroySceneObjects(&_scenes->keptScene());
    _routines.clear();
    _objects.clear();
    _scenes.reset();
    g_current = _previous;
}

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}
Engine* Engine::Current() {
    return g_current;
}

int Engine::AddPhase(FramePhase phase, std::function<void()> fn) {
    int id = _nextHookId++;
    // The function is shared so that RunPhase can hold on to it while its entry is being removed
    // from _hooks. Hooks of the same phase run in the order they were added.
    _hooks.push_back({id, phase, std::make_shared<const std::function<void()>>(std::move(fn))});
    return id;
}
void Engine::RemovePhase(int id) {
    _hooks.erase(
        std::remove_if(_hooks.begin(), _hooks.end(), [id](const PhaseHook& h) { return h.id == id; }),
        _hooks.end());
}
void Engine::RunPhase(FramePhase phase) {
    // The size is read again on each turn, so a hook added for this phase by another hook still
    // runs in the same pass. An exception ends just the hook that threw it.
    for (size_t i = 0; i < _hooks.size(); ++i)
        if (_hooks[i].phase == phase) {
            auto fn = _hooks[i].fn;  // the hook may remove itself
            try {
                (*fn)();
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in engine frame step: ") + e.what());
            }
        }
}

// ---- objects ---------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent, Scene* scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), *this));
    GameObject* raw = go.get();
    // The object's own position in _objects lets Unindex find it without a search. It has to be
    // updated whenever the object moves within the vector.
    raw->_engineIndex = _objects.size();
    _objects.push_back(std::move(go));
    // A parent decides the scene and the scene argument is then ignored. Without a parent the
    // object becomes a root of the given scene, else of the active one, else of a new one made on
    // the spot.
    if (parent) {
        raw->_scene = parent->gameObject().scene();
        raw->_transform->_parent = parent;
        parent->_children.push_back(raw->_transform);
        raw->RefreshActiveInHierarchy();
    } else {
        if (!scene) scene = _scenes->GetActiveScene();
        if (!scene) scene = &_scenes->CreateScene("Untitled");
        raw->_scene = scene;
        scene->roots().push_back(raw);
    }
    return raw;
}

size_t Engine::liveObjectCount() const {
    return _objects.size();
}

// Visits a parent before its children. An inactive object ends its branch, so testing activeSelf
// is enough: the ancestors on the way down have passed the same test. Objects queued for
// destruction are left out with their whole branch, even when inactive ones are wanted.
void Engine::CollectHierarchy(Transform* t, bool includeInactive, std::vector<GameObject*>& out) const {
    GameObject& go = t->gameObject();
    if (go._destroyQueued) return;
    if (!includeInactive && !go.activeSelf()) return;
    out.push_back(&go);
    for (Transform* c : t->children()) CollectHierarchy(c, includeInactive, out);
}

std::vector<GameObject*> Engine::ObjectsInHierarchyOrder(bool includeInactive) const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    auto scenes = _scenes->loadedScenes();
    scenes.push_back(&_scenes->keptScene());
    for (Scene* s : scenes)
        for (GameObject* root : s->roots()) CollectHierarchy(root->_transform, includeInactive, out);
    return out;
}

// Looks for active objects whose name is the last part of the path, then climbs their parents to
// match the earlier parts from right to left. "A/B/C" finds a C under a B under an A at any depth,
// while "/A/B/C" also needs A to be a root. The first match in hierarchy order wins.
GameObject* Engine::Find(const std::string& path) const {
    std::vector<std::string> parts;
    bool rooted = !path.empty() && path[0] == '/';
    size_t start = rooted ? 1 : 0;
    // The comparison includes the end of the text, so a trailing slash adds an empty last part:
    // "A/" asks for a child of A with an empty name.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (parts.empty()) return nullptr;
    for (GameObject* go : ObjectsInHierarchyOrder(false)) {
        if (go->name() != parts.back()) continue;
        const Transform* t = &go->transform();
        bool ok = true;
        for (int i = static_cast<int>(parts.size()) - 2; i >= 0; --i) {
            t = t->parent();
            if (!t || t->gameObject().name() != parts[i]) {
                ok = false;
                break;
            }
        }
        // After the climb, t stands at the object that matched the first part.
        if (ok && rooted && t->parent()) ok = false;
        if (ok) return go;
    }
    return nullptr;
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of " + go->name());
        go = &go->transform().root()->gameObject();
    }
    Scene* kept = &_scenes->keptScene();
    if (go->scene() == kept) return;
    if (Scene* s = go->scene()) {
        // Taken out of the old scene's roots first; left there, the object would be destroyed
        // along with that scene.
        auto& r = s->roots();
        r.erase(std::remove(r.begin(), r.end(), go), r.end());
    }
    kept->roots().push_back(go);
    go->SetSceneRecursive(kept);
}

// ---- lifecycle -------------------------------------------------------------------------------

void Engine::ReportException(Component* c, const char* what, const char* message) {
    // The component's name is read only while it is alive; a null or dead one is shown as "?". A
    // failing Update gives text such as "Exception in Player/Mover.Update: ...".
    std::string where = c && c->alive() ? c->gameObject().name() + "/" + c->typeName() : std::string("?");
    Log::Error("Exception in " + where + "." + what + ": " + message);
}

void Engine::OnComponentAdded(Component* c) {
    // During a batch the component just waits, so that the batch can finish building before Awake
    // runs. Otherwise Awake and OnEnable come at once on an active object, and on an inactive one
    // they wait for ActivationChanged.
    if (_batchDepth > 0) {
        _batched.push_back(c);
        return;
    }
    if (c->gameObject().activeInHierarchy()) AwakeAndEnable(c);
}

void Engine::BeginBatch() {
    ++_batchDepth;
}

void Engine::EndBatch() {
    if (_batchDepth == 0) return;
    // Batches nest, and the outermost end does the waking.
    if (--_batchDepth > 0) return;
    // The waiting list is emptied into references first: an Awake may destroy components further
    // down it, or open a batch of its own that fills _batched again.
    std::vector<Ref<Component>> list;
    list.reserve(_batched.size());
    for (Component* c : _batched) list.emplace_back(c);
    _batched.clear();
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || c->_state.destroyQueued) continue;
        if (c->gameObject().activeInHierarchy()) AwakeAndEnable(c);
    }
}

// Awake runs once in a component's life and needs just an active object, so a disabled component
// is woken too. OnEnable also needs the enabled flag.
void Engine::AwakeAndEnable(Component* c) {
    if (!c->_state.awoken) {
        if (_batchDepth > 0) return;  // EndBatch wakes it
        // Set before the call, so an Awake that switches its own object off and on again isn't run
        // a second time.
        c->_state.awoken = true;
        Ref<Component> alive(c);
        Guard(c, "Awake", [&] { c->Awake(); });
        if (!alive) return;
    }
    // Tested after Awake because Awake may have changed the answer, for example by disabling the
    // component or queuing its destruction.
    if (c->_enabled && c->gameObject().activeInHierarchy() && !c->_state.destroyQueued) CallEnable(c);
}

// The enabledCalled flag pairs OnEnable with OnDisable: a repeated call to either method finds the
// flag already changed and does nothing.
void Engine::CallEnable(Component* c) {
    if (c->_state.enabledCalled) return;
    c->_state.enabledCalled = true;
    // Listed before the callback. If OnEnable disables its own component, CallDisable can then
    // take it off the lists again; listing it afterwards would leave a disabled component in them.
    AddActive(c);
    // A component that is enabled, disabled and enabled again before its first Start is queued
    // twice. RunStarts skips the second entry.
    if (!c->_state.started) _pendingStart.push_back(c);
    Guard(c, "OnEnable", [&] { c->OnEnable(); });
}

void Engine::CallDisable(Component* c) {
    if (!c->_state.enabledCalled) return;
    c->_state.enabledCalled = false;
    RemoveActive(c);
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
}

void Engine::AddActive(Component* c) {
    if (c->_state.listed) return;
    if (dynamic_cast<Transform*>(c)) return;  // transforms have no per-frame work
    c->_state.listed = true;
    // The empty default sets this flag when it is first called, so a component without its own
    // Update isn't listed again when it is next enabled.
    if (!c->_state.noUpdate) {
        c->_state.updateSlot = static_cast<int>(_update.items.size());
        _update.items.push_back(c);
    }
    if (!c->_state.noLateUpdate) {
        c->_state.lateSlot = static_cast<int>(_lateUpdate.items.size());
        _lateUpdate.items.push_back(c);
    }
}

namespace {
// Leaves a null in place of the component so that the other slots, and the loops in Step, keep
// their indexes. Compact removes the gaps later.
void Unlist(std::vector<Component*>& list, int& slot, bool& dirty) {
    if (slot < 0) return;
    list[slot] = nullptr;
    slot = -1;
    dirty = true;
}
}  // namespace

// Closes the gaps in place and keeps the order: A, null, C becomes A, C, and C's slot goes from 2
// to 1. The write position never passes the read position, so no entry is overwritten before it is
// read. It changes indexes, so it must not run while Step walks the list.
void Engine::Compact(FrameList& list, int Component::State::*slot) {
    if (!list.dirty) return;
    size_t w = 0;
    for (Component* c : list.items)
        if (c) {
            c->_state.*slot = static_cast<int>(w);
            list.items[w++] = c;
        }
    list.items.resize(w);
    list.dirty = false;
}

void Engine::RemoveActive(Component* c) {
    if (!c->_state.listed) return;
    c->_state.listed = false;
    Unlist(_update.items, c->_state.updateSlot, _update.dirty);
    Unlist(_lateUpdate.items, c->_state.lateSlot, _lateUpdate.dirty);
}

void Engine::ActivationChanged(GameObject* root, bool nowActive) {
    // Every object of the subtree whose own flag is set changes with it.
    std::vector<GameObject*> affected;
    std::vector<Transform*> stack{&root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        // The root is taken whatever its flag says, as its own change started this. A child that
        // is switched off ends its branch, because nothing below it was active before or becomes
        // active now.
        if (&go != root && !go.activeSelf()) continue;
        affected.push_back(&go);
        auto& ch = t->children();
        // Pushed in reverse, so that the first child is popped first and callbacks follow the
        // hierarchy order.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* go : affected) {
        Ref<GameObject> ref(go);
        // Components can be added or removed by callbacks: walk by index.
        for (size_t i = 0; ref && i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            if (c->_state.destroyQueued) continue;
            if (nowActive) {
                // Asked again for each component, since an earlier callback may have switched the
                // object off.
                if (go->activeInHierarchy()) AwakeAndEnable(c);
            } else {
                // Deactivating the object ends its routines. Disabling just the component goes
                // through ComponentEnabledChanged, which leaves them running.
                StopRoutinesOf(c);
                CallDisable(c);
            }
        }
    }
}

void Engine::ComponentEnabledChanged(Component* c) {
    // On an inactive object only the flag changes; AwakeAndEnable reads it when the object is
    // activated.
    if (!c->gameObject().activeInHierarchy() || c->_state.destroyQueued) return;
    if (c->_enabled)
        AwakeAndEnable(c);
    else
        CallDisable(c);
}

void Engine::RunStarts() {
    // Repeats until nothing is waiting, so a component created by a Start gets its own Start in
    // the same frame.
    while (!_pendingStart.empty()) {
        std::vector<Ref<Component>> list;
        list.reserve(_pendingStart.size());
        for (Component* c : _pendingStart) list.emplace_back(c);
        _pendingStart.clear();
        for (auto& r : list) {
            Component* c = r.get();
            // A component disabled before its Start is dropped here, and CallEnable queues it
            // again when it is next enabled.
            if (!c || c->_state.started || !c->_state.enabledCalled || c->_state.destroyQueued) continue;
            c->_state.started = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::Destroy(Object* object) {
    if (!object || !object->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_destroyQueued) return;
        go->_destroyQueued = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy a Transform; destroy its object instead");
            return;
        }
        if (c->_state.destroyQueued) return;
        c->_state.destroyQueued = true;
    }
    // The object stays usable until FlushDestroyed runs at the end of Step. The flag set above
    // makes a second Destroy do nothing.
    _destroyQueue.push_back(object);
    // Queued pointers are re-checked through their liveness when flushed.
}

void Engine::DestroyImmediate(Object* object) {
    if (!object || !object->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

void Engine::FlushDestroyed() {
    // Callbacks may queue further objects, which are destroyed in the same flush.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<Object>> list;
        for (Object* o : _destroyQueue) list.emplace_back(o);
        _destroyQueue.clear();
        for (auto& r : list) {
            Object* o = r.get();
            // Destroying one entry can take a later one with it, as when a parent and its child
            // are both queued.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// Both lists hold plain pointers, so a component has to leave them before its memory is freed.
void Engine::ForgetPending(Component* c) {
    std::erase(_pendingStart, c);
    std::erase(_batched, c);
}

// An exception that escapes a coroutine is kept in the root's promise. It is rethrown here only to
// get at its text, and goes no further than the log.
void Engine::ReportRoutineError(Routine::Handle root, Component* host) {
    auto err = root.promise().error;
    if (!err) return;
    try {
        std::rethrow_exception(err);
    } catch (const std::exception& ex) {
        ReportException(host, "routine", ex.what());
    } catch (...) {
        ReportException(host, "routine", "unknown exception");
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c->alive()) return;
    Ref<Component> ref(c);
    StopRoutinesOf(c);
    CallDisable(c);
    // OnDestroy answers Awake, so a component whose object was never active gets neither.
    if (c->_state.awoken && ref) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    if (!ref) return;
    ForgetPending(c);
    c->MarkDestroyed();
    c->gameObject().RemoveComponentNow(c);
}

// Destroys a whole subtree in separate passes: OnDisable everywhere, then OnDestroy everywhere,
// then detaching, marking as dead and freeing. A callback can therefore still reach its parent and
// children.
void Engine::DestroyObjectNow(GameObject* go) {
    if (!go->alive()) return;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{&go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->gameObject());
        auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    // Flagged before the first callback, so that Find no longer returns these objects and a
    // Destroy on one of them has no effect.
    for (GameObject* o : subtree) o->_destroyQueued = true;
    // Disable, then destroy callbacks, while the whole subtree still exists.
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            StopRoutinesOf(c);
            CallDisable(c);
        }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            c->_state.destroyQueued = true;
            if (c->_state.awoken && c->alive()) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    go->transform().DetachFromParent();
    for (GameObject* o : subtree) {
        for (auto& c : o->_components) {
            Component* raw = c.get();
            ForgetPending(raw);
            raw->MarkDestroyed();
        }
        o->MarkDestroyed();
    }
    // Freeing starts once the entire subtree is marked, so no object in it still counts as alive
    // while another is being freed.
    for (GameObject* o : subtree) Unindex(o);
}

// Fills the gap with the last object instead of shifting the rest: removing B from A, B, C, D
// leaves A, D, C, and D's index goes from 3 to 1. The order of _objects therefore means nothing,
// and ordered walks go through the scenes' roots.
void Engine::Unindex(GameObject* go) {
    size_t idx = go->_engineIndex;
    if (idx >= _objects.size() || _objects[idx].get() != go) return;
    std::unique_ptr<GameObject> doomed = std::move(_objects[idx]);
    if (idx != _objects.size() - 1) {
        _objects[idx] = std::move(_objects.back());
        _objects[idx]->_engineIndex = idx;
    }
    _objects.pop_back();
    // Children are unindexed separately; stop the doomed object's transform from touching them.
    doomed->_transform->_children.clear();
    doomed->_transform->_parent = nullptr;
}

void Engine::DestroySceneObjects(Scene* scene) {
    // A copy, because destroying objects can change the scene's own list during the loop.
    auto roots = scene->roots();
    for (GameObject* r : roots)
        if (r->alive()) DestroyObjectNow(r);
    scene->roots().clear();
}

// ---- routines and timers ---------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Routine routine, Component* host) {
    if (!routine.valid()) return {};
    if (host && !host->gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + host->gameObject().name() +
                   "' is inactive!");
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->id = _nextRoutineId++;
    e->root = routine.release();
    e->hasHost = host != nullptr;
    e->host = host;
    // The body may start more routines and make the vector grow. That moves the owning pointers
    // but not the entry, so raw stays valid.
    RoutineEntry* raw = e.get();
    _routines.push_back(std::move(e));
    RoutineHandle handle{raw->id};
    Routine::Handle root = raw->root;
    // Runs the body up to its first wait before returning. The entry is already in _routines, so
    // the body can be stopped from within.
    root.resume();
    // The entry may have been stopped while running; it still exists until the sweep.
    if (root.done()) {
        raw->finished = true;
        ReportRoutineError(root, host);
    }
    return handle;
}

// Just flags the entry. The routine may be the one now running, and its frame can't be destroyed
// under it; the sweep in RunRoutines erases it.
void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& e : _routines)
        if (e->id == handle.id) e->finished = true;
}

void Engine::StopRoutinesOf(const Component* host) {
    for (auto& e : _routines)
        if (e->hasHost && e->host.get() == host) e->finished = true;
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
    for (auto& e : _routines)
        if (e->id == handle.id) return !e->finished;
    return false;
}

size_t Engine::runningRoutineCount() const {
    size_t n = 0;
    for (auto& e : _routines)
        if (!e->finished) ++n;
    return n;
}

// Called twice in a frame: with false after the updates, and with true after rendering, when only
// EndOfFrame waits can be ready.
void Engine::RunRoutines(bool endOfFrame) {
    const int64_t frame = Time::frameCount();
    // Routines started during the pass are added beyond this count. They have already run to their
    // first wait and are looked at again in the next pass.
    size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = _routines[i].get();
        if (e->finished) continue;
        // A dead host or an inactive object ends the routine for good; activating the object again
        // doesn't resume it.
        if (e->hasHost && (!e->host || !e->host->gameObject().activeInHierarchy())) {
            e->finished = true;
            continue;
        }
        // When routines await one another, the innermost one holds the current wait, so it is the
        // one to test and resume.
        Routine::Handle leaf = Routine::Leaf(e->root);
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::None:
                ready = !endOfFrame;
                break;
            case Routine::WaitKind::Frame:
                // Needs a later frame than the one noted: with p.frame at 10, it is ready from
                // frame 11.
                ready = !endOfFrame && frame > p.frame;
                break;
            case Routine::WaitKind::GameTime:
                ready = !endOfFrame && frame > p.frame && Time::time() + kTimeEpsilon >= p.until;
                break;
            case Routine::WaitKind::RealTime:
                ready =
                    !endOfFrame && frame > p.frame && Time::realtimeSinceStartup() + kTimeEpsilon >= p.until;
                break;
            case Routine::WaitKind::Until:
                if (!endOfFrame && frame > p.frame) {
                    try {
                        ready = p.predicate && p.predicate();
                    } catch (const std::exception& ex) {
                        ReportException(e->host.get(), "routine", ex.what());
                        // A predicate that throws ends its routine, and so isn't asked again in
                        // later frames.
                        e->finished = true;
                    }
                }
                break;
            case Routine::WaitKind::EndOfFrame:
                // Unlike the other waits, this one accepts the noted frame itself: with p.frame at
                // 10, it can end in frame 10.
                ready = endOfFrame && frame >= p.frame;
                break;
            case Routine::WaitKind::Child:
                ready = false;
                break;
        }
        if (!ready || e->finished) continue;
        // Cleared before resuming, because the coroutine records its next wait while it runs;
        // clearing afterwards could wipe that out.
        p.wait = Routine::WaitKind::None;
        p.predicate = nullptr;
        leaf.resume();
        e = _routines[i].get();  // the vector may have grown
        if (e->root.done()) {
            e->finished = true;
            ReportRoutineError(e->root, e->host.get());
        }
    }
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                   [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; }),
                    _routines.end());
}

// Runs fn once from RunTimers, in the first frame that reaches the deadline. The time scale has no
// effect on it, and a delay of zero means the next RunTimers.
uint64_t Engine::AfterRealtime(double seconds, std::function<void()> fn) {
    uint64_t id = _nextTimerId++;
    _timers.push_back({id, Time::realtimeSinceStartup() + seconds, std::move(fn)});
    return id;
}

void Engine::CancelTimer(uint64_t id) {
    _timers.erase(
        std::remove_if(_timers.begin(), _timers.end(), [id](const TimerEntry& t) { return t.id == id; }),
        _timers.end());
}

void Engine::RunTimers() {
    const double now = Time::realtimeSinceStartup() + kTimeEpsilon;
    // Due timers leave _timers before any of them runs, so callbacks can add or cancel timers
    // freely. One added now waits for the next pass, and one already taken out can't be cancelled
    // any more.
    std::vector<TimerEntry> due;
    for (auto it = _timers.begin(); it != _timers.end();) {
        if (it->until <= now) {
            due.push_back(std::move(*it));
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    // Earliest deadline first; equal deadlines keep the order in which they were added.
    std::stable_sort(due.begin(), due.end(),
                     [](const TimerEntry& a, const TimerEntry& b) { return a.until < b.until; });
    for (auto& t : due) {
        try {
            t.fn();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Exception in timer: ") + ex.what());
        }
    }
}

// ---- the frame -------------------------------------------------------------------------------

void Engine::Step(double unscaledDelta, double realDelta) {
    Engine* saved = g_current;
    g_current = this;
    auto& t = Time::S();
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDelta;
    // At a time scale of 0.5, a frame of 0.02 seconds moves game time by 0.01 and unscaled time by
    // 0.02. At zero game time stands still, but Update is still called.
    t.deltaTime = unscaledDelta * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaledDelta;
    t.realtime += realDelta;

    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::EventSystem);

    // Comes after the input phases and right before the updates, so components those phases create
    // are started in time for this frame's Update.
    RunStarts();
    // Components enabled during the loop are added beyond n and get their first Update in the next
    // frame.
    size_t n = _update.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _update.items[i];
        if (!c || !c->_state.started) continue;
        Guard(c, "Update", [&] { c->Update(); });
        if (c->_state.noUpdate && _update.items[i] == c)
            Unlist(_update.items, c->_state.updateSlot, _update.dirty);
    }

    RunRoutines(false);
    RunTimers();
    RunPhase(FramePhase::Routines);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Navigation);
    RunPhase(FramePhase::Physics);

    // Counted afresh, so a component enabled again during Update takes part at once. A newly
    // created one is still waiting for its Start and is passed over.
    n = _lateUpdate.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _lateUpdate.items[i];
        if (!c || !c->_state.started) continue;
        Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
        if (c->_state.noLateUpdate && _lateUpdate.items[i] == c)
            Unlist(_lateUpdate.items, c->_state.lateSlot, _lateUpdate.dirty);
    }

    RunPhase(FramePhase::Render);
    RunRoutines(true);
    RunPhase(FramePhase::EndOfFrame);

    // Flushing comes before compacting, because destroyed components leave blank slots behind.
    FlushDestroyed();
    Compact(_update, &Component::State::updateSlot);
    Compact(_lateUpdate, &Component::State::lateSlot);
    _scenes->Tick();
    g_current = saved;
}

void Engine::RunFor(double seconds, double dt) {
    // Without the slack, ten steps of 0.1 could add up to just under 1 and cause an eleventh. dt
    // must be above zero, or the target is never reached.
    double target = Time::unscaledTime() + seconds - kTimeEpsilon;
    while (Time::unscaledTime() < target) Step(dt, dt);
}

void Engine::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt, dt);
}

}  // namespace engine
