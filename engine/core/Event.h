#pragma once
// A plain multicast event: handlers run in the order added; the same handler may be added twice.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler h) {
        int id = _next++;
        _handlers.push_back({id, std::move(h)});
        return id;
    }
    void Remove(int id) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
            if (it->first == id) {
                _handlers.erase(it);
                return;
            }
    }
    void Clear() { _handlers.clear(); }
    bool empty() const { return _handlers.empty(); }
    size_t size() const { return _handlers.size(); }

    void Invoke(Args... args) const {
        // Copy so handlers may add or remove handlers.
        auto copy = _handlers;
        for (auto& h : copy) h.second(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _next = 1;
};

}  // namespace engine
