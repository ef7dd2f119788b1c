/*
 * A Subject owns a shared ObserverList, and its OnNext walks that list and calls each live
 * observer in subscription order. Operators such as Where and Select build a new Observable around
 * a function that, on Subscribe, wraps the observer's onNext and subscribes the wrapper to the
 * source. Nothing runs until that final Subscribe, and each one builds its own chain with its own
 * operator state. The Disposable handed back comes from the source's list, so disposing it
 * detaches the whole chain.
 */
#pragma once
// Streams of values: subjects push, observables filter (Where), map (Select) and subscribe.
// Everything runs synchronously on the caller's thread.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "rx/Disposable.h"

namespace rx {

template <class T>
struct Observer {
    // Either callback may be empty; the code here tests it before calling.
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;
};

template <class T>
class IObservable {
  public:
    virtual ~IObservable() = default;
    virtual Disposable Subscribe(Observer<T> observer) = 0;
};

namespace detail {
// The observer list of a subject: safe against subscribing or disposing during a dispatch.
template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
  public:
    // After completion a new observer is not stored: it gets onCompleted at once and a Disposable
    // that already counts as disposed.
    Disposable Add(Observer<T> o) {
        if (_completed) {
            if (o.onCompleted) o.onCompleted();
            return Disposable();
        }
        uint64_t id = _next++;
        _entries.push_back({id, std::move(o), true});
        // The handle holds the list weakly, so an outstanding subscription does not keep it alive,
        // and disposing after the list has gone does nothing.
        std::weak_ptr<ObserverList> weak = this->shared_from_this();
        return Disposable([weak, id] {
            if (auto self = weak.lock()) self->Remove(id);
        });
    }
    void Next(const T& value) {
        ++_depth;
        // With 2 entries, a third added by a callback is not reached by this pass, though a nested
        // OnNext takes its own count and does reach it.
        const size_t n = _entries.size();  // observers added during the dispatch wait for the next
        for (size_t i = 0; i < n; ++i)
            if (_entries[i].alive && _entries[i].observer.onNext) {
                // The copy also matters when the callback subscribes: push_back may reallocate the
                // entries and move the stored function while it runs.
                auto fn = _entries[i].observer.onNext;  // the entry may be removed while it runs
                fn(value);
            }
        --_depth;
        Compact();
    }
    void Completed() {
        if (_completed) return;
        // Set before the callbacks run, so an observer that subscribes from onCompleted is
        // completed at once in Add instead of being stored.
        _completed = true;
        auto entries = std::move(_entries);
        _entries.clear();
        for (auto& e : entries)
            if (e.alive && e.observer.onCompleted) e.observer.onCompleted();
    }
    bool HasObservers() const {
        for (auto& e : _entries)
            if (e.alive) return true;
        return false;
    }
    bool completed() const { return _completed; }

  private:
    struct Entry {
        uint64_t id;
        Observer<T> observer;
        bool alive;
    };
    // Only marks the entry, so indices stay valid during a dispatch. If the first of three
    // observers disposes the third, the loop skips the third in that same pass and Compact erases
    // it afterwards.
    void Remove(uint64_t id) {
        for (auto& e : _entries)
            if (e.id == id) e.alive = false;
        Compact();
    }
    void Compact() {
        // Nested dispatches raise the depth above 1, so only the outermost one erases.
        if (_depth > 0) return;
        std::erase_if(_entries, [](const Entry& e) { return !e.alive; });
    }
    std::vector<Entry> _entries;
    uint64_t _next = 1;
    int _depth = 0;
    bool _completed = false;
};

template <class T, class F>
class FnObservable final : public IObservable<T> {
  public:
    explicit FnObservable(F f) : _f(std::move(f)) {}
    Disposable Subscribe(Observer<T> o) override { return _f(std::move(o)); }

  private:
    F _f;
};
}  // namespace detail

// A stream handle. An empty one (default) never emits.
template <class T>
class Observable {
  public:
    using value_type = T;
    Observable() = default;
    explicit Observable(std::shared_ptr<IObservable<T>> source) : _src(std::move(source)) {}

