/*
 * Advances pooled tweens once per frame and turns elapsed time into eased values and callbacks. A
 * handle finds its Core by slot and generation. Manager::Tick walks the top-level cores, Advance
 * uses up the delay, and Render works out loop and progress, then applies the value or, for a
 * sequence, passes its clock to the children through the same Render. Killing marks a core
 * inactive and a tick gives its slot back only after its walk, so a Core reference stays valid
 * while callbacks run. A sequence has to be built before it starts.
 */
#include "tween/Tween.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace tween {

namespace detail {

class Manager;

// A float seconds value as the decimal it was written as (0.1f -> 0.1), so times authored as
// decimals meet the virtual clock's decimal steps.
double Seconds(float f) {
    // to_chars writes the shortest text that reads back as the same float, which is why 0.1f gives
    // 0.1 and not 0.10000000149. d begins as the plain widening and keeps that value if parsing
    // fails.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, r.ptr, d);
    return d;
}

// One item on a sequence's timeline, a tween or a callback. Times are seconds within one pass of
// the sequence.
struct Child {
    Core* core = nullptr;  // null for a callback
    std::function<void()> callback;
    double at = 0;
    double span = 0;   // the child's length in the sequence
    double last = -1;  // sequence-relative time it was last put at; -1: never
};

// State of one tween or sequence. inUse means the slot is taken, active that the tween has not
// been killed. A killed core stays in use until it is released, so handles can still read its
// final state in between.
struct Core {
    uint32_t index = 0;
    // Starts at 1 so that a default handle, whose generation is 0, never resolves.
    uint32_t generation = 1;
    bool inUse = false;
    bool active = false;
    bool isSequence = false;
    bool nested = false;
    bool playing = true;
    bool delayDone = false;  // root only: the delay has passed
    bool startupDone = false;
    bool complete = false;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool from = false;
    bool hasLife = false;
    Manager* owner = nullptr;
    Core* parent = nullptr;
    const void* target = nullptr;
    std::shared_ptr<engine::detail::Liveness> life;
    double duration = 0;  // one loop
    double delay = 0;
    double delayElapsed = 0;
    double elapsed = 0;  // loops included, delay excluded
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    // Render compares its new count with this one to find how many step callbacks are due.
    int completedLoops = 0;
    std::unique_ptr<Anim> anim;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    // Sequence state.
    std::vector<Child> children;
    // Start time of the item inserted last; Join puts its tween there.
    double lastInsert = 0;
    bool seqStarted = false;
    int seqLoop = 0;
    bool seqBackward = false;
    // -1 lies before any child, so a callback at time 0 falls inside the first forward pass.
    double seqTime = -1;

    bool TargetDead() const { return hasLife && !life->alive; }
    double Total() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * static_cast<double>(loops);
    }
    // Length inside a parent sequence: delay plus every loop (an infinite count plays once there).
    double SpanInSequence() const { return delay + duration * std::max(1, loops); }
};

namespace {
// Times within a microsecond count as reached: float durations and summed frame steps never
// land exactly on each other.
constexpr double kEps = 1e-6;
// An endless tween's loop count restarts past this, so it fits an int whatever the step.
constexpr double kWrapLoops = 1 << 30;
// Step callbacks one frame may fire; a huge step drops the rest.
constexpr double kMaxStepCompletesPerRender = 1000;

// Slots are added but never removed, and a deque does not move its elements when it grows at the
// end, so Core pointers held by the manager and by sequences survive new tweens.
struct Pool {
    std::deque<Core> slots;  // stable addresses, allocated in blocks
    std::vector<uint32_t> free;

