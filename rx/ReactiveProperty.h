/*
 * Holds one value and pushes it to subscribers. The read-only interface builds Subscribe, Where
 * and Select on AsObservable, so an implementer supplies only Value and AsObservable. Value,
 * observer list and the streams handed out share one Core, which lets a stream outlive the
 * property it came from.
 */
#pragma once
// An observable value: subscribing delivers the current value at once, then every change.
// Setting an equal value notifies nobody.
#include <memory>

#include "rx/Observable.h"

namespace rx {

template <class T>
class IReadOnlyReactiveProperty {
  public:
    virtual ~IReadOnlyReactiveProperty() = default;
    virtual const T& Value() const = 0;
    // Current value, then every change.
    virtual Observable<T> AsObservable() const = 0;
    Disposable Subscribe(std::function<void(const T&)> onNext) const {
        return AsObservable().Subscribe(std::move(onNext));
    }
    template <class P>
    Observable<T> Where(P p) const {
        return AsObservable().Where(std::move(p));
    }
    template <class F>
    auto Select(F f) const {
        return AsObservable().Select(std::move(f));
    }
};

template <class T>
class ReactiveProperty : public IReadOnlyReactiveProperty<T> {
  public:
    // Without an initial value T is value-initialised, so an int property starts at 0.
    ReactiveProperty() : _core(std::make_shared<Core>()) {}
    explicit ReactiveProperty(T initial) : _core(std::make_shared<Core>()) {
        _core->value = std::move(initial);
    }
    // A copy would share _core, making two properties write the same value and notify the same
    // observers.
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const override { return _core->value; }
    void SetValue(T value) {
        // Needs operator== on T.
        if (_core->value == value) return;
        // Stored before notifying, so a callback that reads Value() sees the new value.
        _core->value = std::move(value);
        _core->observers->Next(_core->value);
    }
    // Notifies even when the value is unchanged.
    void SetValueAndForceNotify(T value) {
        _core->value = std::move(value);
        _core->observers->Next(_core->value);
    }
    ReactiveProperty& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }
    bool HasObservers() const { return _core->observers->HasObservers(); }

    Observable<T> AsObservable() const override {
        auto core = _core;
        return Observable<T>::Create([core](Observer<T> o) {
            // Copied first because o is moved into the list on the next line.
            auto next = o.onNext;
            Disposable d = core->observers->Add(std::move(o));
            // The observer is already registered here, but the subscriber receives its Disposable
            // only after this first call returns.
            if (next) next(core->value);
            return d;
        });
    }

  private:
    struct Core {
        T value{};
        std::shared_ptr<detail::ObserverList<T>> observers = std::make_shared<detail::ObserverList<T>>();
    };
    std::shared_ptr<Core> _core;
};

}  // namespace rx
