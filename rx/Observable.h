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
    Disposable Add(Observer<T> o) {
        if (completed_) {
            if (o.onCompleted) o.onCompleted();
            return Disposable();
        }
        uint64_t id = next_++;
        entries_.push_back({id, std::move(o), true});
        std::weak_ptr<ObserverList> weak = this->shared_from_this();
        return Disposable([weak, id] {
            if (auto self = weak.lock()) self->Remove(id);
        });
    }
    void Next(const T& value) {
        ++depth_;
        const size_t n = entries_.size();  // observers added during the dispatch wait for the next
        for (size_t i = 0; i < n; ++i)
            if (entries_[i].alive && entries_[i].observer.onNext) {
                auto fn = entries_[i].observer.onNext;  // the entry may be removed while it runs
                fn(value);
            }
        --depth_;
        Compact();
    }
    void Completed() {
        if (completed_) return;
        completed_ = true;
        auto entries = std::move(entries_);
        entries_.clear();
        for (auto& e : entries)
            if (e.alive && e.observer.onCompleted) e.observer.onCompleted();
    }
    bool HasObservers() const {
        for (auto& e : entries_)
            if (e.alive) return true;
        return false;
    }
    bool completed() const { return completed_; }

  private:
    struct Entry {
        uint64_t id;
        Observer<T> observer;
        bool alive;
    };
    void Remove(uint64_t id) {
        for (auto& e : entries_)
            if (e.id == id) e.alive = false;
        Compact();
    }
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    }
    std::vector<Entry> entries_;
    uint64_t next_ = 1;
    int depth_ = 0;
    bool completed_ = false;
};

template <class T, class F>
class FnObservable final : public IObservable<T> {
  public:
    explicit FnObservable(F f) : f_(std::move(f)) {}
    Disposable Subscribe(Observer<T> o) override { return f_(std::move(o)); }

  private:
    F f_;
};
}  // namespace detail

// A stream handle. An empty one (default) never emits.
template <class T>
class Observable {
  public:
    using value_type = T;
    Observable() = default;
    explicit Observable(std::shared_ptr<IObservable<T>> source) : src_(std::move(source)) {}

    // An observable whose subscription is the given function (Observer<T>) -> Disposable.
    template <class F>
    static Observable Create(F subscribe) {
        return Observable(std::make_shared<detail::FnObservable<T, F>>(std::move(subscribe)));
    }
    static Observable Empty() { return Observable(); }

    bool IsEmpty() const { return !src_; }

    Disposable Subscribe(Observer<T> o) const {
        if (!src_) return Disposable();
        return src_->Subscribe(std::move(o));
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    template <class P>
    Observable Where(P predicate) const {
        if (!src_) return {};
        auto src = src_;
        return Create([src, predicate](Observer<T> o) {
            auto next = std::move(o.onNext);
            return src->Subscribe(Observer<T>{[next, predicate](const T& v) {
                                                  if (predicate(v) && next) next(v);
                                              },
                                              std::move(o.onCompleted)});
        });
    }

    template <class F, class U = std::decay_t<std::invoke_result_t<F, const T&>>>
    Observable<U> Select(F map) const {
        if (!src_) return {};
        auto src = src_;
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
        if (!src_) return {};
        auto src = src_;
        return Create([src, count](Observer<T> o) {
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
        if (!src_) return {};
        auto src = src_;
        return Create([src](Observer<T> o) {
            auto last = std::make_shared<std::pair<bool, T>>(false, T{});
            auto next = std::move(o.onNext);
            return src->Subscribe(Observer<T>{[next, last](const T& v) {
                                                  if (last->first && last->second == v) return;
                                                  *last = {true, v};
                                                  if (next) next(v);
                                              },
                                              std::move(o.onCompleted)});
        });
    }

  private:
    std::shared_ptr<IObservable<T>> src_;
};

// Pushes values to every current subscriber.
template <class T>
class Subject {
  public:
    Subject() : list_(std::make_shared<detail::ObserverList<T>>()) {}

    void OnNext(const T& value) { list_->Next(value); }
    void OnCompleted() { list_->Completed(); }
    bool HasObservers() const { return list_->HasObservers(); }

    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) {
        return list_->Add(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }
    Observable<T> AsObservable() const {
        auto list = list_;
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
    std::shared_ptr<detail::ObserverList<T>> list_;
};

}  // namespace rx
