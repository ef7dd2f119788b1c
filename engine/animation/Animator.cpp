/*
 * Runs the state machines of enabled animators once per frame. A per-engine service ticks each
 * registered animator, and Evaluate takes its layers in index order through one fixed sequence:
 * entry, pending requests, time advance, events, transitions, behaviour updates. The controller's
 * graph is only read; what changes lives in arrays parallel to it, parameter values by parameter
 * index, playback records by layer and behaviour instances by layer and state. Callbacks run in
 * the middle of that sequence, so whatever would rebuild those arrays or move a layer to another
 * state is recorded and applied by a later evaluation.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registry.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Tolerance in seconds or in normalized time, and the floor for lengths and speeds used as
// divisors.
constexpr double kEps = 1e-6;
// Loops of a looping clip whose events one step delivers; a huge step drops the earlier ones.
constexpr double kMaxEventLoopsPerStep = 1000;

// Every enabled animator of an engine, evaluated in the animation phase.
class AnimatorSystem {
  public:
    explicit AnimatorSystem(Engine&) {}
    void Add(Animator* a) { _list.push_back(a); }
    // Clears the slot instead of erasing it, because an animator may be disabled by a callback
    // while Tick walks the list by index. Outside a tick the empty slots are squeezed out at once,
    // otherwise when the tick ends.
    void Remove(Animator* a) {
        for (auto& p : _list)
            if (p == a) p = nullptr;
        if (_depth == 0) Compact();
    }
    void Tick() {
        const double dt = Time::S().deltaTime, udt = Time::S().unscaledDeltaTime;
        ++_depth;
        // The count is taken up front, so an animator enabled during this tick gets its first
        // evaluation in the next one. Indexing rather than iterators keeps the walk valid when Add
        // reallocates the list.
        const size_t n = _list.size();
        for (size_t i = 0; i < n; ++i)
            if (Animator* a = _list[i]) {
                double step = a->updateMode() == AnimatorUpdateMode::UnscaledTime ? udt : dt;
                Engine::Get().Guard(a, "Animator", [&] { a->Evaluate(static_cast<float>(step)); });
            }
        --_depth;
        Compact();
    }

  private:
    void Compact() { std::erase(_list, nullptr); }
    std::vector<Animator*> _list;
    int _depth = 0;
};
using System = EngineService<AnimatorSystem, FramePhase::Animation>;

// Lets parameters() return a reference even when there is no graph.
const std::vector<AnimatorControllerParameter> kNoParameters;

// Fields go through the setters, so assigning a controller this way also builds the layers and
// parameter values.
const auto reg = RegisterComponent<Animator>("Animator", [](FieldSet<Animator>& f) {
    f.Property("runtimeAnimatorController", &Animator::runtimeAnimatorController,
               &Animator::SetRuntimeAnimatorController);
    f.Property("speed", &Animator::speed, &Animator::SetSpeed);
    f.Property("applyRootMotion", &Animator::applyRootMotion, &Animator::SetApplyRootMotion);
});
}  // namespace

Animator::Animator() = default;
// Covers destruction without a preceding OnDisable, which would leave a dangling pointer in the
// list. The service is looked up with Find and tested, since it may no longer exist by then.
Animator::~Animator() {
    if (_registered)
        if (auto* s = System::Find()) s->Remove(this);
}

// The flag keeps the animator in the list at most once; a second entry would advance it twice per
// frame.
void Animator::OnEnable() {
    if (_registered) return;
    System::Current()->Add(this);
    _registered = true;
}
void Animator::OnDisable() {
    if (!_registered) return;
    if (auto* s = System::Find()) s->Remove(this);
    _registered = false;
}

// Graphs are compared by address. An override over the same graph therefore leaves times,
// parameters and running transitions alone, and only ClipOf starts to give other clips. When the
// call comes from a callback, Evaluate makes the same comparison at its next start and rebuilds
// there.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    _controller = std::move(controller);
    const AnimatorController* g = _controller ? _controller->graph() : nullptr;
    // During an evaluation the swap of graphs waits for the next one, so the layers stay put.
    if (g != _graph && !_evaluating) {
        _graph = g;
        BuildFromGraph();
    }
}

// Drops all playback state and recreates it from the graph. Layers come back with entered false,
// so OnStateEnter of the default state runs in the next evaluation, not here; no OnStateExit is
// sent for the states dropped. Weights return to their defaults and behaviours are new instances,
// so pointers from GetBehaviours do not survive this call.
void Animator::BuildFromGraph() {
    _values.clear();
    _layers.clear();
    _behaviours.clear();
    for (auto& p : _graph->parameters) _values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    _layers.resize(_graph->layers.size());
    _behaviours.resize(_graph->layers.size());
    for (size_t l = 0; l < _graph->layers.size(); ++l) {
        _layers[l].weight = _graph->layers[l].defaultWeight;
        auto& states = _graph->layers[l].states;
        _behaviours[l].resize(states.size());
        // The inner vector gets a slot for every state, even one without behaviours, because
        // Enter, Exit and UpdateBehaviours index it by state number. A type the registry cannot
        // create is left out.
        for (size_t s = 0; s < states.size(); ++s)
            for (auto& type : states[s].behaviours)
                if (auto b = StateMachineBehaviourRegistry::Create(type))
                    _behaviours[l][s].push_back(std::move(b));
    }
}

// EvaluateLayer holds references into the layers and the callback loops iterate the behaviours, so
// a rebuild requested by a callback has to wait until the next Evaluate.
void Animator::Rebind() {
    if (_evaluating)
        _rebindPending = true;
    else
        BuildFromGraph();
}

// Parameters.

const AnimatorControllerParameter* Animator::Param(int id, int& index) const {
    index = _graph ? _graph->FindParameterByHash(id) : -1;
    return index >= 0 ? &_graph->parameters[index] : nullptr;
}

void Animator::SetFloat(int id, float v) {
    int i;
    if (auto* p = Param(id, i); p && p->type == AnimatorControllerParameterType::Float) _values[i].f = v;
}
float Animator::GetFloat(int id) const {
    int i;
    auto* p = Param(id, i);
    return p && p->type == AnimatorControllerParameterType::Float ? _values[i].f : 0.0f;
}
void Animator::SetInteger(int id, int v) {
    int i;
    if (auto* p = Param(id, i); p && p->type == AnimatorControllerParameterType::Int) _values[i].i = v;
}
int Animator::GetInteger(int id) const {
    int i;
    auto* p = Param(id, i);
    return p && p->type == AnimatorControllerParameterType::Int ? _values[i].i : 0;
}
void Animator::SetBool(int id, bool v) {
    int i;
    if (auto* p = Param(id, i); p && p->type == AnimatorControllerParameterType::Bool) _values[i].b = v;
}
// Triggers can be read as bools too: true from SetTrigger until a transition consumes it or
// ResetTrigger clears it. SetBool, however, does not write to a trigger.
bool Animator::GetBool(int id) const {
    int i;
    auto* p = Param(id, i);
    return p && (p->type == AnimatorControllerParameterType::Bool ||
                 p->type == AnimatorControllerParameterType::Trigger)
               ? _values[i].b
               : false;
}
// The trigger stays set across frames until a transition that tests it is taken, so it may be set
// long before the state that reacts to it is reached.
void Animator::SetTrigger(int id) {
    int i;
    if (auto* p = Param(id, i); p && p->type == AnimatorControllerParameterType::Trigger) _values[i].b = true;
}
void Animator::ResetTrigger(int id) {
    int i;
    if (auto* p = Param(id, i); p && p->type == AnimatorControllerParameterType::Trigger)
        _values[i].b = false;
}
int Animator::parameterCount() const {
    return _graph ? static_cast<int>(_graph->parameters.size()) : 0;
}
const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
    return _graph ? _graph->parameters : kNoParameters;
}

// Layers and states.

int Animator::layerCount() const {
    return static_cast<int>(_layers.size());
}
std::string Animator::GetLayerName(int layer) const {
    return _graph && layer >= 0 && layer < layerCount() ? _graph->layers[layer].name : std::string();
}
int Animator::GetLayerIndex(const std::string& name) const {
    return _graph ? _graph->FindLayer(name) : -1;
}
float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? _layers[layer].weight : 0.0f;
}
// The weight is stored as given, without clamping. Time, events and transitions of the layer do
// not depend on it, so a layer of weight 0 still runs its callbacks.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) _layers[layer].weight = weight;
}
bool Animator::HasState(int layer, int hash) const {
    return _graph && layer >= 0 && layer < layerCount() && _graph->layers[layer].FindStateByHash(hash) >= 0;
}

// The graph holds the original clips; the controller may replace them. Asking on each use is what
// lets an override take effect while a state is playing.
std::shared_ptr<AnimationClip> Animator::ClipOf(int layer, int state) const {
    const auto& original = _graph->layers[layer].states[state].motion;
    return _controller ? _controller->Resolve(original) : original;
}
// Length of the clip in clip seconds, before any speed. A state without a clip counts as 1 second
// long, and very short clips are raised to kEps because callers divide by the result.
double Animator::StateLength(int layer, int state) const {
    auto clip = ClipOf(layer, state);
    double len = clip ? clip->length() : 1.0;
    return len > kEps ? len : kEps;
}
// The state's own speed times its speed parameter, if it has one. The result may be zero or
// negative, so callers that divide by it take the absolute value and a floor first.
double Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& s = _graph->layers[layer].states[state];
    double speed = s.speed;
    if (s.speedParameterIndex >= 0) speed *= _values[s.speedParameterIndex].f;
    return speed;
}
bool Animator::Loops(int layer, int state) const {
    auto clip = ClipOf(layer, state);
    return clip && clip->isLooping();
}

// The time passed in already has speed applied, so it is divided by the plain clip length. A 2
// second clip at speed 2 and time 3 gives normalizedTime 1.5 and length 1. The speed parameter is
// reported as speedMultiplier but is not part of length, and a speed near zero counts as 1 there.
AnimatorStateInfo Animator::InfoOf(int layer, int state, double time) const {
    AnimatorStateInfo info;
    if (!_graph || state < 0) return info;
    const AnimatorState& s = _graph->layers[layer].states[state];
    info.fullPathHash = s.fullPathHash;
    info.nameHash = s.fullPathHash;
    info.shortNameHash = s.nameHash;
    info.tagHash = s.tagHash;
    const double len = StateLength(layer, state);
    info.normalizedTime = static_cast<float>(time / len);
    const double speed = std::abs(s.speed) > kEps ? std::abs(s.speed) : 1.0;
    info.length = static_cast<float>(len / speed);
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameterIndex >= 0 ? _values[s.speedParameterIndex].f : 1.0f;
    info.loop = Loops(layer, state);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = _layers[layer];
    // Before the first evaluation the default state is what plays.
    if (!l.entered) return InfoOf(layer, _graph->layers[layer].defaultState, 0);
    return InfoOf(layer, l.current, l.time);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || _layers[layer].next < 0) return {};
    return InfoOf(layer, _layers[layer].next, _layers[layer].nextTime);
}
AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const Layer& l = _layers[layer];
    AnimatorTransitionInfo t;
    t.duration = static_cast<float>(l.transDuration);
    // A transition without measurable duration reports itself as complete rather than dividing by
    // zero.
    t.normalizedTime = l.transDuration > kEps ? static_cast<float>(l.transElapsed / l.transDuration) : 1.0f;
    return t;
}
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[layer].next >= 0;
}
// Only the current state's clip is listed, never the next one's. During a transition its weight
// falls as the blend proceeds: 0.25 seconds into a 1 second transition it is 0.75.
std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || layer >= layerCount()) return out;
    const Layer& l = _layers[layer];
    int state = l.entered ? l.current : _graph->layers[layer].defaultState;
    float w = 1;
    if (l.next >= 0) w = 1.0f - GetAnimatorTransitionInfo(layer).normalizedTime;
    if (auto clip = ClipOf(layer, state)) out.push_back({clip, w});
    return out;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}
// Records the request in the first matching layer; EvaluateLayer carries it out. A later Play or
// CrossFade on the same layer before that replaces it. The fade of -1 marks a jump. Without a
// graph there are no layers, so the call ends in the warning.
void Animator::Play(int hash, int layer, float normalizedTime) {
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        int s = _graph->layers[l].FindStateByHash(hash);
        if (s < 0) continue;
        _layers[l].pending = {true, s, normalizedTime, -1.0f, true};
        return;
    }
    Log::Warning("Animator.Play: state could not be found on '" + name() + "'");
}
void Animator::CrossFade(const std::string& stateName, float duration, int layer, float offset) {
    int hash = StringToHash(stateName);
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        int s = _graph->layers[l].FindStateByHash(hash);
        if (s < 0) continue;
        // Negative durations become 0, since a negative fade would be read as a jump. The fraction
        // is turned into seconds only when the request is carried out, against the state that is
        // current then.
        _layers[l].pending = {true, s, offset, std::max(0.0f, duration), false};
        return;
    }
    Log::Warning("Animator.CrossFade: state '" + stateName + "' could not be found on '" + name() + "'");
}
void Animator::CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer, float offset) {
    int hash = StringToHash(stateName);
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        int s = _graph->layers[l].FindStateByHash(hash);
        if (s < 0) continue;
        // Only the duration is in seconds here; the offset is still a fraction of the
        // destination's length.
        _layers[l].pending = {true, s, offset, std::max(0.0f, seconds), true};
        return;
    }
    Log::Warning("Animator.CrossFadeInFixedTime: state '" + stateName + "' could not be found on '" + name() +
                 "'");
}

// Evaluation.

bool Animator::Check(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameterIndex < 0) return false;
        const Value& v = _values[c.parameterIndex];
        const auto type = _graph->parameters[c.parameterIndex].type;
        // Integers are compared as floats so that one threshold field serves both types. Equals
        // and NotEqual compare exactly, without tolerance.
        const float num = type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!v.b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v.b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(num > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(num < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (num != c.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (num == c.threshold) return false;
                break;
        }
    }
    return true;
}

// Clears only the triggers that the chosen transition tests, so triggers waiting for other
// transitions stay set.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.parameterIndex >= 0 &&
            _graph->parameters[c.parameterIndex].type == AnimatorControllerParameterType::Trigger)
            _values[c.parameterIndex].b = false;
}

// StartTransition enters a state while it is still the layer's next one, whereas a jump or the
// first evaluation enters it as the current one; the time is taken from whichever applies. The
// test on next comes first so that a transition to the same state reports the new play's time.
void Animator::Enter(int layer, int state) {
    const Layer& l = _layers[layer];
    AnimatorStateInfo info = InfoOf(layer, state, l.next == state ? l.nextTime : l.time);
    AnimatorControllerPlayable handle{this};
    for (auto& b : _behaviours[layer][state]) {
        b->OnStateEnter(*this, info, layer);
        b->OnStateEnter(*this, info, layer, handle);
    }
}
// The time is passed in because callers have already moved the layer to its new state, so the
// layer's own time no longer belongs to the state being left.
void Animator::Exit(int layer, int state, double time) {
    AnimatorStateInfo info = InfoOf(layer, state, time);
    AnimatorControllerPlayable handle{this};
    for (auto& b : _behaviours[layer][state]) {
        b->OnStateExit(*this, info, layer);
        b->OnStateExit(*this, info, layer, handle);
    }
}
void Animator::UpdateBehaviours(int layer, int state, double time) {
    const auto& behaviours = _behaviours[layer][state];
    if (behaviours.empty()) return;  // most states have none: no state info to build
    AnimatorStateInfo info = InfoOf(layer, state, time);
    AnimatorControllerPlayable handle{this};
    for (auto& b : behaviours) {
        b->OnStateUpdate(*this, info, layer);
        b->OnStateUpdate(*this, info, layer, handle);
    }
}

// Offers the event to every component of the object that is a receiver, without stopping at the
// first that handles it. Receivers already queued for destruction are skipped.
void Animator::Deliver(const AnimationEvent& e, const AnimationClip& clip) {
    AnimationEvent ev = e;
    ev.clip = &clip;
    bool handled = false;
    for (auto& c : gameObject().components()) {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get());
        if (!receiver || c->engineState().destroyQueued) continue;
        Engine::Get().Guard(c.get(), "animation event",
                            [&] { handled |= receiver->HandleAnimationEvent(ev); });
    }
    // An unhandled event is reported once per function name for the life of this animator; a
    // rebuild does not clear the list. Without this a looping clip would log on every loop.
    if (!handled &&
        std::find(_warnedEvents.begin(), _warnedEvents.end(), e.functionName) == _warnedEvents.end()) {
        _warnedEvents.push_back(e.functionName);
        Log::Warning("AnimationEvent '" + e.functionName + "' on animation '" + clip.name() + "' of '" +
                     name() + "' has no receiver");
    }
}

// Events whose clip time lies in (from, to] of the state's time (a microsecond early counts,
// so summed frame steps meet authored times).
void Animator::FireEvents(int layer, int state, double from, double to) {
    // Paused or backward playback delivers nothing.
    if (to <= from) return;
    // This shared pointer keeps the clip and its event list alive during the loop, even if a
    // handler swaps the controller.
    auto clip = ClipOf(layer, state);
    if (!clip || clip->events().empty()) return;
    const double len = StateLength(layer, state);
    const bool loop = clip->isLooping();
    // Both ends move by the same amount, so consecutive windows still meet without gap or overlap.
    // An event at 0.5 fires when a step ends at 0.4999995, and the following window, which starts
    // beyond 0.5, does not repeat it.
    const double lo = from + kEps, hi = to + kEps;
    for (const AnimationEvent& e : clip->events()) {
        if (loop) {
            // First loop in which the event lies after the window's start. With length 1, an event
            // at 0.25 and a window from 0.9 to 2.3, k starts at floor(0.65) + 1 = 1, and the event
            // fires at 1.25 and 2.25. Loops before time 0 do not count.
            double k = std::max(0.0, std::floor((lo - e.time) / len) + 1);
            // A huge step delivers the event for its last loops only.
            k = std::max(k, std::floor((hi - e.time) / len) + 1 - kMaxEventLoopsPerStep);
            for (; k * len + e.time <= hi; k += 1) {
                // Rounding in the division can make k one too small; this keeps such an event from
                // firing twice.
                if (k * len + e.time <= lo) continue;
                Deliver(e, *clip);
            }
        } else if (lo < e.time && e.time <= hi) {
            Deliver(e, *clip);
        }
    }
}

// The next state is set up before Enter, so OnStateEnter sees the animator in transition with the
// right start time. A transition of no length finishes immediately, and even then the new state's
// enter comes before the old state's exit.
void Animator::StartTransition(int layer, int destination, double duration, double offsetNormalized) {
    Layer& l = _layers[layer];
    l.next = destination;
    l.nextTime = offsetNormalized * StateLength(layer, destination);
    // Two tolerances back, because FireEvents adds one: an event exactly at the start offset must
    // fall inside the first window. For offset 0 the window opens at -0.000001, so an event at
    // time 0 fires.
    l.nextFrom = l.nextTime - 2 * kEps;
    l.transElapsed = 0;
    l.transDuration = duration;
    Enter(layer, destination);
    if (l.transDuration <= kEps) FinishTransition(layer);
}

// The next state becomes the current one with its time and event window intact, so no event is
// lost or repeated at the handover. The fields are moved before Exit is called, so OnStateExit
// already sees the new current state. Does nothing when no transition is running.
void Animator::FinishTransition(int layer) {
    Layer& l = _layers[layer];
    if (l.next < 0) return;
    int old = l.current;
    double oldTime = l.time;
    l.current = l.next;
    l.time = l.nextTime;
    l.curFrom = l.nextFrom;
    l.next = -1;
    l.transElapsed = l.transDuration = 0;
    Exit(layer, old, oldTime);
}

void Animator::EvaluateLayer(int li, double dt) {
    const AnimatorControllerLayer& gl = _graph->layers[li];
    // This reference stays valid through the callbacks below, because rebuilding the layers is put
    // off while an evaluation runs.
    Layer& l = _layers[li];
    if (!l.entered) {
        l.entered = true;
        l.current = gl.defaultState;
        l.time = 0;
        l.curFrom = -2 * kEps;
        Enter(li, l.current);
    }
    // Play / CrossFade asked for since the last evaluation.
    if (l.pending.set) {
        Pending p = l.pending;
        // Cleared before the callbacks run, so a Play or CrossFade called from one of them is kept
        // for the next evaluation instead of being wiped.
        l.pending = {};
        // A running transition is completed first, so the request starts from the state that was
        // being entered and the older one still gets its OnStateExit.
        if (l.next >= 0) FinishTransition(li);
        if (p.fade < 0) {
            int old = l.current;
            double oldTime = l.time;
            l.current = p.state;
            l.time = p.normalizedTime * StateLength(li, p.state);
            l.curFrom = l.time - 2 * kEps;
            // A jump exits the old state before entering the new one, the reverse of a transition.
            // Playing the state that is already current also sends both.
            Exit(li, old, oldTime);
            Enter(li, l.current);
        } else {
            // Fraction of the current state's real playing time: 0.25 of a 2 second clip at speed
            // 2 is 0.25 seconds. The floor on the speed keeps the division finite for a stopped
            // state.
            double d = p.fixed ? p.fade
                               : p.fade * StateLength(li, l.current) /
                                     std::max(kEps, std::abs(StateSpeed(li, l.current)));
            StartTransition(li, p.state, d, p.normalizedTime);
        }
    }
    // Advance the playing states; their events fire as their times pass.
    double exitFrom = l.curFrom;
    double nextExitFrom = l.nextFrom;
    l.time += dt * StateSpeed(li, l.current);
    if (l.next >= 0) {
        l.nextTime += dt * StateSpeed(li, l.next);
        // The blend runs on the animator's time, not at the speed of either state.
        l.transElapsed += dt;
    }
    // Events come before the transition checks, so a parameter set by an event handler already
    // counts in this step.
    FireEvents(li, l.current, l.curFrom, l.time);
    l.curFrom = l.time;
    if (l.next >= 0) {
        FireEvents(li, l.next, l.nextFrom, l.nextTime);
        l.nextFrom = l.nextTime;
        if (l.transElapsed + kEps >= l.transDuration) {
            FinishTransition(li);
            // The state that just became current was advancing as the next one, so its exit times
            // are tested over that window.
            exitFrom = nextExitFrom;
        }
    }
    // Start at most one transition (they do not interrupt one another).
    if (l.next < 0) {
        const double len = StateLength(li, l.current);
        const double prevN = exitFrom / len, curN = l.time / len;
        const bool loop = Loops(li, l.current);
        auto exitReached = [&](const AnimatorStateTransition& t) {
            if (!t.hasExitTime) return true;
            const double e = t.exitTime;
            // For a looping state an exit time below 1 is met once in every loop. With exit time
            // 0.75, a step from 1.7 to 1.8 compares floor(0.95) = 0 with floor(1.05) = 1 and
            // passes; the step from 1.8 to 1.9 does not.
            if (loop && e < 1) return std::floor(prevN - e + kEps) < std::floor(curN - e + kEps);
            // Otherwise a looping state passes only in the step that crosses the exit time, while
            // a non-looping one stays eligible from then on, so a condition that becomes true
            // later can still let it leave.
            return curN + kEps >= e && (!loop || prevN + kEps < e);
        };
        auto eligible = [&](const AnimatorStateTransition& t) {
            // A transition with neither an exit time nor conditions is never taken by itself.
            return (t.hasExitTime || !t.conditions.empty()) && exitReached(t) && Check(t);
        };
        const AnimatorStateTransition* chosen = nullptr;
        for (const auto& t : gl.anyStateTransitions) {
            if (!t.canTransitionToSelf && t.destinationState == l.current) continue;
            if (eligible(t)) {
                chosen = &t;
                break;
            }
        }
        if (!chosen)
            for (const auto& t : gl.states[l.current].transitions)
                if (eligible(t)) {
                    chosen = &t;
                    break;
                }
        if (chosen) {
            // Triggers are cleared before OnStateEnter runs, so one that is set again in there
            // survives.
            ConsumeTriggers(*chosen);
            // A relative duration of 0.5 on a 3 second state at speed 1.5 gives 1 second.
            double d = chosen->hasFixedDuration
                           ? chosen->duration
                           : chosen->duration * len / std::max(kEps, std::abs(StateSpeed(li, l.current)));
            StartTransition(li, chosen->destinationState, d, chosen->offset);
        }
    }
    // Behaviour updates: the current state, then the one being entered.
    const int cur = l.current, next = l.next;
    // A state entered in this step is updated in the same step, and one that a finished transition
    // has left is not.
    UpdateBehaviours(li, cur, l.time);
    if (next >= 0 && l.next == next) UpdateBehaviours(li, next, l.nextTime);
}

void Animator::Evaluate(float deltaTime) {
    // A callback that calls Evaluate on its own animator would otherwise advance layers that are
    // halfway through a step.
    if (_evaluating) return;
    const AnimatorController* g = _controller ? _controller->graph() : nullptr;
    // Catches up with a controller swap or a Rebind that was requested during an earlier
    // evaluation.
    if (g != _graph || _rebindPending) {
        _graph = g;
        _rebindPending = false;
        BuildFromGraph();
    }
    if (!_graph) return;
    const double dt = static_cast<double>(deltaTime) * _speed;
    _evaluating = true;
    // Tested after every layer and in Done, because a callback may have destroyed this animator;
    // touching members after that would be invalid.
    Ref<Animator> self(this);
    struct Done {
        Ref<Animator>& self;
        ~Done() {
            if (self) self->_evaluating = false;  // also when a behaviour threw
        }
    } done{self};
    for (int l = 0; l < layerCount(); ++l) {
        EvaluateLayer(l, dt);
        if (!self) return;  // destroyed by a callback
    }
}

}  // namespace engine
