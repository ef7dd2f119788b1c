#pragma once
// The injection binder. One store of bindings is shared by every context of the application; each
// context works through its own InjectionBinder, which scopes what it binds and what it sees:
// a lookup finds the context's own binding first, then a binding some context marked CrossContext.
//
//   binder.Bind<ISaveService>().To<LocalStorageSaveService>().ToSingleton().CrossContext();
//   binder.Bind<IGamePlayer, ICurrencyHolder>().To<PlayerModel>().ToSingleton();  // one instance
//   binder.Bind<BootSequenceManifest>().ToValue(manifest);
//   binder.Bind<engine::GameObject>(ioc::ContextKeys::ContextView).ToValue(*rootObject);
//   auto save = binder.GetInstance<ISaveService>();
//
// Binding a type again from the same context replaces the earlier binding (Rebind says so
// explicitly). Objects the binder creates get their marked fields injected (ioc/Inject.h), then
// `PostConstruct()` runs when the class has one. Single instances are torn down with the context
// that bound them: `TearDown()` runs when the class has one, then the container lets go of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ioc/Inject.h"

namespace ioc {

struct ContextKeys {
    // The context's root scene object is bound under this key.
    static constexpr const char* ContextView = "ContextView";
};

// Instances handed to one creation ahead of the bindings (a mediator's view, a signal's payload).
struct Overrides {
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> values;
    template <class T>
    void Add(std::shared_ptr<T> value) {
        values.emplace_back(std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(value)));
    }
    std::shared_ptr<void> Find(std::type_index type) const {
        for (auto& v : values)
            if (v.first == type) return v.second;
        return nullptr;
    }
};

class InjectionBinder;
class BindingStore;

namespace detail {

// Points a non-owned object out as a shared_ptr that never deletes it.
template <class T>
std::shared_ptr<T> Unowned(T& object) {
    return std::shared_ptr<T>(std::shared_ptr<T>{}, &object);
}

struct Binding {
    enum class Kind { None, Factory, Singleton, Value };
    struct Key {
        std::type_index type;
        const std::type_info* info;
    };
    std::vector<Key> keys;
    std::string name;  // binding key ("" for the unnamed binding)
    const void* scope = nullptr;
    bool crossContext = false;
    Kind kind = Kind::None;
    bool hasImplementation = false;
    std::string implementationName;
    std::function<std::shared_ptr<void>(InjectionBinder&)> create;  // returns the implementation
    std::function<void(void*)> tearDown;
    std::vector<void* (*)(void*)> implCasts;  // per key, filled by To<Impl> / ToValue
    std::shared_ptr<void> instance;           // the implementation object
    bool creating = false;
    uint64_t order = 0;

    void* (*CastFor(std::type_index t) const)(void*) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i].type == t) return implCasts.empty() ? nullptr : implCasts[i];
        return nullptr;
    }
};

template <class Impl>
std::shared_ptr<Impl> Construct(InjectionBinder& binder, const Overrides* overrides);

template <class T>
struct IsSharedPtrImpl : std::false_type {};
template <class T>
struct IsSharedPtrImpl<std::shared_ptr<T>> : std::true_type {};

template <class Impl, class T>
void* CastTo(void* p) {
    return static_cast<T*>(static_cast<Impl*>(p));
}

}  // namespace detail

template <class... Ts>
class BindingBuilder {
    template <class T>
    using IsSharedPtr = detail::IsSharedPtrImpl<T>;

  public:
    explicit BindingBuilder(std::shared_ptr<detail::Binding> b) : _b(std::move(b)) {}

    // Instances are made as Impl (default constructed, then injected).
    template <class Impl>
    BindingBuilder& To() {
        static_assert((std::is_base_of_v<Ts, Impl> && ...),
                      "the implementation must derive from every bound type");
        static_assert(!std::is_abstract_v<Impl>, "the implementation must be concrete");
        _b->hasImplementation = true;
        _b->implementationName = TypeNameOfImpl<Impl>();
        _b->implCasts = {&detail::CastTo<Impl, Ts>...};
        _b->create = [](InjectionBinder& binder) -> std::shared_ptr<void> {
            return std::static_pointer_cast<void>(detail::Construct<Impl>(binder, nullptr));
        };
        if constexpr (requires(Impl & i) { i.TearDown(); }) {
            _b->tearDown = [](void* p) { static_cast<Impl*>(p)->TearDown(); };
        } else {
            _b->tearDown = nullptr;
        }
        if (_b->kind == detail::Binding::Kind::None || _b->kind == detail::Binding::Kind::Value)
            _b->kind = detail::Binding::Kind::Factory;
        _b->instance.reset();
        return *this;
    }
    // One instance, made on the first lookup and kept by the container.
    BindingBuilder& ToSingleton() {
        _b->kind = detail::Binding::Kind::Singleton;
        return *this;
    }
    // A given object, owned by the container with everyone else who holds it.
    template <class V>
    BindingBuilder& ToValue(std::shared_ptr<V> value) {
        static_assert((std::is_convertible_v<V*, Ts*> && ...), "the value must be every bound type");
        _b->kind = detail::Binding::Kind::Value;
        _b->hasImplementation = true;
        _b->implementationName = TypeNameOfImpl<V>();
        _b->implCasts = {&detail::CastTo<V, Ts>...};
        _b->instance = std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<V>>(value));
        _b->create = nullptr;
        _b->tearDown = nullptr;
        return *this;
    }
    // A given object the container does not own (a scene object); it must outlive the binding.
    template <class V>
    requires(!IsSharedPtr<std::remove_cv_t<V>>::value) BindingBuilder& ToValue(V& value) {
        return ToValue(detail::Unowned(value));
    }
    // Visible to every context, not only the one that bound it.
    BindingBuilder& CrossContext() {
        _b->crossContext = true;
        return *this;
    }

    bool isCrossContext() const { return _b->crossContext; }

  private:
    template <class V>
    static std::string TypeNameOfImpl();
    std::shared_ptr<detail::Binding> _b;
};

