/*
 * Turns each way of naming a listener into one Listener record, made of an identity that Same
 * compares and a function pointer that knows how to invoke it. The public overloads build the
 * record through Member, Free or Token and pass it to Add, Remove or Find. Dispatch walks a copy
 * of the list, and the removed flag in the shared records tells it about removals made while it
 * runs. Targets are held as raw pointers, so a listener has to be removed before its object dies.
 */
#pragma once
// Typed signals with zero to two payloads. A listener is a delegate: (instance, member function),
// a free function, or a callable registered under a token. The same delegate is held at most once,
// removal is by the same identity, and listeners run synchronously in the order they were added.
//
//   class ScoreSignal : public ioc::Signal<int> {};
//   signal.AddListener(this, &Hud::OnScore);   // added twice: still one listener
//   signal.AddOnce(&LogScore);                 // removed before it runs
//   signal.Dispatch(10);
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ioc {

class SignalBase {
  public:
    virtual ~SignalBase() = default;
    virtual size_t listenerCount() const = 0;
    virtual void RemoveAllListeners() = 0;
};

template <class... Args>
class Signal : public SignalBase {
    static_assert(sizeof...(Args) <= 2, "signals carry at most two payloads");

  public:
    using Function = void (*)(Args...);

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // (instance, member function).
    template <class T, class C, class... P>
    requires std::is_base_of_v<C, T>
    void AddListener(T* target, void (C::*method)(P...)) { Add(Member(target, method), false); }
    template <class T, class C, class... P>
    requires std::is_base_of_v<C, T>
    void AddListener(T* target, void (C::*method)(P...) const) { Add(Member(target, method), false); }
    void AddListener(Function fn) { Add(Free(fn), false); }
    // A callable identified by `token` (one listener per token).
    template <class F>
    requires std::is_invocable_v<F&, Args...>
    void AddListener(const void* token, F&& fn) { Add(Token(token, std::forward<F>(fn)), false); }

    template <class T, class C, class... P>
    requires std::is_base_of_v<C, T>
    void AddOnce(T* target, void (C::*method)(P...)) { Add(Member(target, method), true); }
    template <class T, class C, class... P>
    requires std::is_base_of_v<C, T>
    void AddOnce(T* target, void (C::*method)(P...) const) { Add(Member(target, method), true); }
    void AddOnce(Function fn) { Add(Free(fn), true); }
    template <class F>
    requires std::is_invocable_v<F&, Args...>
    void AddOnce(const void* token, F&& fn) { Add(Token(token, std::forward<F>(fn)), true); }

    template <class T, class C, class... P>
    requires std::is_base_of_v<C, T>
    void RemoveListener(T* target, void (C::*method)(P...)) { Remove(Member(target, method)); }
    template <class T, class C, class... P>
    requires std::is_base_of_v<C, T>
    void RemoveListener(T* target, void (C::*method)(P...) const) { Remove(Member(target, method)); }
    void RemoveListener(Function fn) { Remove(Free(fn)); }
    // A key without a callable is enough, since token listeners match by address alone.
    void RemoveListener(const void* token) {
        Listener key;
        key.kind = Kind::Token;
        key.target = token;
        Remove(key);
    }

    void RemoveAllListeners() override {
        // A running Dispatch still holds these records in its snapshot, and this flag is what
        // makes it skip them.
        for (auto& l : _listeners) l->removed = true;
        _listeners.clear();
    }
    size_t listenerCount() const override { return _listeners.size(); }

    template <class T, class C, class... P>
    bool HasListener(T* target, void (C::*method)(P...)) const {
        return Find(Member(target, method)) >= 0;
    }
    bool HasListener(Function fn) const { return Find(Free(fn)) >= 0; }

    void Dispatch(Args... args) {
        if (_listeners.empty()) return;
        // A snapshot, so listeners may add or remove listeners; one removed meanwhile is skipped.
        auto snapshot = _listeners;
        // One-shot listeners leave the list before any listener runs, so a nested Dispatch does
        // not run them again. Erase leaves removed false, which is why the loop below still calls
        // them. With A, B (once) and C, the list is already A, C when A runs, yet B is called
        // between them.
        for (auto& l : snapshot)
            if (l->once) Erase(l.get());
        for (auto& l : snapshot) {
            if (l->removed) continue;
            // The arguments are not moved, so a payload taken by value reaches each listener
            // intact.
            l->call(*l, args...);
        }
    }

  private:
    enum class Kind { Member, Free, Token };
    // Room for a member function pointer: 16 bytes where pointers take 8. Member rejects a larger
    // one at compile time.
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    // One registered delegate. The kind decides which fields are filled: target, object and method
    // for Member, fn for Free, target and callable for Token.
    struct Listener {
        Kind kind = Kind::Free;
        const void* target = nullptr;
        void* object = nullptr;
        // Zeroed because Same compares the whole buffer: when a member pointer is shorter than it,
        // the unused tail must be equal in both records.
        unsigned char method[kMethodBytes] = {};
        Function fn = nullptr;
        std::function<void(Args...)> callable;
        void (*call)(const Listener&, Args...) = nullptr;
        bool once = false;
        bool removed = false;

        // The once flag and the callable take no part, so AddOnce and AddListener of one delegate
        // count as duplicates, and a token matches whatever callable it was added with.
        bool Same(const Listener& o) const {
            if (kind != o.kind) return false;
            switch (kind) {
                case Kind::Member:
                    return target == o.target && std::memcmp(method, o.method, kMethodBytes) == 0;
                case Kind::Free:
                    return fn == o.fn;
                case Kind::Token:
                    return target == o.target;
            }
            return false;
        }
    };

    template <class T, class M>
    static Listener Member(T* target, M method) {
        static_assert(sizeof(M) <= kMethodBytes, "unexpected member function pointer size");
        Listener l;
        l.kind = Kind::Member;
        using C = std::remove_const_t<T>;
        l.object = const_cast<C*>(target);
        l.target = l.object;
        std::memcpy(l.method, &method, sizeof(M));
        // The lambda captures nothing, so it converts to a plain function pointer. It alone knows
        // the type M and rebuilds the method from its bytes, which keeps Listener free of the
        // target's type.
        l.call = [](const Listener& self, Args... a) {
            M m;
            std::memcpy(&m, self.method, sizeof(M));
            (static_cast<C*>(self.object)->*m)(a...);
        };
        return l;
    }
    static Listener Free(Function fn) {
        Listener l;
        l.kind = Kind::Free;
        l.fn = fn;
        l.call = [](const Listener& self, Args... a) { self.fn(a...); };
        return l;
    }
    template <class F>
    static Listener Token(const void* token, F&& f) {
        Listener l;
        l.kind = Kind::Token;
        l.target = token;
        l.callable = std::forward<F>(f);
        l.call = [](const Listener& self, Args... a) { self.callable(a...); };
        return l;
    }

    int Find(const Listener& key) const {
        for (size_t i = 0; i < _listeners.size(); ++i)
            if (_listeners[i]->Same(key)) return static_cast<int>(i);
        return -1;
    }
    // A duplicate is dropped and the first record keeps its position and its once flag, so AddOnce
    // after AddListener leaves the listener permanent.
    void Add(Listener l, bool once) {
        if (Find(l) >= 0) return;
        l.once = once;
        _listeners.push_back(std::make_shared<Listener>(std::move(l)));
    }
    void Remove(const Listener& key) {
        int i = Find(key);
        if (i < 0) return;
        _listeners[i]->removed = true;
        _listeners.erase(_listeners.begin() + i);
    }
    // Compares record addresses instead of calling Same, since Dispatch already holds the exact
    // record.
    void Erase(Listener* l) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (it->get() == l) {
                _listeners.erase(it);
                return;
            }
    }

    // Shared ownership lets a snapshot keep a record and its callable alive while it runs, even if
    // the listener removes itself.
    std::vector<std::shared_ptr<Listener>> _listeners;
};

}  // namespace ioc