    Core& Acquire() {
        uint32_t i;
        if (!free.empty()) {
            i = free.back();
            free.pop_back();
        } else {
            i = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
            slots.back().index = i;
        }
        Core& c = slots[i];
        c.inUse = true;
        c.active = true;
        return c;
    }
    void Release(Core& c) {
        for (Child& ch : c.children)
            if (ch.core) Release(*ch.core);
        // The new generation stops old handles to this slot from resolving. When it wraps around,
        // 0 is skipped because Resolve treats it as an empty handle.
        uint32_t idx = c.index, gen = c.generation + 1;
        std::vector<Child> keep = std::move(c.children);  // keeps its capacity for reuse
        keep.clear();
        c = Core{};
        c.index = idx;
        c.generation = gen == 0 ? 1 : gen;
        c.children = std::move(keep);
        free.push_back(idx);
    }
    Core* Resolve(Handle h) {
        if (h.generation == 0 || h.index >= slots.size()) return nullptr;
        Core* c = &slots[h.index];
        return (c->inUse && c->generation == h.generation) ? c : nullptr;
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// A throwing callback is logged and the frame's other tweens go on.
void Fire(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Exception in a tween callback: ") + e.what());
    } catch (...) {
        engine::Log::Error("Exception in a tween callback");
    }
}

void Render(Core& c, double elapsed);

// Puts a child at `t` seconds after its start in the sequence (its delay included). Children
// already there are not touched, so long sequences cost only their running items.
void RenderChild(Child& k, double t) {
    if (k.last >= 0 && std::abs(t - k.last) < kEps) return;
    Core& c = *k.core;
    double te = t - c.delay;
    // Still inside the child's delay. A child that has not started is left alone, so it captures
    // no start value yet; one that has started was moved back and rests on its start. With a delay
    // of 0.5 and t at 0.2, te is -0.3.
    if (te < 0) {
        if (!c.startupDone) return;
        te = 0;
    }
    k.last = t;
    Render(c, te);
}

// Moves a sequence's children from `from` to `to` (sequence-local time of one pass).
void Pass(Core& s, double from, double to, bool backward) {
    auto& ch = s.children;
    if (!backward) {
        for (size_t i = 0; i < ch.size() && s.active; ++i) {
            Child& k = ch[i];
            if (!k.core) {
                // Fires for times after `from` up to and including `to`. A callback at 1.0 fires
                // in the pass 0.5 to 1.0 and not again in the pass from 1.0 to 1.5.
                if (from + kEps < k.at && k.at <= to + kEps) Fire(k.callback);
                continue;
            }
            // A child not reached yet must not start, or it would capture its start value before
            // earlier children have finished changing it.
            if (to < k.at && k.last < 0) continue;
            // A child already behind the clock is clamped to its span, so a large step still lands
            // it exactly on its end. Later passes skip it because `last` already equals the span.
            RenderChild(k, std::clamp(to - k.at, 0.0, k.span));
        }
    } else {
        for (size_t i = ch.size(); i-- > 0 && s.active;) {
            Child& k = ch[i];
            if (!k.core) {
                // The mirror of the forward test: `to` is included and `from` is not, so a
                // callback at the turning point of a yoyo does not fire twice.
                if (to - kEps <= k.at && k.at < from - kEps) Fire(k.callback);
                continue;
            }
            // A child that never ran has no captured start to go back to.
            if (k.last < 0) continue;
            RenderChild(k, std::clamp(to - k.at, 0.0, k.span));
        }
    }
}

// Children back to their start values, last first so the earliest start wins.
void Rewind(Core& s) {
    // If one child moves a value from 0 to 1 and a later one from 1 to 2, rewinding the later one
    // first gives 1 and then 0; the other order would leave the value at 1.
    for (size_t i = s.children.size(); i-- > 0 && s.active;) {
        Child& k = s.children[i];
        if (k.core && k.core->startupDone) {
            // Sets `last` and renders directly, since RenderChild would skip a child it believes
            // is already at 0.
            k.last = 0;
            Render(*k.core, 0);
        }
    }
}

// Moves the sequence to time `t` of pass `loop`. Only the pass being left and the one landed in
// are played; callbacks of passes jumped over whole do not fire.
void RenderSequence(Core& s, double t, int loop, bool backward) {
    if (!s.seqStarted) {
        s.seqStarted = true;
        s.seqTime = backward ? s.duration : -1;
    } else if (loop != s.seqLoop) {
        // Finish the old pass in its own direction first, so its remaining children reach their
        // ends and its callbacks fire. With a duration of 2, going from 1.8 to 0.1 of the next
        // loop plays 1.8 to 2, rewinds, then plays up to 0.1.
        Pass(s, s.seqTime, s.seqBackward ? 0 : s.duration, s.seqBackward);
        if (!s.active) return;
        if (!backward && !s.seqBackward) {
            Rewind(s);
            s.seqTime = -1;
        } else {
            // A yoyo turns where it stands, so nothing is rewound. Starting at 0 and not at -1
            // keeps a callback at time 0, already fired on the way back, from firing again.
            s.seqTime = backward ? s.duration : 0;
        }
    }
    s.seqLoop = loop;
    s.seqBackward = backward;
    Pass(s, s.seqTime, t, backward);
    s.seqTime = t;
}

// Puts a tween at `elapsed` (loops included, delay excluded) and runs its callbacks.
void Render(Core& c, double elapsed) {
    if (!c.active) return;
    if (!c.startupDone) {
        // Set before any callback runs, so a callback that renders this tween again does not start
        // it twice.
        c.startupDone = true;
        if (c.anim && !c.TargetDead()) Fire([&c] { c.anim->Startup(c.relative, c.from); });
        Fire(c.onStart);
        if (!c.active) return;
    }
    const double D = c.duration;
    const int before = c.completedLoops;
    const bool endless = c.loops < 0 && D > kEps;
    double passedLoops = 0;  // counted before any restart of the count
    if (endless) {
        passedLoops = std::floor(std::max(0.0, elapsed) / D + kEps);
        // An even number of loops, so a yoyo keeps its direction.
        if (passedLoops > kWrapLoops) elapsed = std::fmod(elapsed, 2 * D);
    }
    bool done;
    int loop;
    double local;
    // With no length to divide by, the tween finishes on its first render, whatever its loop
    // count.
    if (D <= kEps) {
        done = true;
        loop = std::max(0, c.loops - 1);
        local = D;
        elapsed = 0;
    } else if (c.loops >= 0 && elapsed >= c.Total() - kEps) {
        done = true;
        elapsed = c.Total();
        loop = std::max(0, c.loops - 1);
        local = D;
    } else {
        done = false;
        elapsed = std::max(0.0, elapsed);
        // With D at 0.5, elapsed 1.2 gives loop 2, local 0.2 and progress 0.4. Just short of a
        // boundary the tolerance can round the loop up, which makes local slightly negative, hence
        // the clamp to 0.
        loop = static_cast<int>(std::floor(elapsed / D + kEps));
        local = elapsed - loop * D;
        if (local < 0) local = 0;
    }
    c.elapsed = elapsed;
    c.completedLoops = done ? std::max(c.loops, 1) : loop;
    const bool backward = c.loopType == LoopType::Yoyo && (loop % 2 == 1);
    double p = D > kEps ? local / D : 1.0;
    // Mirrored before easing, so the way back retraces the same curve: 0.4 into a backward loop is
    // evaluated as 0.6.
    if (backward) p = 1.0 - p;
    if (c.isSequence) {
        // A sequence eases its own clock (linear unless set).
        double q = c.ease == Ease::Linear ? p : Evaluate(c.ease, static_cast<float>(p), c.overshoot);
        // Eases that overshoot leave 0..1, but the children's clock must stay within the
        // sequence's duration.
        RenderSequence(c, std::clamp(q, 0.0, 1.0) * D, loop, backward);
        if (!c.active) return;
    } else if (c.anim && !c.TargetDead()) {
        const float eased = Evaluate(c.ease, static_cast<float>(p), c.overshoot);
        try {
            c.anim->Apply(eased);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Exception in a tween setter: ") + e.what());
        }
    }
    Fire(c.onUpdate);
    const double stepsDone = endless ? passedLoops - before : static_cast<double>(c.completedLoops) - before;
    // Going back, as in a rewind, makes the difference negative, and then no step callback fires.
    const int fires = static_cast<int>(std::clamp(stepsDone, 0.0, kMaxStepCompletesPerRender));
    for (int i = 0; i < fires && c.active; ++i) Fire(c.onStepComplete);
    if (!c.active) return;
    // The flag makes onComplete fire once on reaching the end. Moving back off the end clears it,
    // so the tween can complete again.
    if (done && !c.complete) {
        c.complete = true;
        Fire(c.onComplete);
    } else if (!done) {
        c.complete = false;
    }
}

// Jumps to the end, skipping what is left of the delay. A tween that has not started is started by
// Render first, so its start value is captured and onStart fires. One already complete is left as
// it is.
void CompleteCore(Core& c) {
    if (!c.active || c.complete) return;
    c.delayDone = true;
    if (c.loops < 0) {
        // Infinite: finish the running loop.
        int loop = c.duration > kEps ? static_cast<int>(std::floor(c.elapsed / c.duration + kEps)) : 0;
        // Makes the count finite so that Total() is the end of the running loop: with a duration
        // of 0.5 and elapsed 1.2, loop is 2, loops becomes 3 and Total() 1.5.
        c.loops = loop + 1;
    }
    Render(c, c.Total());
}

void KillCore(Core& c, bool complete) {
    if (!c.active) return;
    if (complete) CompleteCore(c);
    // Completion callbacks may have killed the tween already; without this second check onKill
    // would fire twice.
    if (!c.active) return;
    // Cleared before onKill, so a callback that kills the same tween again does nothing. Direct
    // children are switched off without their own onKill.
    c.active = false;
    for (Child& k : c.children)
        if (k.core) k.core->active = false;
    Fire(c.onKill);
}
}  // namespace

// Holds the top-level tweens of one engine in the order they were made and advances them.
class Manager {
  public:
    explicit Manager(engine::Engine&) {}
    ~Manager() {
        // The engine is going away: drop its tweens without callbacks.
        for (Core* c : _roots)
            if (!c->nested) ThePool().Release(*c);
    }
    void Add(Core& c) {
        c.owner = this;
        _roots.push_back(&c);
    }
    const std::vector<Core*>& roots() const { return _roots; }

