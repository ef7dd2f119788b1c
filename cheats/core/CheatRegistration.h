#pragma once
// Declaring a cheat class: one registration beside the class's code, in its .cpp, kept in a static
// so it runs at start-up. Classes are discovered by their file's order key (CheatOrder), then in
// their order in the file, so the order does not hang on the order files are linked in.
//
//   const auto reg = RegisterCheatClass<AddMoneyCheat>(CheatOrder::Game, "AddMoneyCheat", [](auto& c) {
//       c.Class(CheatClass("Add Money"));
//       c.Method(&AddMoneyCheat::AddMoney, CheatParams{"money"},
//                CheatMethod("money", "Add Money", CheatMethodTypes::Operation),
//                CheatGroup("money", "Add Money"));
//   });
//
// Parameter types come from the method's signature; names and default texts from CheatParams.
// Objects are made with their default constructor; their ioc::Inject fields are collected while
// they are constructed, so ExtendedCheatService can have the container fill them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "cheats/core/CheatDeclarations.h"
#include "cheats/core/CheatValue.h"
#include "ioc/Inject.h"

namespace vorsk {

// Order keys of the files that register cheat classes. Classes registered without one (tests)
// come after these.
namespace CheatOrder {
constexpr int Examples = 10;
constexpr int Framework = 20;
constexpr int Game = 30;
constexpr int Unkeyed = 1000;
}  // namespace CheatOrder

enum class CheatParameterKind { Bool, Integer, Decimal, Text, Callback, Other };

struct CheatParameterInfo {
    std::string Name;
    std::type_index Type{typeid(void)};
    std::string TypeName;
    CheatParameterKind Kind = CheatParameterKind::Other;
    std::optional<std::string> DefaultValue;
    bool IsInterface = false;
    std::function<std::any(const CheatValue&)> Convert;
};

// The created object of a cheat class, with what the container needs to inject it.
struct CheatInstance {
    std::shared_ptr<void> Object;
    const std::type_info* Type = nullptr;
    std::vector<ioc::InjectBase*> Fields;
    std::function<void()> PostConstruct;  // null when the class has none
};

using CheatInvoker = std::function<CheatValue(const std::vector<std::any>& args)>;

struct CheatMethodInfo {
    std::optional<CheatMethod> Method;
    std::optional<CheatGroup> Group;
    std::optional<CheatDependencies> Dependencies;
    std::optional<LinkedCheat> Link;
    std::optional<CheatSortingOrder> SortingOrder;
    std::optional<CheatColorScheme> ColorScheme;
    std::optional<CustomCheatView> CustomView;
    bool Hidden = false;
    bool QuickAccess = false;
    std::vector<CheatParameterInfo> Parameters;
    // Binds the method to an instance.
    std::function<CheatInvoker(const std::shared_ptr<void>& instance)> Bind;
};

struct CheatClassInfo {
    std::string ClassName;
    std::type_index Type{typeid(void)};
    std::optional<CheatClass> Class;
    std::optional<CheatContext> Context;
    std::optional<CheatSortingOrder> SortingOrder;
    std::optional<CheatColorScheme> ColorScheme;
    bool Hidden = false;
    int Order = CheatOrder::Unkeyed;
    std::function<CheatInstance()> Create;
    std::vector<CheatMethodInfo> Methods;
};

class CheatClassRegistry {
  public:
    // Every registered class, by order key, then in registration order.
    static const std::vector<std::shared_ptr<CheatClassInfo>>& All();
    static void Add(std::shared_ptr<CheatClassInfo> info);
    // Removes a class registered at run time (tests).
    static void Remove(const CheatClassInfo* info);
};

namespace cheats_detail {

template <class T>
CheatParameterKind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return CheatParameterKind::Bool;
    else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>)
        return CheatParameterKind::Integer;
    else if constexpr (std::is_floating_point_v<T>)
        return CheatParameterKind::Decimal;
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, char>)
        return CheatParameterKind::Text;
    else if constexpr (std::is_same_v<T, CheatCallback>)
        return CheatParameterKind::Callback;
    else
        return CheatParameterKind::Other;
}

template <class T>
CheatParameterInfo ParameterOf(size_t index, const std::vector<CheatParam>& names) {
    CheatParameterInfo p;
    p.Name = index < names.size() ? names[index].Name : "arg" + std::to_string(index);
    if (index < names.size()) p.DefaultValue = names[index].Default;
    p.Type = typeid(T);
    p.TypeName = engine::TypeName<T>();
    p.Kind = KindOf<T>();
    p.IsInterface = ParamTraits<T>::kInterface;
    p.Convert = [](const CheatValue& v) { return ParamTraits<T>::Convert(v); };
    return p;
}

