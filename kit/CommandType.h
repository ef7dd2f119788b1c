#pragma once
// A command type as a value: what a boot sequence lists and appends.
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "ioc/CommandBinder.h"

namespace vorsk {

struct CommandType {
    const std::type_info* type = nullptr;
    void (*append)(ioc::CommandBinding&) = nullptr;

    template <class C>
    static CommandType Of() {
        static_assert(std::is_base_of_v<ioc::Command, C>, "boot commands derive from ioc::Command");
        return CommandType{&typeid(C), [](ioc::CommandBinding& b) { b.To<C>(); }};
    }
    explicit operator bool() const { return type != nullptr; }
    // The full type name used in boot lines.
    std::string FullName() const { return type ? engine::QualifiedTypeNameOf(*type) : std::string(); }
    bool operator==(const CommandType& o) const {
        return type == o.type || (type && o.type && *type == *o.type);
    }
};

}  // namespace vorsk