    void Tick() {
        const double dt = engine::Time::S().deltaTime;
        const double udt = engine::Time::S().unscaledDeltaTime;
        const size_t n = _roots.size();  // tweens made during the step start next frame
        // Goes by index because callbacks may make tweens, and a growing vector would invalidate
        // iterators.
        for (size_t i = 0; i < n; ++i) {
            Core& c = *_roots[i];
            if (!c.active || c.nested) continue;
            // Tested before the pause check, so a paused tween also dies with its target.
            if (c.TargetDead()) {
                KillCore(c, false);
                continue;
            }
            if (!c.playing) continue;
            Advance(c, c.ignoreTimeScale ? udt : dt);
        }
        Compact();
    }

    static void Advance(Core& c, double dt) {
        if (!c.delayDone) {
            c.delayElapsed += dt;
            if (c.delayElapsed + kEps < c.delay) return;
            // Time left over from the delay goes into the tween: with a delay of 0.5, 0.48 already
            // waited and a step of 0.05, it starts 0.03 in.
            dt = std::max(0.0, c.delayElapsed - c.delay);
            c.delayDone = true;
        }
        Render(c, c.elapsed + dt);
        if (c.active && c.complete && c.autoKill) KillCore(c, false);
    }

  private:
    void Compact() {
        size_t w = 0;
        for (size_t i = 0; i < _roots.size(); ++i) {
            Core* c = _roots[i];
            if (c->nested) continue;
            if (!c->active) {
                ThePool().Release(*c);
                continue;
            }
            _roots[w++] = c;
        }
        _roots.resize(w);
    }
    std::vector<Core*> _roots;
};

using Service = engine::EngineService<Manager, engine::FramePhase::Tweens>;

// Takes a slot and registers it with the current engine. Without one the returned handle is empty,
// and calls on it do nothing. Negative durations become 0; a sequence starts at 0 and grows as
// items are added.
Handle Create(std::unique_ptr<Anim> anim, float duration, bool sequence) {
    Manager* m = Service::Current();
    if (!m) {
        engine::Log::Error("Tween made without a running engine: ignored");
        return {};
    }
    Core& c = ThePool().Acquire();
    c.anim = std::move(anim);
    c.duration = Seconds(std::max(0.0f, duration));
    c.isSequence = sequence;
    if (sequence) c.ease = Ease::Linear;
    m->Add(c);
    return {c.index, c.generation};
}

}  // namespace detail

