/*
 * Keeps the process-wide table of registered types and uses it to move values between JSON and
 * live objects. Registration adds a record to one shared store; lookups then find it by name or
 * C++ type. The first use of a type's fields or methods merges those of its bases into a cached
 * flat list, rebuilt after a later registration. Reading and writing objects walk that list, and
 * scene event calls use the same records to turn a JSON description into something that can be
 * invoked on a component.
 */
#include "engine/assets/Registry.h"

#include <deque>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
struct Store {
    // Held by pointer so the raw pointers in both maps stay valid when this vector grows.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;  // short and qualified names; first wins
    std::unordered_map<std::type_index, TypeInfo*> byType;
    int generation = 0;
};
// Built on first call, so registrations run by static initialisers in other .cpp files find it
// ready whatever order they start in.
Store& S() {
    static Store store;
    return store;
}

bool IsReservedKey(const std::string& key) {
    return key == "type" || key == "enabled" || key == "id" || key.rfind("//", 0) == 0 ||
           key.rfind("$", 0) == 0;
}
}  // namespace

// A name already taken keeps its first type, while a type registered twice resolves to the latest
// record. The caller adds fields and methods through the returned reference, so nothing may
// flatten the type until its registration function has finished.
TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    Store& s = S();
    TypeInfo* raw = info.get();
    s.types.push_back(std::move(info));
    s.byName.emplace(raw->name, raw);
    s.byName.emplace(raw->qualifiedName, raw);
    s.byType[raw->type] = raw;
    ++s.generation;
    return *raw;
}

int TypeRegistry::generation() {
    return S().generation;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& m = S().byName;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& m = S().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : S().types) out.push_back(t.get());
    return out;
}

// ---- inherited fields ------------------------------------------------------------------------

namespace {
// Inherited fields expect a pointer to their own class, so each level wraps them with its upcast.
// With C deriving from B and B from A, a field of A is wrapped first with B-to-A, then with
// C-to-B, and a C pointer passes through both in reverse. Methods need no wrapping because they
// cast the component themselves.
void Flatten(const TypeInfo& t, std::vector<FieldInfo>& fields,
             std::vector<std::shared_ptr<const MethodInfo>>& methods, int depth) {
    if (depth > 16) return;  // a registration naming itself as its base
    for (const auto& b : t.bases) {
        const TypeInfo* base = TypeRegistry::Find(b.type);
        // An unregistered base contributes nothing; if it is registered later, the generation
        // change brings its fields in.
        if (!base) continue;
        std::vector<FieldInfo> baseFields;
        Flatten(*base, baseFields, methods, depth + 1);
        for (auto& f : baseFields) {
            FieldInfo adjusted;
            adjusted.name = f.name;
            adjusted.type = f.type;
            auto up = b.upcast;
            adjusted.read = [up, read = f.read](void* self, const Json& j, FieldContext& ctx) {
                return read(up(self), j, ctx);
            };
            adjusted.write = [up, write = f.write](const void* self, FieldContext& ctx) {
                return write(up(const_cast<void*>(self)), ctx);
            };
            // Left null when the base has none, since callers test it to tell whether a field can
            // be reset.
            if (f.reset) adjusted.reset = [up, reset = f.reset](void* self) { reset(up(self)); };
            fields.push_back(std::move(adjusted));
        }
    }
    for (const auto& f : t.fields) {
        // A field registered again in the derived class replaces the inherited one.
        std::erase_if(fields, [&](const FieldInfo& x) { return x.name == f.name; });
        // A replacement takes the derived position: base fields a, b with a registered again give
        // b, a, which is also the read order.
        fields.push_back(f);
    }
    for (const auto& m : t.methods) {
        // The list is shared across the recursion, so this also lets a later base replace an
        // earlier base's method of the same name.
        std::erase_if(methods, [&](const auto& x) { return x->name == m->name; });
        methods.push_back(m);
    }
}

void Refresh(const TypeInfo& t) {
    // The cached generation starts at -1 and the registry's at 0, so first use always builds. Any
    // registration makes every list stale, so field references must not be kept across one.
    if (t.flatGeneration_ == TypeRegistry::generation()) return;
    t.flat_.clear();
    t.flatMethods_.clear();
    Flatten(t, t.flat_, t.flatMethods_, 0);
    t.flatGeneration_ = TypeRegistry::generation();
}
}  // namespace

const std::vector<FieldInfo>& TypeInfo::allFields() const {
    Refresh(*this);
    return flat_;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : allFields())
        if (f.name == n) return &f;
    return nullptr;
}

// Shares ownership, so the method outlives a rebuild of the flat list.
std::shared_ptr<const MethodInfo> TypeInfo::FindMethod(std::string_view n) const {
    Refresh(*this);
    for (const auto& m : flatMethods_)
        if (m->name == n) return m;
    return nullptr;
}

void ReadFields(const TypeInfo& type, void* self, const Json& fields, FieldContext& ctx) {
    if (!fields.is_object()) return;
    // Registration order, not key order: setters may depend on fields set before them.
    const auto& all = type.allFields();
    for (const FieldInfo& f : all) {
        auto it = fields.find(f.name);
        if (it == fields.end()) continue;
        FieldScope scope(ctx, f.name);
        // A throwing field is reported under its own name and the remaining fields are still read.
        try {
            f.read(self, *it, ctx);
        } catch (const std::exception& e) {
            ctx.Error(e.what());
        }
    }
    // Second pass over the data's keys, to report misspelt names that the first pass silently
    // passes by.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (IsReservedKey(key) || type.FindField(key)) continue;
        FieldScope scope(ctx, key);
        ctx.Warning(type.name + " has no serialised field '" + key + "'");
    }
}