template <class T>
T ArgAt(const std::vector<std::any>& args, size_t i) {
    if (i >= args.size() || !args[i].has_value()) return T{};
    return std::any_cast<T>(args[i]);  // a wrong type throws to the caller
}

template <class C, class R, class... A, size_t... I>
CheatValue Call(C& self, R (C::*m)(A...), const std::vector<std::any>& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        (self.*m)(ArgAt<std::decay_t<A>>(args, I)...);
        return {};
    } else {
        return CheatValue((self.*m)(ArgAt<std::decay_t<A>>(args, I)...));
    }
}

}  // namespace cheats_detail

template <class C>
class CheatClassBuilder {
  public:
    explicit CheatClassBuilder(CheatClassInfo& info) : _info(info) {}

    template <class... D>
    CheatClassBuilder& Class(D&&... declarations) {
        (ApplyClass(std::forward<D>(declarations)), ...);
        return *this;
    }

    // A cheat method; `CheatParams` (optional) names its parameters.
    template <class R, class B, class... A, class... D>
    CheatClassBuilder& Method(R (B::*method)(A...), D&&... declarations) {
        static_assert(std::is_base_of_v<B, C>, "the method must belong to the cheat class");
        CheatMethodInfo m;
        std::vector<CheatParam> names;
        (ApplyMethod(m, names, std::forward<D>(declarations)), ...);
        size_t index = 0;
        (m.Parameters.push_back(cheats_detail::ParameterOf<std::decay_t<A>>(index++, names)), ...);
        m.Bind = [method](const std::shared_ptr<void>& instance) -> CheatInvoker {
            std::shared_ptr<C> self = std::static_pointer_cast<C>(instance);
            return [self, method](const std::vector<std::any>& args) {
                B& target = *self;
                return cheats_detail::Call<B>(target, method, args, std::index_sequence_for<A...>{});
            };
        };
        _info.Methods.push_back(std::move(m));
        return *this;
    }

  private:
    void ApplyClass(const CheatClass& d) { _info.Class = d; }
    void ApplyClass(const CheatContext& d) { _info.Context = d; }
    void ApplyClass(const CheatSortingOrder& d) { _info.SortingOrder = d; }
    void ApplyClass(const HideCheatView&) { _info.Hidden = true; }
    void ApplyClass(const CheatColorScheme& d) { _info.ColorScheme = d; }

    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const CheatMethod& d) {
        m.Method = d;
    }
    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const CheatGroup& d) {
        m.Group = d;
    }
    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const CheatDependencies& d) {
        m.Dependencies = d;
    }
    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const LinkedCheat& d) {
        m.Link = d;
    }
    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const CheatSortingOrder& d) {
        m.SortingOrder = d;
    }
    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const CheatColorScheme& d) {
        m.ColorScheme = d;
    }
    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const CustomCheatView& d) {
        m.CustomView = d;
    }
    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const HideCheatView&) {
        m.Hidden = true;
    }
    static void ApplyMethod(CheatMethodInfo& m, std::vector<CheatParam>&, const CheatQuickAccess&) {
        m.QuickAccess = true;
    }
    static void ApplyMethod(CheatMethodInfo&, std::vector<CheatParam>& names, const CheatParams& d) {
        names = d.Params;
    }

    CheatClassInfo& _info;
};

struct CheatClassRegistration {
    std::shared_ptr<CheatClassInfo> info;
};

template <class C>
CheatClassRegistration RegisterCheatClass(int order, std::string className,
                                          const std::function<void(CheatClassBuilder<C>&)>& describe) {
    static_assert(std::is_default_constructible_v<C>,
                  "cheat classes are made with their default constructor");
    auto info = std::make_shared<CheatClassInfo>();
    info->ClassName = std::move(className);
    info->Order = order;
    info->Type = typeid(C);
    info->Create = [] {
        CheatInstance instance;
        std::shared_ptr<C> object;
        {
            ioc::FieldScope scope;
            object = std::make_shared<C>();
            instance.Fields = std::move(scope.fields);
        }
        instance.Type = &typeid(C);
        if constexpr (requires(C & c) { c.PostConstruct(); })
            instance.PostConstruct = [raw = object.get()] { raw->PostConstruct(); };
        instance.Object = std::move(object);
        return instance;
    };
    CheatClassBuilder<C> builder(*info);
    if (describe) describe(builder);
    CheatClassRegistry::Add(info);
    return {info};
}

template <class C>
CheatClassRegistration RegisterCheatClass(std::string className,
                                          const std::function<void(CheatClassBuilder<C>&)>& describe) {
    return RegisterCheatClass<C>(CheatOrder::Unkeyed, std::move(className), describe);
}

}  // namespace vorsk
