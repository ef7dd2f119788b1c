#pragma once
// Subscriptions end by disposing them. A `Disposable` is a shared handle: copies dispose the same
// subscription, and disposing twice does nothing.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Component;
}

namespace rx {

class Disposable {
  public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose)
        : _state(std::make_shared<State>(State{std::move(onDispose), false})) {}

    void Dispose() const {
        if (!_state || _state->disposed) return;
        _state->disposed = true;
        auto fn = std::move(_state->onDispose);
        _state->onDispose = nullptr;
        if (fn) fn();
    }
    bool IsDisposed() const { return !_state || _state->disposed; }

    // Disposed when `owner`'s object is destroyed, or at the start of the next frame when only
    // the component is.
    const Disposable& AddTo(engine::Component& owner) const;
    const Disposable& AddTo(class CompositeDisposable& group) const;

  private:
    struct State {
        std::function<void()> onDispose;
        bool disposed = false;
    };
    std::shared_ptr<State> _state;
};

// A group of subscriptions disposed together; disposing the group also disposes anything added
// later. The group disposes its members when it is destroyed.
class CompositeDisposable {
  public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    void Add(Disposable d) {
        if (_disposed) {
            d.Dispose();
            return;
        }
        _items.push_back(std::move(d));
    }
    // Disposes the members and keeps accepting new ones.
    void Clear() {
        auto items = std::move(_items);
        _items.clear();
        for (auto& d : items) d.Dispose();
    }
    void Dispose() {
        _disposed = true;
        Clear();
    }
    bool IsDisposed() const { return _disposed; }
    size_t size() const { return _items.size(); }

  private:
    std::vector<Disposable> _items;
    bool _disposed = false;
};

inline const Disposable& Disposable::AddTo(CompositeDisposable& group) const {
    group.Add(*this);
    return *this;
}

}  // namespace rx