// Unlike reading, an exception from a field's writer reaches the caller.
Json WriteFields(const TypeInfo& type, const void* self, FieldContext& ctx) {
    Json out = Json::object();
    for (const auto& f : type.allFields()) {
        FieldScope scope(ctx, f.name);
        out[f.name] = f.write(self, ctx);
    }
    return out;
}

namespace detail {

// "Brimvale.TileView" gives the short name "TileView" and keeps the whole as qualified; without a
// dot both are the same.
void SplitTypeName(const std::string& given, std::string& shortName, std::string& qualified) {
    qualified = given;
    size_t dot = given.rfind('.');
    shortName = dot == std::string::npos ? given : given.substr(dot + 1);
}

// ---- scene event calls -----------------------------------------------------------------------

bool ReadSceneCall(const Json& j, FieldContext& ctx, const std::type_info* dynamicArg,
                   const std::string& dynamicArgName, SceneCallParts& out) {
    // Each failure reports an error and returns at once, possibly with `out` partly filled, so use
    // it only after true.
    if (!j.is_object()) {
        ctx.Error("expected {\"target\", \"component\", \"method\"}, got " + JsonKind(j));
        return false;
    }
    auto text = [&](const char* key, std::string& value) {
        if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
            ctx.Error(std::string("a call needs \"") + key + "\"");
            return false;
        }
        value = j[key].get<std::string>();
        return true;
    };
    if (!text("component", out.component) || !text("method", out.method)) return false;
    if (!j.contains("target")) {
        ctx.Error("a call needs \"target\"");
        return false;
    }
    Object* targetObject = nullptr;
    {
        // Ends with the block, so later errors are not reported under "target".
        FieldScope scope(ctx, "target");
        if (!ReadRef(j["target"], ctx, true, nullptr, "GameObject", targetObject)) return false;
    }
    auto* go = static_cast<GameObject*>(targetObject);
    if (!go) {
        ctx.Error("a call needs a target object");
        return false;
    }
    out.object = go;
    const bool hasArgument = j.contains("argument");

    if (out.component == "GameObject") {
        // The object's own switch, common on buttons.
        if (out.method != "SetActive") {
            ctx.Error("GameObject has no event method '" + out.method + "'");
            return false;
        }
        if (!hasArgument || !j["argument"].is_boolean()) {
            ctx.Error("GameObject.SetActive needs \"argument\": true or false");
            return false;
        }
        bool value = j["argument"].get<bool>();
        // The call needs some component to reach the object through, and the transform serves.
        out.target = &go->transform();
        out.invoke = [value](Component& c) { c.gameObject().SetActive(value); };
        out.writeArgument = [value](FieldContext&) { return Json(value); };
        return true;
    }

    const TypeInfo* type = TypeRegistry::Find(out.component);
    if (!type || type->kind != TypeKind::Component) {
        ctx.Error("unknown component type '" + out.component + "'");
        return false;
    }
    Component* target = nullptr;
    // The first match in component order wins, and a base type's name also matches components of
    // derived classes.
    for (const auto& c : go->components())
        if (type->IsInstance(*c)) {
            target = c.get();
            break;
        }
    if (!target) {
        ctx.Error("object '" + go->name() + "' has no " + out.component);
        return false;
    }
    // Searched on the named type, not the component's actual one, so a method registered only on a
    // derived class is not found.
    auto method = type->FindMethod(out.method);
    if (!method) {
        ctx.Error(out.component + " has no event method '" + out.method + "'");
        return false;
    }
    out.target = target;
    if (method->arity == 0) {
        if (hasArgument) ctx.Warning(out.component + "." + out.method + " takes no argument; it is ignored");
        out.invoke = method->call;
        return true;
    }
    // A static argument takes precedence over the value the event passes.
    if (hasArgument) {
        FieldScope scope(ctx, "argument");
        return method->bind(j["argument"], ctx, out.invoke, out.writeArgument);
    }
    if (!dynamicArg) {
        ctx.Error(out.component + "." + out.method + " needs an \"argument\" (" + method->argTypeName + ")");
        return false;
    }
    // Types must match exactly, with no conversion: an event passing int cannot feed a float
    // method, though one taking const float& counts as float.
    if (std::type_index(*dynamicArg) != method->argType) {
        ctx.Error(out.component + "." + out.method + " takes " + method->argTypeName + ", the event passes " +
                  dynamicArgName);
        return false;
    }
    // The value is known only when the event fires, so the method is stored here and `invoke` is
    // left unset.
    out.dynamicMethod = method;
    return true;
}

// `arg` must point at the method's argType, because the cast behind callWith is unchecked. Methods
// without an argument have no callWith and are skipped.
void CallWithArgument(const MethodInfo& method, Component& target, const void* arg) {
    if (method.callWith) method.callWith(target, arg);
}

}  // namespace detail

}  // namespace engine