using detail::Core;

namespace {
Core* ResolveHandle(detail::Handle h) {
    return detail::ThePool().Resolve(h);
}

// Nested tweens are driven by their sequence; direct control of them is refused.
bool Controllable(Core* c, const char* what) {
    if (!c || !c->active) return false;
    if (c->nested) {
        engine::Log::Warning(std::string("Tween ") + what + " ignored: the tween is inside a sequence");
        return false;
    }
    return true;
}
}  // namespace

Core* Tween::Resolve() const {
    return ResolveHandle(_h);
}
// Setters and controls go through this, while most queries use Resolve. That lets IsComplete still
// answer true for a tween killed on completion, until its slot is released.
Core* Tween::Live() const {
    Core* c = Resolve();
    return c && c->active ? c : nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}
bool Tween::IsPlaying() const {
    Core* c = Live();
    return c && c->playing;
}
bool Tween::IsComplete() const {
    Core* c = Resolve();
    return c && c->complete;
}
bool Tween::IsSequence() const {
    Core* c = Resolve();
    return c && c->isSequence;
}
bool Tween::IsNested() const {
    Core* c = Resolve();
    return c && c->nested;
}
float Tween::Duration(bool includeLoops) const {
    Core* c = Resolve();
    if (!c) return 0;
    if (!includeLoops) return static_cast<float>(c->duration);
    return c->loops < 0 ? -1.0f : static_cast<float>(c->Total());
}
float Tween::Elapsed(bool includeLoops) const {
    Core* c = Resolve();
    if (!c) return 0;
    // A finished tween reports a full last loop instead of 0: three loops of 0.5 at elapsed 1.5
    // give 1.5 - 0.5 * min(3, 2) = 0.5.
    if (includeLoops || c->duration <= 0) return static_cast<float>(c->elapsed);
    return static_cast<float>(c->elapsed -
                              c->duration * std::min(c->completedLoops, std::max(0, c->loops - 1)));
}
int Tween::CompletedLoops() const {
    Core* c = Resolve();
    return c ? c->completedLoops : 0;
}
int Tween::Loops() const {
    Core* c = Resolve();
    return c ? c->loops : 0;
}
float Tween::Delay() const {
    Core* c = Resolve();
    return c ? static_cast<float>(c->delay) : 0;
}
const void* Tween::target() const {
    Core* c = Resolve();
    return c ? c->target : nullptr;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (Core* c = Live()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Core* c = Live()) {
        // A parent sequence took the child's span from its delay and loops when it was inserted,
        // so neither may change afterwards. SetDelay refuses for the same reason.
        if (c->nested || c->startupDone) {
            engine::Log::Warning("Tween SetLoops ignored: the tween has started or is inside a sequence");
            return *this;
        }
        // Any negative count means endless, and 0 becomes 1.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (Core* c = Live()) {
        if (c->nested || c->startupDone) {
            engine::Log::Warning("Tween SetDelay ignored: the tween has started or is inside a sequence");
            return *this;
        }
        c->delay = detail::Seconds(std::max(0.0f, seconds));
    }
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (Core* c = Live()) c->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (Core* c = Live()) c->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Read once when the tween starts, as is the flag set by From, so changing either later has no
    // effect.
    if (Core* c = Live()) c->relative = relative;
    return *this;
}
Tween& Tween::From() {
    if (Core* c = Live()) c->from = true;
    return *this;
}
Tween& Tween::SetTarget(const void* id) {
    if (Core* c = Live()) {
        c->target = id;
        // A bare address cannot tell when its object is destroyed, so any earlier link to an
        // engine object is dropped.
        c->hasLife = false;
        c->life.reset();
    }
    return *this;
}
Tween& Tween::SetTarget(const engine::Object* object) {
    if (Core* c = Live()) {
        c->target = static_cast<const void*>(object);
        c->hasLife = object != nullptr;
        c->life = object ? object->liveness() : nullptr;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (Core* c = Live()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Core* c = Live()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (Core* c = Live()) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Core* c = Live()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (Core* c = Live()) c->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    Core* c = Live();
    if (Controllable(c, "Kill")) detail::KillCore(*c, complete);
}
void Tween::Complete() {
    Core* c = Live();
    if (!Controllable(c, "Complete")) return;
    detail::CompleteCore(*c);
    // A completion callback may have killed or restarted the tween, so its state is read again
    // before the kill.
    if (c->active && c->complete && c->autoKill) detail::KillCore(*c, false);
}
void Tween::Pause() {
    if (Core* c = Live(); Controllable(c, "Pause")) c->playing = false;
}
void Tween::Play() {
    if (Core* c = Live(); Controllable(c, "Play")) c->playing = true;
}
void Tween::TogglePause() {
    if (Core* c = Live(); Controllable(c, "TogglePause")) c->playing = !c->playing;
}
void Tween::Restart(bool includeDelay) {
    Core* c = Live();
    if (!Controllable(c, "Restart")) return;
    // Puts the animated value back at once instead of on the next frame. Startup is not run again,
    // so the first captured start value is kept and onStart does not fire a second time.
    if (c->startupDone) {
        if (c->isSequence)
            detail::Rewind(*c);
        else if (c->anim && !c->TargetDead())
            c->anim->Apply(0.0f);
    }
    // Rewinding runs the children's callbacks, which may kill this sequence.
    if (!c->active) return;
    c->complete = false;
    c->completedLoops = 0;
    c->elapsed = 0;
    // Makes the next render begin a fresh pass from -1, so callbacks at time 0 fire again.
    c->seqStarted = false;
    if (includeDelay) {
        c->delayDone = c->delay <= 0;
        c->delayElapsed = 0;
    }
    c->playing = true;
}
// Works during the delay too, which it ends. Reaching the end completes the tween and, with
// autoKill, kills it. Without andPlay a paused tween stays paused at the new place.
void Tween::Goto(float seconds, bool andPlay) {
    Core* c = Live();
    if (!Controllable(c, "Goto")) return;
    c->delayDone = true;
    detail::Render(*c, detail::Seconds(std::max(0.0f, seconds)));
    if (c->active && c->complete && c->autoKill) {
        detail::KillCore(*c, false);
        return;
    }
    if (andPlay) c->playing = true;
}

// Sequences.

Sequence Sequence::Create() {
    return Sequence(detail::Create(nullptr, 0, true));
}

namespace {
// A tween leaves the top level to become a child; refused once it (or the sequence) has started.
Core* Adopt(Core* s, const Tween& t, Core* child) {
    if (!s || !s->active) return nullptr;
    if (s->startupDone || s->nested) {
        engine::Log::Warning("Sequence change ignored: the sequence has started or is nested");
        return nullptr;
    }
    // The `child == s` test keeps a sequence from becoming its own child, which would make Render
    // and Release recurse without end.
    if (!child || !child->active || child->nested || child == s || child->startupDone) {
        engine::Log::Warning("Sequence change ignored: the tween is dead, nested or has started");
        return nullptr;
    }
    (void)t;
    child->nested = true;
    child->parent = s;
    // From here the parent alone decides when the child runs and when it goes. It must outlive its
    // own completion, because a looping sequence rewinds and replays it.
    child->playing = true;
    child->autoKill = false;
    if (child->loops < 0) child->loops = 1;
    return child;
}

void InsertChild(Core& s, Core* child, std::function<void()> fn, double at) {
    detail::Child k;
    k.core = child;
    k.callback = std::move(fn);
    k.at = std::max(0.0, at);
    k.span = child ? child->SpanInSequence() : 0;
    double end = k.at + k.span;
    // Keep children ordered by start time; equal times keep insertion order.
    auto pos = std::upper_bound(s.children.begin(), s.children.end(), k.at,
                                [](double v, const detail::Child& c) { return v < c.at; });
    s.children.insert(pos, std::move(k));
    // The duration grows only when the item ends later than the rest: a 1 second tween inserted at
    // 0.5 leaves a 2 second sequence at 2.
    s.duration = std::max(s.duration, end);
    s.lastInsert = at;
}

// Moves each child by the same amount, so their order holds. Items at 0 and 1 in a 2 second
// sequence, shifted by 0.5, land at 0.5 and 1.5 and the duration becomes 2.5.
void Shift(Core& s, double by) {
    for (auto& k : s.children) k.at += by;
    s.duration += by;
}

bool Editable(Core* s) {
    if (!s || !s->active) return false;
    if (s->startupDone || s->nested) {
        engine::Log::Warning("Sequence change ignored: the sequence has started or is nested");
        return false;
    }
    return true;
}
}  // namespace

Sequence& Sequence::Append(Tween t) {
    Core* s = Live();
    // Adopt returns null when there is no live sequence, so `s` is dereferenced only after it has
    // been checked.
    if (Core* c = Adopt(s, t, ResolveHandle(t._h))) InsertChild(*s, c, nullptr, s->duration);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    Core* s = Live();
    if (Core* c = Adopt(s, t, ResolveHandle(t._h))) InsertChild(*s, c, nullptr, s->lastInsert);
    return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
    Core* s = Live();
    if (Core* c = Adopt(s, t, ResolveHandle(t._h))) InsertChild(*s, c, nullptr, detail::Seconds(at));
    return *this;
}
Sequence& Sequence::Prepend(Tween t) {
    Core* s = Live();
    if (Core* c = Adopt(s, t, ResolveHandle(t._h))) {
        // Room is made first, so the new tween ends just where the old first item now starts.
        Shift(*s, c->SpanInSequence());
        InsertChild(*s, c, nullptr, 0);
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Core* s = Live();
    if (Editable(s)) InsertChild(*s, nullptr, std::move(fn), s->duration);
    return *this;
}
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    Core* s = Live();
    if (Editable(s)) InsertChild(*s, nullptr, std::move(fn), 0);
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    Core* s = Live();
    if (Editable(s)) InsertChild(*s, nullptr, std::move(fn), detail::Seconds(at));
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    Core* s = Live();
    // An interval is only extra duration, with no child. The next Append starts after it, while
    // Join still uses the start of the item before it.
    if (Editable(s)) s->duration += detail::Seconds(std::max(0.0f, seconds));
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    Core* s = Live();
    if (Editable(s)) Shift(*s, detail::Seconds(std::max(0.0f, seconds)));
    return *this;
}

// Global control.

void Install(engine::Engine& engine) {
    detail::Service::For(engine);
}

namespace {
// Collects the matches before calling `f`, since `f` may run callbacks that add tweens to the list
// being walked. The result counts the matches found, even if a callback kills one before its turn.
template <class F>
int ForEachOf(const void* target, F&& f) {
    detail::Manager* m = detail::Service::Find();
    if (!m) return 0;
    std::vector<Core*> hits;
    for (Core* c : m->roots())
        if (c->active && !c->nested && c->target == target) hits.push_back(c);
    for (Core* c : hits) f(*c);
    return static_cast<int>(hits.size());
}
}  // namespace

int KillAll(const void* target, bool complete) {
    // Tweens without a target hold null as well, so a null here would otherwise match all of them.
    if (!target) return 0;
    return ForEachOf(target, [complete](Core& c) { detail::KillCore(c, complete); });
}
int KillEverything(bool complete) {
    detail::Manager* m = detail::Service::Find();
    if (!m) return 0;
    // Copied first for the same reason as in ForEachOf: kill callbacks may make new tweens, and
    // those are not killed by this call.
    std::vector<Core*> hits;
    for (Core* c : m->roots())
        if (c->active && !c->nested) hits.push_back(c);
    for (Core* c : hits) detail::KillCore(*c, complete);
    return static_cast<int>(hits.size());
}
int PauseAll(const void* target) {
    return ForEachOf(target, [](Core& c) { c.playing = false; });
}
int PlayAll(const void* target) {
    return ForEachOf(target, [](Core& c) { c.playing = true; });
}
bool IsTweening(const void* target) {
    // Paused and delayed tweens count too, since only the active flag is tested.
    return ForEachOf(target, [](Core&) {}) > 0;
}
int ActiveCount() {
    detail::Manager* m = detail::Service::Find();
    if (!m) return 0;
    int n = 0;
    for (Core* c : m->roots()) n += (c->active && !c->nested) ? 1 : 0;
    return n;
}

}  // namespace tween