class BindingStore {
  public:
    BindingStore() = default;
    BindingStore(const BindingStore&) = delete;
    BindingStore& operator=(const BindingStore&) = delete;
    ~BindingStore();

    // Registers `b` under its keys, replacing the bindings of the same type and name in its scope.
    void Add(const std::shared_ptr<detail::Binding>& b);
    void Remove(std::type_index type, const std::string& name, const void* scope);
    // The binding a context with `scope` sees: its own first, then the latest cross-context one.
    std::shared_ptr<detail::Binding> Find(std::type_index type, const std::string& name,
                                          const void* scope) const;
    // Removes every binding of `scope` and tears down the single instances it made, newest first.
    void RemoveScope(const void* scope);
    size_t size() const;

  private:
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<detail::Binding>>> _byType;
    uint64_t _nextOrder = 1;
};

class InjectionBinder {
  public:
    // A binder with a store of its own (used on its own, or by a context).
    InjectionBinder();
    InjectionBinder(std::shared_ptr<BindingStore> store, const void* scope);
    InjectionBinder(const InjectionBinder&) = delete;
    InjectionBinder& operator=(const InjectionBinder&) = delete;

    template <class... Ts>
    BindingBuilder<Ts...> Bind(std::string name = {}) {
        static_assert(sizeof...(Ts) >= 1);
        auto b = std::make_shared<detail::Binding>();
        b->keys = {detail::Binding::Key{std::type_index(typeid(Ts)), &typeid(Ts)}...};
        b->name = std::move(name);
        b->scope = _scope;
        BindingBuilder<Ts...> builder(b);
        using First = std::tuple_element_t<0, std::tuple<Ts...>>;
        if constexpr (sizeof...(Ts) == 1 && !std::is_abstract_v<First> &&
                      std::is_default_constructible_v<First>)
            builder.template To<First>();
        _store->Add(b);
        return builder;
    }
    // Replaces the existing binding (same as Bind; reads as intent at the call site).
    template <class... Ts>
    BindingBuilder<Ts...> Rebind(std::string name = {}) {
        return Bind<Ts...>(std::move(name));
    }
    template <class T>
    void Unbind(const std::string& name = {}) {
        _store->Remove(typeid(T), name, _scope);
    }
    template <class T>
    bool HasBinding(const std::string& name = {}) const {
        return _store->Find(typeid(T), name, _scope) != nullptr;
    }
    // The bound instance, or null when nothing is bound (no log: callers decide).
    template <class T>
    std::shared_ptr<T> GetInstance(const std::string& name = {}) {
        return std::static_pointer_cast<T>(GetInstance(typeid(T), name));
    }
    std::shared_ptr<void> GetInstance(std::type_index type, const std::string& name = {});
    // Name of the implementation bound for T (for logs and tests), empty when none.
    template <class T>
    std::string BoundImplementationName(const std::string& name = {}) const {
        auto b = _store->Find(typeid(T), name, _scope);
        return b ? b->implementationName : std::string();
    }
    template <class T>
    bool IsCrossContext(const std::string& name = {}) const {
        auto b = _store->Find(typeid(T), name, _scope);
        return b && b->crossContext;
    }

    // Makes a T (default constructed) and injects it, as for a binding; nothing is bound.
    template <class T>
    std::shared_ptr<T> Create(const Overrides* overrides = nullptr) {
        return detail::Construct<T>(*this, overrides);
    }
    // Injects an existing object's marked fields (an Injectable, e.g. a view).
    void InjectInto(Injectable& object, const std::type_info& objectType,
                    const Overrides* overrides = nullptr);
    template <class T>
    requires std::is_base_of_v<Injectable, T>
    void InjectInto(T& object, const Overrides* overrides = nullptr) {
        InjectInto(object, typeid(object), overrides);
    }
    // Fills `fields` from the bindings; an unbound field is an error line and stays empty.
    void InjectFields(const std::vector<InjectBase*>& fields, const std::type_info& ownerType,
                      const Overrides* overrides = nullptr);

    // Tears down what this scope bound.
    void RemoveScopeBindings() { _store->RemoveScope(_scope); }

    const void* scope() const { return _scope; }
    const std::shared_ptr<BindingStore>& store() const { return _store; }

  private:
    std::shared_ptr<BindingStore> _store;
    const void* _scope;
};

namespace detail {
std::string QualifiedName(const std::type_info& t);

template <class Impl>
std::shared_ptr<Impl> Construct(InjectionBinder& binder, const Overrides* overrides) {
    std::shared_ptr<Impl> object;
    std::vector<InjectBase*> fields;
    {
        FieldScope scope;
        object = std::make_shared<Impl>();
        fields = std::move(scope.fields);
    }
    if constexpr (std::is_base_of_v<Injectable, Impl>) object->AdoptFields(fields);
    binder.InjectFields(fields, typeid(Impl), overrides);
    if constexpr (requires(Impl & i) { i.PostConstruct(); }) object->PostConstruct();
    return object;
}
}  // namespace detail

template <class... Ts>
template <class V>
std::string BindingBuilder<Ts...>::TypeNameOfImpl() {
    return detail::QualifiedName(typeid(V));
}

}  // namespace ioc