    // An observable whose subscription is the given function (Observer<T>) -> Disposable.
    template <class F>
    static Observable Create(F subscribe) {
        return Observable(std::make_shared<detail::FnObservable<T, F>>(std::move(subscribe)));
    }
    static Observable Empty() { return Observable(); }

    bool IsEmpty() const { return !_src; }

    Disposable Subscribe(Observer<T> o) const {
        // An empty stream drops the observer without calling onCompleted.
        if (!_src) return Disposable();
        return _src->Subscribe(std::move(o));
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    // The predicate is copied into each subscription and called through a const lambda, so it must
    // be callable when const. It runs even if the observer has no onNext.
    template <class P>
    Observable Where(P predicate) const {
        if (!_src) return {};
        auto src = _src;
        return Create([src, predicate](Observer<T> o) {
            auto next = std::move(o.onNext);
            return src->Subscribe(Observer<T>{[next, predicate](const T& v) {
                                                  if (predicate(v) && next) next(v);
                                              },
                                              std::move(o.onCompleted)});
        });
    }

    // U is the decayed result, so a map returning const std::string& gives an
    // Observable<std::string>. Unlike the predicate of Where, map is not called when there is no
    // onNext.
    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<U> Select(F map) const {
        if (!_src) return {};
        auto src = _src;
        return Observable<U>::Create([src, map](Observer<U> o) {
            auto next = std::move(o.onNext);
            return src->Subscribe(Observer<T>{[next, map](const T& v) {
                                                  if (next) next(map(v));
                                              },
                                              std::move(o.onCompleted)});
        });
    }

    // Drops the first `count` values of each subscription.
    Observable Skip(int count) const {
        if (!_src) return {};
        auto src = _src;
        return Create([src, count](Observer<T> o) {
            // The counter is shared because ObserverList::Next calls a copy of the function, and a
            // count held by value would be lost with that copy. With count 2, the values 5, 6, 7
            // deliver only 7.
            auto left = std::make_shared<int>(count);
            auto next = std::move(o.onNext);
            return src->Subscribe(Observer<T>{[next, left](const T& v) {
                                                  if (*left > 0) {
                                                      --*left;
                                                      return;
                                                  }
                                                  if (next) next(v);
                                              },
                                              std::move(o.onCompleted)});
        });
    }

    // Passes a value only when it differs from the previous one of the subscription.
    Observable DistinctUntilChanged() const {
        if (!_src) return {};
        auto src = _src;
        return Create([src](Observer<T> o) {
            // The flag marks whether a value has been seen, so a first value equal to T{} still
            // passes: 0, 0, 1, 0 gives 0, 1, 0. T must be default-constructible and comparable
            // with ==.
            auto last = std::make_shared<std::pair<bool, T>>(false, T{});
            auto next = std::move(o.onNext);
            return src->Subscribe(Observer<T>{[next, last](const T& v) {
                                                  if (last->first && last->second == v) return;
                                                  *last = {true, v};
                                                  // Called after the value is stored, so a push made
                                                  // from inside next is compared with this value.
                                                  if (next) next(v);
                                              },
                                              std::move(o.onCompleted)});
        });
    }

  private:
    std::shared_ptr<IObservable<T>> _src;
};

// Pushes values to every current subscriber.
template <class T>
class Subject {
  public:
    Subject() : _list(std::make_shared<detail::ObserverList<T>>()) {}

    void OnNext(const T& value) { _list->Next(value); }
    void OnCompleted() { _list->Completed(); }
    bool HasObservers() const { return _list->HasObservers(); }

    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) {
        return _list->Add(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }
    Observable<T> AsObservable() const {
        // The captured pointer keeps the list alive, so the observable can outlast its Subject.
        auto list = _list;
        return Observable<T>::Create([list](Observer<T> o) { return list->Add(std::move(o)); });
    }
    template <class P>
    Observable<T> Where(P p) const {
        return AsObservable().Where(std::move(p));
    }
    template <class F>
    auto Select(F f) const {
        return AsObservable().Select(std::move(f));
    }

  private:
    std::shared_ptr<detail::ObserverList<T>> _list;
};

}  // namespace rx
