#pragma once
// Class discovery: the concrete subclasses of a base, in a fixed order. Each class registers
// once, beside its definition, with an explicit order key, so the order is the same whatever
// order the files' static initialisers run in. Tests add a class for a while (ScopedClass) or
// leave one out (ScopedHiddenClass).
//
//   static const int reg = OrvikSDK::ClassRegistry<AnalyticsSDK>::Register<FacebookAnalyticsSDK>(
//       10, "OrvikSDK.AnalyticsModule.FacebookAnalyticsSDK");
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace vorsk {

namespace OrvikSDK {

template <class Base, class... Args>
class ClassRegistry {
  public:
    struct Entry {
        int id = 0;
        std::string name;      // short class name
        std::string fullName;  // qualified, dotted
        std::type_index type{typeid(void)};
        int order = 0;
        std::function<std::unique_ptr<Base>(Args...)> create;
        int hidden = 0;
    };

    template <class T>
    static int Register(int order, std::string fullName) {
        static_assert(std::is_base_of_v<Base, T> && !std::is_abstract_v<T>);
        Entry e;
        e.id = NextId()++;
        e.fullName = std::move(fullName);
        const auto dot = e.fullName.find_last_of('.');
        e.name = dot == std::string::npos ? e.fullName : e.fullName.substr(dot + 1);
        e.type = typeid(T);
        e.order = order;
        e.create = [](Args... args) -> std::unique_ptr<Base> { return std::make_unique<T>(args...); };
        engine::RegisterTypeName(typeid(T), e.name, e.fullName);
        Entries().push_back(std::move(e));
        return Entries().back().id;
    }
    static void Unregister(int id) {
        std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
    }
    static void Hide(std::type_index type, bool hidden) {
        for (auto& e : Entries())
            if (e.type == type) e.hidden += hidden ? 1 : -1;
    }

    // By order key, then by registration.
    static std::vector<Entry> ConcreteSubclasses() {
        std::vector<Entry> out;
        for (const auto& e : Entries())
            if (e.hidden <= 0) out.push_back(e);
        std::stable_sort(out.begin(), out.end(),
                         [](const Entry& a, const Entry& b) { return a.order < b.order; });
        return out;
    }

  private:
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
    static int& NextId() {
        static int next = 1;
        return next;
    }
};

// Registers T under Base while it lives.
template <class Base, class T, class... Args>
class ScopedClass {
  public:
    ScopedClass(int order, std::string fullName)
        : _id(ClassRegistry<Base, Args...>::template Register<T>(order, std::move(fullName))) {}
    ~ScopedClass() { ClassRegistry<Base, Args...>::Unregister(_id); }
    ScopedClass(const ScopedClass&) = delete;
    ScopedClass& operator=(const ScopedClass&) = delete;

  private:
    int _id;
};

// Leaves T out of Base's subclasses while it lives.
template <class Base, class T, class... Args>
class ScopedHiddenClass {
  public:
    ScopedHiddenClass() { ClassRegistry<Base, Args...>::Hide(typeid(T), true); }
    ~ScopedHiddenClass() { ClassRegistry<Base, Args...>::Hide(typeid(T), false); }
    ScopedHiddenClass(const ScopedHiddenClass&) = delete;
    ScopedHiddenClass& operator=(const ScopedHiddenClass&) = delete;
};

// Registration order keys, the declaration order of each family.
namespace ClassOrder {
constexpr int AnalyticsModule = 10;
constexpr int AdsMediationModule = 20;
constexpr int AcquisitionModule = 30;
constexpr int CCPAConsentLaw = 10;
constexpr int GDPRConsentLaw = 20;
constexpr int GeneralIDHolder = 10;
constexpr int TenjinIDHolder = 20;
constexpr int FacebookAnalyticsSDK = 10;
constexpr int TenjinSDK = 10;
}  // namespace ClassOrder

}  // namespace OrvikSDK

}  // namespace vorsk
