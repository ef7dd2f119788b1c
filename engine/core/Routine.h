/*
 * Connects coroutines to whatever resumes them through data left in the promise: an awaitable
 * writes a WaitKind with its deadline, frame or predicate there, then suspends. Nothing here
 * decides that a wait is over; that is left to the holder of the handle, who finds the routine to
 * look at with Leaf. Awaiting another Routine links the two promises and passes control straight
 * into the child, and Final passes it back when the child ends. A Routine owns its coroutine frame
 * until release() gives it away.
 */
#pragma once
// Routines: C++20 coroutines resumed by the engine once per frame after Update, or after a wait.
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);   // game time
//       co_await WaitForSecondsRealtime(1);
//       co_await NextFrame();
//       co_await WaitUntil([&] { return done; });
//       co_await EndOfFrame();
//       co_await OtherRoutine();         // runs it to completion first
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

class Routine {
  public:
    enum class WaitKind { None, Frame, GameTime, RealTime, Until, EndOfFrame, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        // The frame in which the current wait began, so a resumer can tell a wait started this
        // frame from an older one.
        int64_t frame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child{};
        std::coroutine_handle<promise_type> parent{};
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body does not start until the first resume or co_await, so a Routine that is created
        // and dropped runs none of its code.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto p = h.promise().parent;
                if (p) {
                    // Leaf checks wait before it looks at child. Clearing it here keeps Leaf off
                    // the child handle, which dangles once the awaited temporary Routine is
                    // destroyed.
                    p.promise().wait = WaitKind::None;
                    return p;
                }
                // A root routine has no parent, so control returns to the caller of resume().
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        // Suspending at the end keeps the frame alive, so done() and error can still be read; the
        // owner must destroy it.
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        // The exception does not leave resume(). It waits here until the parent's await_resume
        // rethrows it; for a root routine it stays in the promise.
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            // The frame held so far is destroyed before the new one is taken, and the
            // self-assignment check keeps a routine from destroying its own.
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    // After this the destructor does nothing, and the caller must destroy the frame.
    Handle release() { return std::exchange(_h, {}); }
    bool valid() const { return static_cast<bool>(_h); }

    // Awaiting a routine runs it inside the awaiting one until it finishes.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    // Returning the child's handle starts it at once, within the same resume and without growing
    // the stack. The links must be set first, since the child may finish before its first wait.
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        _h.promise().parent = parent;
        parent.promise().child = _h;
        parent.promise().wait = WaitKind::Child;
        return _h;
    }
    void await_resume() {
        if (!_h) return;
        auto err = _h.promise().error;
        if (_h) _h.promise().parent = {};
        if (err) std::rethrow_exception(err);
    }

    // The innermost routine currently running inside `root`.
    static Handle Leaf(Handle root) {
        Handle h = root;
        // If A awaits B and B awaits C, which is in WaitForSeconds, this returns C for root A.
        // Resuming A directly would cut short its wait for B.
        while (h && h.promise().wait == WaitKind::Child && h.promise().child && !h.promise().child.done())
            h = h.promise().child;
        return h;
    }

  private:
    Handle _h{};
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::Frame;
        h.promise().frame = Time::frameCount();
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::GameTime;
        // The deadline counts from the co_await, not from construction: 0.5 seconds awaited at
        // time 10 gives 10.5. Zero seconds still suspends.
        h.promise().until = Time::time() + seconds;
        h.promise().frame = Time::frameCount();
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::RealTime;
        h.promise().until = Time::realtimeSinceStartup() + seconds;
        h.promise().frame = Time::frameCount();
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    // A condition that already holds lets the routine go on without suspending.
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::WaitKind::Until;
        // The predicate is moved out, so a WaitUntil object serves for one wait only.
        h.promise().predicate = std::move(predicate);
        h.promise().frame = Time::frameCount();
    }
    void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::WaitKind::EndOfFrame;
        h.promise().frame = Time::frameCount();
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
