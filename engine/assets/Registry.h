#pragma once
// The type registry: component types, configuration asset types and plain structs by name, each
// with a factory and its serialised fields, so scene data can create them and set their values.
// Register once, beside the class, in its .cpp:
//
//   static const auto reg = engine::RegisterComponent<TileView>("TileView", [](auto& f) {
//       f.Field("tileType", &TileView::tileType);
//       f.Field("zoomValue", &TileView::zoomValue);
//       f.Method("OnClick", &TileView::OnClick);
//   });
//   static const auto regBase = engine::RegisterComponent<BaseStateTile>("BaseStateTile", ...);
//   static const auto regDerived = engine::RegisterComponent<RadiationStateTile, BaseStateTile>(
//       "RadiationStateTile", ...);   // inherits BaseStateTile's fields and methods
//   static const auto regCfg = engine::RegisterConfigAsset<TileConfig>("TileConfig", ...);
//   static const auto regRange = engine::RegisterStruct<RangedFloat>("RangedFloat", ...);
//   static const auto regEnum = engine::RegisterEnum<TileType>({{"Hotel", TileType::Hotel}, ...});
//
// A name with dots ("Brimvale.Utils.RangedFloat") is the qualified name; its last segment is the
// short name. Data may use either. Both are recorded for logs (TypeName / QualifiedTypeNameOf).
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/Fields.h"
#include "engine/assets/SceneEvent.h"
#include "engine/core/Component.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::type_index type{typeid(void)};
    // `self` points at the registered class.
    std::function<bool(void* self, const Json& value, FieldContext& ctx)> read;
    std::function<Json(const void* self, FieldContext& ctx)> write;
    // Puts a plain member field back to an empty value (null for setter-backed fields). The asset
    // cache uses it to cut reference cycles between assets nothing else holds.
    std::function<void(void* self)> reset;
};

struct MethodInfo {
    std::string name;
    int arity = 0;
    std::type_index argType{typeid(void)};
    std::string argTypeName;
    std::function<void(Component&)> call;                       // arity 0
    std::function<void(Component&, const void* arg)> callWith;  // arity 1; `arg` points at an argType
    // Reads a static argument; on success gives the call bound to it and a writer for it.
    std::function<bool(const Json& arg, FieldContext& ctx, std::function<void(Component&)>& bound,
                       std::function<Json(FieldContext&)>& write)>
        bind;
};

enum class TypeKind { Component, ConfigAsset, Struct };

struct TypeInfo {
    std::string name;           // short name, "TileView"
    std::string qualifiedName;  // "Brimvale.TileView", or the short name
    std::type_index type{typeid(void)};
    TypeKind kind = TypeKind::Struct;

    std::vector<FieldInfo> fields;  // its own, in registration order
    std::vector<std::shared_ptr<const MethodInfo>> methods;
    struct Base {
        std::type_index type;
        void* (*upcast)(void*);
    };
    std::vector<Base> bases;

    std::function<std::unique_ptr<Component>()> createComponent;  // null for abstract types
    std::function<std::shared_ptr<ConfigAsset>()> createConfig;
    void* (*castComponent)(Component*) = nullptr;  // the object as its class, or null
    void* (*castConfig)(ConfigAsset*) = nullptr;

    // Inherited fields (bases first) and its own, with `self` adjusted for each.
    const std::vector<FieldInfo>& allFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    std::shared_ptr<const MethodInfo> FindMethod(std::string_view name) const;
    bool IsInstance(Component& c) const { return castComponent && castComponent(&c); }

    mutable std::vector<FieldInfo> flat_;
    mutable std::vector<std::shared_ptr<const MethodInfo>> flatMethods_;
    mutable int flatGeneration_ = -1;
};

class TypeRegistry {
  public:
    static const TypeInfo* Find(std::string_view name);  // short or qualified name
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }
    // Every registered type in registration order.
    static std::vector<const TypeInfo*> All();
    // Registration internals.
    static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    static int generation();
};

// What a registration returns; keep it in a static so the registration runs at start-up.
struct TypeRegistration {
    const TypeInfo* info = nullptr;
};

// The fields and methods of one registered class, given to the registration's function.
template <class C>
class FieldSet {
  public:
    explicit FieldSet(TypeInfo& info) : _info(info) {}

