#pragma once
// A value with listeners. Writing the value never notifies; OnValueUpdated does.
#include <functional>
#include <utility>
#include <vector>

namespace vorsk {

template <class T>
class UpdateProperty {
  public:
    using Callback = std::function<void(const T&)>;

    explicit UpdateProperty(T defaultValue = T{}) : _default(defaultValue), _value(std::move(defaultValue)) {}

    const T& Value() const { return _value; }
    void SetValue(T value) {
        if (!(value == _value)) _value = std::move(value);
    }

    // Returns an id for RemoveListener. With callAfterSubscribe every listener (the new one and
    // the earlier ones) is called with the current value.
    int AddListener(Callback callback, bool callAfterSubscribe = false) {
        int id = _next++;
        _listeners.emplace_back(id, std::move(callback));
        if (callAfterSubscribe) OnValueUpdated();
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListener() { _listeners.clear(); }

    void OnValueUpdated() const {
        auto copy = _listeners;
        for (auto& [id, cb] : copy)
            if (cb) cb(_value);
    }

    void Dispose() {
        RemoveAllListener();
        _value = _default;
    }

    size_t listenerCount() const { return _listeners.size(); }

  private:
    T _default;
    T _value;
    std::vector<std::pair<int, Callback>> _listeners;
    int _next = 1;
};

}  // namespace vorsk
