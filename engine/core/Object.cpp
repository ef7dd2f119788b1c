#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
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
// Registered names, and the names worked out from the C++ type for the rest: demangling is costly
// and boot logs ask for the same command types again and again, so each is worked out once.
struct NameTables {
    std::mutex lock;
    std::unordered_map<std::type_index, TypeNames> registered;
    std::unordered_map<std::type_index, TypeNames> derived;
};
NameTables& Tables() {
    static NameTables tables;
    return tables;
}
TypeNames Derive(const std::type_info& type);
const TypeNames& NamesOf(const std::type_info& type) {
    NameTables& t = Tables();
    std::lock_guard<std::mutex> hold(t.lock);
    std::type_index key(type);
    if (auto it = t.registered.find(key); it != t.registered.end()) return it->second;
    if (auto it = t.derived.find(key); it != t.derived.end()) return it->second;
    return t.derived.emplace(key, Derive(type)).first->second;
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

namespace {
std::string Dotted(const std::string& full) {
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
}  // namespace

std::string DottedName(const char* mangled) {
    return Dotted(Demangle(mangled));
}

Object::Object() : _id(NextInstanceId()), _life(std::make_shared<detail::Liveness>()) {}

Object::~Object() {
    _life->alive = false;
}

void RegisterTypeName(const std::type_info& type, std::string name, std::string qualifiedName) {
    if (qualifiedName.empty()) qualifiedName = name;
    NameTables& t = Tables();
    std::lock_guard<std::mutex> hold(t.lock);
    t.registered[std::type_index(type)] = {std::move(name), std::move(qualifiedName)};
}

std::string QualifiedTypeNameOf(const std::type_info& type) {
    return NamesOf(type).qualified;
}

std::string TypeNameOf(const std::type_info& type) {
    return NamesOf(type).name;
}

namespace {
TypeNames Derive(const std::type_info& type) {
    std::string full = Demangle(type.name());
    TypeNames out;
    out.qualified = Dotted(full);
    // The short name drops namespaces outside template arguments.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    out.name = full.substr(start);
    return out;
}
}  // namespace

}  // namespace engine