    template <class V, class B>
    FieldSet& Field(std::string name, V B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the field must belong to the class or one of its bases");
        static_assert(!std::is_function_v<V>, "register methods with Method()");
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(V);
        f.read = [member](void* self, const Json& j, FieldContext& ctx) {
            return ReadField(j, static_cast<C*>(self)->*member, ctx);
        };
        f.write = [member](const void* self, FieldContext& ctx) {
            return WriteField(static_cast<const C*>(self)->*member, ctx);
        };
        if constexpr (std::is_default_constructible_v<V> && std::is_move_assignable_v<V>)
            f.reset = [member](void* self) { static_cast<C*>(self)->*member = V{}; };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // A value set through a setter: ("enabled", &C::enabled, &C::SetEnabled).
    template <class G, class S, class B1, class B2>
    FieldSet& Property(std::string name, G (B1::*getter)() const, void (B2::*setter)(S)) {
        using V = std::decay_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(V);
        f.read = [getter, setter](void* self, const Json& j, FieldContext& ctx) {
            C* c = static_cast<C*>(self);
            V v = (c->*getter)();
            if (!ReadField(j, v, ctx)) return false;
            (c->*setter)(std::move(v));
            return true;
        };
        f.write = [getter](const void* self, FieldContext& ctx) {
            const C* c = static_cast<const C*>(self);
            return WriteField(V((c->*getter)()), ctx);
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // An int holding a layer mask, which data may also give as layer names: "Ground" or
    // ["Ground", "Characters"].
    template <class B>
    FieldSet& LayerMaskField(std::string name, int B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the field must belong to the class or one of its bases");
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(int);
        f.read = [member](void* self, const Json& j, FieldContext& ctx) {
            return detail::ReadLayerMask(j, static_cast<C*>(self)->*member, ctx);
        };
        f.write = [member](const void* self, FieldContext&) {
            return Json(static_cast<const C*>(self)->*member);
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // A method scene events may call: no argument, or one of any field kind (object pointers
    // are read as references).
    template <class R, class B>
    FieldSet& Method(std::string name, R (B::*method)()) {
        return Method0(std::move(name), method);
    }
    template <class R, class B>
    FieldSet& Method(std::string name, R (B::*method)() const) {
        return Method0(std::move(name), method);
    }
    template <class R, class B, class A>
    FieldSet& Method(std::string name, R (B::*method)(A)) {
        return Method1<A>(std::move(name), method);
    }
    template <class R, class B, class A>
    FieldSet& Method(std::string name, R (B::*method)(A) const) {
        return Method1<A>(std::move(name), method);
    }

    TypeInfo& info() { return _info; }

  private:
    template <class M>
    FieldSet& Method0(std::string name, M method) {
        static_assert(std::is_base_of_v<Component, C>, "only components have event methods");
        auto m = std::make_shared<MethodInfo>();
        m->name = std::move(name);
        m->call = [method](Component& c) {
            if (auto* self = dynamic_cast<C*>(&c)) (self->*method)();
        };
        _info.methods.push_back(std::move(m));
        return *this;
    }
    template <class A, class M>
    FieldSet& Method1(std::string name, M method) {
        static_assert(std::is_base_of_v<Component, C>, "only components have event methods");
        using V = std::decay_t<A>;
        auto m = std::make_shared<MethodInfo>();
        m->name = std::move(name);
        m->arity = 1;
        m->argType = typeid(V);
        m->argTypeName = TypeName<V>();
        m->callWith = [method](Component& c, const void* arg) {
            if (auto* self = dynamic_cast<C*>(&c)) (self->*method)(*static_cast<const V*>(arg));
        };
        m->bind = [method](const Json& j, FieldContext& ctx, std::function<void(Component&)>& bound,
                           std::function<Json(FieldContext&)>& write) {
            using Stored =
                std::conditional_t<std::is_pointer_v<V>, Ref<std::remove_cv_t<std::remove_pointer_t<V>>>, V>;
            auto value = std::make_shared<Stored>();
            if (!ReadField(j, *value, ctx)) return false;
            bound = [method, value](Component& c) {
                if (auto* self = dynamic_cast<C*>(&c)) {
                    if constexpr (std::is_pointer_v<V>)
                        (self->*method)(value->get());
                    else
                        (self->*method)(*value);
                }
            };
            write = [value](FieldContext& wctx) { return WriteField(*value, wctx); };
            return true;
        };
        _info.methods.push_back(std::move(m));
        return *this;
    }

    TypeInfo& _info;
};

namespace detail {
void SplitTypeName(const std::string& given, std::string& shortName, std::string& qualified);

template <class C, class... Bases>
TypeInfo& NewTypeInfo(std::string name, TypeKind kind) {
    auto info = std::make_unique<TypeInfo>();
    SplitTypeName(name, info->name, info->qualifiedName);
    info->type = typeid(C);
    info->kind = kind;
    (info->bases.push_back({typeid(Bases),
                            [](void* self) -> void* {
                                static_assert(std::is_base_of_v<Bases, C>,
                                              "not a base of the registered class");
                                return static_cast<Bases*>(static_cast<C*>(self));
                            }}),
     ...);
    RegisterTypeName(typeid(C), info->name, info->qualifiedName);
    return TypeRegistry::Add(std::move(info));
}
}  // namespace detail

// A component type; Bases are registered classes whose fields and methods it inherits.
template <class C, class... Bases>
TypeRegistration RegisterComponent(std::string name, std::function<void(FieldSet<C>&)> describe = {}) {
    static_assert(std::is_base_of_v<Component, C>, "RegisterComponent takes a Component");
    TypeInfo& info = detail::NewTypeInfo<C, Bases...>(std::move(name), TypeKind::Component);
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    info.castComponent = [](Component* c) -> void* { return dynamic_cast<C*>(c); };
    FieldSet<C> fields(info);
    if (describe) describe(fields);
    return {&info};
}

// A configuration asset type (a JSON record with "type": name).
template <class C, class... Bases>
TypeRegistration RegisterConfigAsset(std::string name, std::function<void(FieldSet<C>&)> describe = {}) {
    static_assert(std::is_base_of_v<ConfigAsset, C>, "RegisterConfigAsset takes a ConfigAsset");
    TypeInfo& info = detail::NewTypeInfo<C, Bases...>(std::move(name), TypeKind::ConfigAsset);
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        info.createConfig = [] { return std::shared_ptr<ConfigAsset>(std::make_shared<C>()); };
    info.castConfig = [](ConfigAsset* c) -> void* { return dynamic_cast<C*>(c); };
    FieldSet<C> fields(info);
    if (describe) describe(fields);
    return {&info};
}

// A plain struct used as a field value: a JSON object of its fields.
template <class C, class... Bases>
TypeRegistration RegisterStruct(std::string name, std::function<void(FieldSet<C>&)> describe = {}) {
    static_assert(std::is_default_constructible_v<C>, "struct fields must be default constructible");
    TypeInfo& info = detail::NewTypeInfo<C, Bases...>(std::move(name), TypeKind::Struct);
    FieldSet<C> fields(info);
    if (describe) describe(fields);
    return {&info};
}

namespace detail {
void AddEnum(std::type_index type, EnumTable table);
void AddFieldType(std::type_index type, std::string name,
                  std::function<bool(const Json&, void*, FieldContext&)> read,
                  std::function<Json(const void*, FieldContext&)> write);
}  // namespace detail

// The names of an enum's values, for scene data and logs.
template <class E>
bool RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> entries) {
    static_assert(std::is_enum_v<E>);
    detail::EnumTable table;
    table.name = name;
    for (const auto& [n, v] : entries) table.entries.emplace_back(n, static_cast<int64_t>(v));
    RegisterTypeName(typeid(E), name);
    detail::AddEnum(typeid(E), std::move(table));
    return true;
}
template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> entries) {
    return RegisterEnum<E>(TypeName<E>(), entries);
}

// The registered name of an enum value (its number when it has none).
template <class E>
std::string EnumToString(E value) {
    if (const auto* t = detail::FindEnum(typeid(E)))
        for (const auto& [n, v] : t->entries)
            if (v == static_cast<int64_t>(value)) return n;
    return std::to_string(static_cast<int64_t>(value));
}
template <class E>
std::optional<E> EnumFromString(std::string_view name) {
    if (const auto* t = detail::FindEnum(typeid(E)))
        for (const auto& [n, v] : t->entries)
            if (n == name) return static_cast<E>(v);
    return std::nullopt;
}

// The open extension point: any type readable from and writable to JSON.
template <class T>
bool RegisterFieldType(std::string name, std::function<bool(const Json&, T&, FieldContext&)> read,
                       std::function<Json(const T&, FieldContext&)> write) {
    RegisterTypeName(typeid(T), name);
    detail::AddFieldType(
        typeid(T), std::move(name),
        [read = std::move(read)](const Json& j, void* out, FieldContext& ctx) {
            return read(j, *static_cast<T*>(out), ctx);
        },
        [write = std::move(write)](const void* v, FieldContext& ctx) {
            return write(*static_cast<const T*>(v), ctx);
        });
    return true;
}

// Reads the fields of a JSON object into a registered object (component, asset or struct);
// every key but "type" / "enabled" / "id" and comments ("//...") must name a field.
void ReadFields(const TypeInfo& type, void* self, const Json& fields, FieldContext& ctx);
// Writes every field of a registered object.
Json WriteFields(const TypeInfo& type, const void* self, FieldContext& ctx);

}  // namespace engine
