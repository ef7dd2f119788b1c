#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {
InstanceId NextInstanceId() {
    static InstanceId next = 0;
    return ++next;
}
struct TypeNames {
    std::string name;
    std::string qualified;
};
std::unordered_map<std::type_index, TypeNames>& Names() {
    static std::unordered_map<std::type_index, TypeNames> names;
    return names;
}
}  // namespace

std::string Demangle(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    std::free(d);
    // The project's own namespace wraps the framework and the game; logs name their types without it.
    constexpr std::string_view kOwn = "vorsk::";
    for (size_t at = out.find(kOwn); at != std::string::npos; at = out.find(kOwn, at))
        out.erase(at, kOwn.size());
    return out;
}

Object::Object() : _id(NextInstanceId()), _life(std::make_shared<detail::Liveness>()) {}

Object::~Object() {
    _life->alive = false;
}

void RegisterTypeName(const std::type_info& type, std::string name, std::string qualifiedName) {
    if (qualifiedName.empty()) qualifiedName = name;
    Names()[std::type_index(type)] = {std::move(name), std::move(qualifiedName)};
}

std::string QualifiedTypeNameOf(const std::type_info& type) {
    auto it = Names().find(std::type_index(type));
    if (it != Names().end()) return it->second.qualified;
    std::string full = Demangle(type.name());
    // "a::b::C<d::E>" reads better as "a.b.C<d.E>" in logs that print full type names.
    std::string out;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += full[i];
        }
    }
    return out;
}

std::string TypeNameOf(const std::type_info& type) {
    auto it = Names().find(std::type_index(type));
    if (it != Names().end()) return it->second.name;
    std::string full = Demangle(type.name());
    // Drop namespaces outside template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace engine
