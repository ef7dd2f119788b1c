#pragma once
// Scene-bound callback lists: the serialised event of scene data. Each persistent call names an
// object of the same file, a registered component type on it and a registered method
// (FieldSet::Method) with no argument or one. A one-argument method gets the call's own
// "argument" from the data, or, in a SceneEventOf<A> without one, the value passed to Invoke.
//
//   "onClick": [ { "target": "hotel", "component": "TileView", "method": "OnClick" },
//                { "target": "panel", "component": "GameObject", "method": "SetActive", "argument": false } ]
//
// Listeners added in code run after the persistent calls and are not serialised or copied.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/core/Component.h"

namespace engine {

struct MethodInfo;

template <class... Args>
class SceneEventOf {
    static_assert(sizeof...(Args) <= 1, "scene events pass at most one value");

  public:
    struct Call {
        Ref<GameObject> object;
        std::string component;  // registered type name, or "GameObject"
        std::string method;
        Ref<Component> target;
        std::function<void(Component&)> invoke;                  // no argument, or its own
        std::function<void(Component&, Args...)> invokeDynamic;  // gets the event's value
        std::function<Json(FieldContext&)> writeArgument;        // null without an own argument
    };

    void Invoke(Args... args) const {
        // Copies, so a callback may change the lists.
        auto calls = _calls;
        for (auto& c : calls) {
            Component* t = c.target.get();
            if (!t) continue;  // a destroyed target is skipped, as the engine does
            if (c.invokeDynamic)
                c.invokeDynamic(*t, args...);
            else if (c.invoke)
                c.invoke(*t);
        }
        auto listeners = _listeners;
        for (auto& l : listeners) l.second(args...);
    }

    int AddListener(std::function<void(Args...)> fn) {
        int id = _nextId++;
        _listeners.emplace_back(id, std::move(fn));
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t listenerCount() const { return _listeners.size(); }

    const std::vector<Call>& persistentCalls() const { return _calls; }
    std::vector<Call>& persistentCalls() { return _calls; }
    size_t persistentCallCount() const { return _calls.size(); }

  private:
    std::vector<Call> _calls;
    std::vector<std::pair<int, std::function<void(Args...)>>> _listeners;
    int _nextId = 1;
};

using SceneEvent = SceneEventOf<>;

namespace detail {
// Resolves one persistent call's object, component and method; fills the call's target and
// static invocation. `method` is set for a one-argument method given no argument.
struct SceneCallParts {
    Ref<GameObject> object;
    std::string component;
    std::string method;
    Ref<Component> target;
    std::function<void(Component&)> invoke;
    std::function<Json(FieldContext&)> writeArgument;
    std::shared_ptr<const MethodInfo> dynamicMethod;
};
bool ReadSceneCall(const Json& j, FieldContext& ctx, const std::type_info* dynamicArg,
                   const std::string& dynamicArgName, SceneCallParts& out);
// The dynamic call of a one-argument method; `arg` points at a value of the method's argument type.
void CallWithArgument(const MethodInfo& method, Component& target, const void* arg);

template <class... Ts>
struct FirstArg {
    using type = void;
};
template <class T, class... Ts>
struct FirstArg<T, Ts...> {
    using type = std::decay_t<T>;
};
}  // namespace detail

template <class... Args>
struct FieldTraits<SceneEventOf<Args...>> {
    using E = SceneEventOf<Args...>;
    using A0 = typename detail::FirstArg<Args...>::type;
    static bool Read(const Json& j, E& out, FieldContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array of calls, got " + JsonKind(j));
            return false;
        }
        std::vector<typename E::Call> calls;
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, i);
            detail::SceneCallParts parts;
            const std::type_info* argType = nullptr;
            std::string argName;
            if constexpr (sizeof...(Args) == 1) {
                argType = &typeid(A0);
                argName = TypeName<A0>();
            }
            if (!detail::ReadSceneCall(j[i], ctx, argType, argName, parts)) continue;
            typename E::Call call;
            call.object = parts.object;
            call.component = std::move(parts.component);
            call.method = std::move(parts.method);
            call.target = parts.target;
            call.invoke = std::move(parts.invoke);
            call.writeArgument = std::move(parts.writeArgument);
            if constexpr (sizeof...(Args) == 1) {
                if (auto m = parts.dynamicMethod)
                    call.invokeDynamic = [m](Component& c, Args... a) {
                        const A0* p[] = {&a...};
                        detail::CallWithArgument(*m, c, p[0]);
                    };
            }
            calls.push_back(std::move(call));
        }
        out.persistentCalls() = std::move(calls);
        return true;
    }
    static Json Write(const E& e, FieldContext& ctx) {
        Json a = Json::array();
        for (const auto& c : e.persistentCalls()) {
            Json o = {{"target", ctx.ObjectToJson(c.object.get())},
                      {"component", c.component},
                      {"method", c.method}};
            if (c.writeArgument) o["argument"] = c.writeArgument(ctx);
            a.push_back(std::move(o));
        }
        return a;
    }
};

}  // namespace engine
