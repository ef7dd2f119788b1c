#pragma once
// Tweens: values animated over time, advanced once per frame in the engine's tween phase.
//
// A `Tween` is a small handle (slot + generation) into a pool of tween objects: it stays safe to
// copy and call after the tween finished or was killed — a dead tween's handle is simply inert.
// Tweens start on the frame after they are made (the tween phase of the frame they were made in,
// when made before it), capture their start value when they start (after their delay), and are
// killed when complete unless SetAutoKill(false). Tweens ease out (quadratic) unless told
// otherwise; sequences run their clock linearly unless given an ease.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "tween/Ease.h"

namespace engine {
class Engine;
}

namespace tween {

enum class LoopType {
    Restart,  // every loop runs start to end
    Yoyo,     // every other loop runs back from end to start
};

namespace detail {
struct Core;

// What a tween animates: captures its start when the tween starts and applies eased progress.
struct Anim {
    virtual ~Anim() = default;
    virtual void Startup(bool relative, bool from) = 0;
    virtual void Apply(float eased) = 0;
};

template <class V>
V Interpolate(const V& a, const V& b, float t) {
    if constexpr (std::is_same_v<V, engine::Quaternion>) {
        return glm::slerp(a, b, t);
    } else if constexpr (std::is_same_v<V, engine::Color>) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    } else if constexpr (std::is_integral_v<V>) {
        return static_cast<V>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
    } else {
        return a + (b - a) * t;
    }
}

template <class V>
V Offset(const V& base, const V& by) {
    if constexpr (std::is_same_v<V, engine::Quaternion>) {
        return base * by;
    } else if constexpr (std::is_same_v<V, engine::Color>) {
        return {base.r + by.r, base.g + by.g, base.b + by.b, base.a + by.a};
    } else {
        return base + by;
    }
}

template <class V>
struct ValueAnim final : Anim {
    std::function<V()> get;
    std::function<void(V)> set;
    V endArg{}, start{}, end{};
    void Startup(bool relative, bool from) override {
        V current = get();
        V target = relative ? Offset(current, endArg) : endArg;
        if (from) {
            start = target;
            end = current;
        } else {
            start = current;
            end = target;
        }
    }
    void Apply(float eased) override { set(Interpolate(start, end, eased)); }
};

// Registers a new tween with the current engine and gives it its animation.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
};
Handle Create(std::unique_ptr<Anim> anim, float duration, bool sequence);
}  // namespace detail

// Identity of a target for SetTarget/KillAll: engine objects by their Object address, anything
// else by its own address.
template <class T>
const void* TargetId(const T* p) {
    if constexpr (std::is_base_of_v<engine::Object, T>)
        return static_cast<const void*>(static_cast<const engine::Object*>(p));
    else
        return static_cast<const void*>(p);
}

class Tween {
  public:
    Tween() = default;

    // Any value through a getter and a setter: float, double, int, Vector2/3/4, Color, Quaternion.
    // The value type is the getter's (so an end written as `1` still tweens a float smoothly).
    template <class G, class S, class E>
    static Tween To(G getter, S setter, E end, float duration) {
        using V = std::decay_t<std::invoke_result_t<G&>>;
        auto anim = std::make_unique<detail::ValueAnim<V>>();
        anim->get = std::move(getter);
        anim->set = std::move(setter);
        anim->endArg = static_cast<V>(end);
        return Tween(detail::Create(std::move(anim), duration, false));
    }
    // A tween built from a custom animation (punches and shortcuts use this).
    static Tween Make(std::unique_ptr<detail::Anim> anim, float duration) {
        return Tween(detail::Create(std::move(anim), duration, false));
    }

    bool IsActive() const;   // alive: not killed, not auto-killed after completing
    bool IsPlaying() const;  // active and not paused
    bool IsComplete() const;
    bool IsSequence() const;
    bool IsNested() const;                           // inside a sequence (controlled by it)
    float Duration(bool includeLoops = true) const;  // -1 for infinite loops with includeLoops
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    const void* target() const;

    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops forever
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool ignoreTimeScale);  // true: advance with unscaled time
    Tween& SetAutoKill(bool autoKill);
    Tween& SetRelative(bool relative = true);  // the end value is an offset from the start
    Tween& From();                             // run from the end value back to the current one
    // Ties the tween to a target: KillAll(target) finds it; an engine object also kills the tween
    // (without completing it) once destroyed.
    Tween& SetTarget(const void* id);
    Tween& SetTarget(const engine::Object* object);
    template <class T>
    requires(!std::is_same_v<T, void> &&
             !std::is_same_v<T, const engine::Object>) Tween& SetTarget(T* target) {
        if constexpr (std::is_base_of_v<engine::Object, T>)
            return SetTarget(static_cast<const engine::Object*>(target));
        else
            return SetTarget(static_cast<const void*>(target));
    }

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);  // end of every loop
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // complete = true first jumps to the end (for infinite loops: the end of the running loop)
    // and runs the completion callback.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start (before the delay when includeDelay) and playing.
    void Restart(bool includeDelay = true);
    // Jumps to `seconds` (loops included, delay excluded).
    void Goto(float seconds, bool andPlay = false);

    bool operator==(const Tween& o) const {
        return _h.index == o._h.index && _h.generation == o._h.generation;
    }
    explicit operator bool() const { return IsActive(); }

  protected:
    friend class Sequence;
    explicit Tween(detail::Handle h) : _h(h) {}
    detail::Core* Resolve() const;
    detail::Core* Live() const;  // resolved and active
    detail::Handle _h{0, 0};
};

class Sequence : public Tween {
  public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(Tween t);
    Sequence& Join(Tween t);  // at the start of the previous appended, joined or inserted item
    Sequence& Insert(float at, Tween t);
    Sequence& Prepend(Tween t);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

  private:
    explicit Sequence(detail::Handle h) : Tween(h) {}
};

// Makes sure the current engine advances tweens (done automatically by the first tween).
void Install(engine::Engine& engine);

// Every running (not nested) tween tied to `target`; returns how many were affected.
int KillAll(const void* target, bool complete = false);
template <class T>
requires(!std::is_same_v<std::remove_cv_t<T>, void>) int KillAll(T* target, bool complete = false) {
    return KillAll(TargetId(target), complete);
}
int KillEverything(bool complete = false);
int PauseAll(const void* target);
int PlayAll(const void* target);
bool IsTweening(const void* target);
template <class T>
requires(!std::is_same_v<std::remove_cv_t<T>, void>) bool IsTweening(T* target) {
    return IsTweening(TargetId(target));
}
// Running top-level tweens of the current engine.
int ActiveCount();

}  // namespace tween
