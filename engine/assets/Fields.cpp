/*
 * Turns JSON values into C++ field values and back for the kinds that need more than a template,
 * and builds the messages that say where a bad value sits. The header's traits call the detail
 * functions here with a type id and an untyped pointer. Those functions consult two process-wide
 * tables, one of custom readers and writers and one of enum names, so a type must be registered
 * before its values are read. A FieldContext travels through every read, carrying the current
 * path, the error count and the virtual lookups that resolve objects and assets. Failing readers
 * report through it and return false.
 */
#include "engine/assets/Fields.h"

#include <cmath>

#include "engine/assets/Registry.h"
#include "engine/core/Log.h"

namespace engine {

// ---- context ---------------------------------------------------------------------------------

namespace {
// Built by appending: GCC 12 warns falsely on operator+ chains of short strings at -O3.
std::string Wrapped(char open, std::string_view text, char close) {
    // A zero open or close character means no delimiter on that side, which is how PushField
    // leaves the first segment bare.
    std::string out;
    out.reserve(text.size() + 2);
    if (open) out.push_back(open);
    out.append(text);
    if (close) out.push_back(close);
    return out;
}
}  // namespace

void FieldContext::PushField(std::string_view name) {
    // Each segment carries its own punctuation, so fieldPath can simply concatenate and Pop
    // removes a name together with its dot or brackets. Pushing "states", 2 and "minValue" stores
    // "states", "[2]" and ".minValue".
    _path.push_back(Wrapped(_path.empty() ? 0 : '.', name, 0));
}
void FieldContext::PushIndex(size_t index) {
    _path.push_back(Wrapped('[', std::to_string(index), ']'));
}
void FieldContext::PushKey(std::string_view key) {
    _path.push_back(Wrapped('[', key, ']'));
}
// Must balance one earlier push; FieldScope does this in its destructor, so early returns in a
// reader keep the path right. Popping an empty path does nothing.
void FieldContext::Pop() {
    if (!_path.empty()) _path.pop_back();
}
std::string FieldContext::fieldPath() const {
    std::string out;
    for (auto& p : _path) out += p;
    return out;
}

std::string FieldContext::Where() const {
    std::string out = file.empty() ? std::string("<data>") : file;
    std::string parts;
    auto add = [&](const std::string& what) {
        // The first part follows the colon added at the end, so it starts with a space; later
        // parts are separated by a comma.
        parts += parts.empty() ? " " : ", ";
        parts += what;
    };
    if (!object.empty()) add("object '" + object + "'");
    if (!component.empty()) add("component '" + component + "'");
    std::string f = fieldPath();
    if (!f.empty()) add("field '" + f + "'");
    return parts.empty() ? out : out + ":" + parts;
}

void FieldContext::Error(std::string_view message) {
    // Only errors count towards errorCount(); Warning logs the same location but leaves the count
    // alone.
    ++_errors;
    Log::Error(Where() + ": " + std::string(message));
}
void FieldContext::Warning(std::string_view message) {
    Log::Warning(Where() + ": " + std::string(message));
}

GameObject* FieldContext::FindObject(std::string_view ref) {
    // Only the first slash splits the reference: "worker/Arm/Hand" looks up the id "worker" and
    // then asks its transform for "Arm/Hand". Without a slash, substr(0, npos) is the whole text
    // and the object itself is returned.
    size_t slash = ref.find('/');
    GameObject* go = LookupId(ref.substr(0, slash));
    if (!go || slash == std::string_view::npos) return go;
    Transform* t = go->transform().Find(ref.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

// The base hooks resolve nothing, so a plain FieldContext reports object ids as dangling, while
// "$object" and "$asset" tokens read as none. A derived context overrides the ones it can answer.
GameObject* FieldContext::LookupId(std::string_view) {
    return nullptr;
}
Object* FieldContext::ExternalObject(const Json&) {
    return nullptr;
}
Json FieldContext::ObjectToJson(Object*) {
    return nullptr;
}
Json FieldContext::AssetToJson(const std::shared_ptr<void>& asset) {
    // The path is found by the asset's address. An asset with no known path is written as null,
    // which reads back as none.
    std::string path = Resources::PathOf(asset.get());
    return path.empty() ? Json() : Json(path);
}
std::shared_ptr<void> FieldContext::AssetFromToken(const Json&) {
    return nullptr;
}

// The article is part of the text because callers append it directly after "got ".
std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

namespace detail {

// ---- run-time registered kinds ---------------------------------------------------------------

namespace {
// Type-erased access to one registered kind. The void pointers must point at an object of exactly
// the type used as the key in CustomTypes(), since nothing here checks it.
struct CustomType {
    std::string name;
    std::function<bool(const Json&, void*, FieldContext&)> read;
    std::function<Json(const void*, FieldContext&)> write;
};
// The map is a function-local static, so it is constructed on first use and registrations made
// during static initialisation of other source files find it ready. Enums() works the same way.
std::unordered_map<std::type_index, CustomType>& CustomTypes() {
    static std::unordered_map<std::type_index, CustomType> types;
    return types;
}
std::unordered_map<std::type_index, EnumTable>& Enums() {
    static std::unordered_map<std::type_index, EnumTable> enums;
    return enums;
}
}  // namespace

void AddFieldType(std::type_index type, std::string name,
                  std::function<bool(const Json&, void*, FieldContext&)> read,
                  std::function<Json(const void*, FieldContext&)> write) {
    // Registering a type again replaces its earlier entry.
    CustomTypes()[type] = {std::move(name), std::move(read), std::move(write)};
}

bool HasCustom(const std::type_info& type) {
    // Looks only at custom kinds, not at registered structs. The shared_ptr traits use this to
    // choose between a registered reader and loading by resource path.
    return CustomTypes().count(type) > 0;
}

bool ReadCustom(const std::type_info& type, const Json& j, void* out, FieldContext& ctx) {
    // A custom reader takes precedence over a struct registration of the same type, and
    // WriteCustom keeps the same order so that both directions use the same format.
    auto it = CustomTypes().find(type);
    if (it != CustomTypes().end()) return it->second.read(j, out, ctx);
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info || info->kind != TypeKind::Struct) {
        ctx.Error("no field kind is registered for " + TypeNameOf(type));
        return false;
    }
    if (!j.is_object()) {
        ctx.Error("expected an object of " + info->name + " fields, got " + JsonKind(j));
        return false;
    }
    // Once the value is known to be an object the read counts as successful, whatever happens to
    // its single fields.
    ReadFields(*info, out, j, ctx);
    return true;
}

Json WriteCustom(const std::type_info& type, const void* value, FieldContext& ctx) {
    auto it = CustomTypes().find(type);
    if (it != CustomTypes().end()) return it->second.write(value, ctx);
    const TypeInfo* info = TypeRegistry::Find(type);
    // Unlike reading, writing an unregistered type reports no error and gives null.
    if (!info || info->kind != TypeKind::Struct) return nullptr;
    return WriteFields(*info, value, ctx);
}

void AddEnum(std::type_index type, EnumTable table) {
    Enums()[type] = std::move(table);
}

// The pointer stays valid when other enums are added, because unordered_map does not move its
// elements on rehash. Adding the same type again overwrites the table it points to.
const EnumTable* FindEnum(std::type_index type) {
    auto it = Enums().find(type);
    return it == Enums().end() ? nullptr : &it->second;
}

bool ReadEnum(std::type_index type, const std::string& typeName, const Json& j, int64_t& out,
              FieldContext& ctx) {
    const EnumTable* table = FindEnum(type);
    // Writes v only on a match, so a failed lookup leaves the caller's value alone. With no table
    // registered every name is unknown, and the message falls back to the type name passed in.
    auto byName = [&](const std::string& name, int64_t& v) {
        if (table)
            for (auto& [n, value] : table->entries)
                if (n == name) {
                    v = value;
                    return true;
                }
        ctx.Error("unknown " + (table ? table->name : typeName) + " name '" + name + "'");
        return false;
    };
    // Numbers are taken as they are, without checking them against the table, so this also works
    // for enums that were never registered.
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
    }
    if (j.is_string()) return byName(j.get<std::string>(), out);
    if (j.is_array()) {
        // Flags: the names are or-ed together.
        int64_t v = 0;
        for (auto& e : j) {
            if (!e.is_string()) {
                ctx.Error("expected " + (table ? table->name : typeName) + " names, got " + JsonKind(e));
                return false;
            }
            int64_t one = 0;
            if (!byName(e.get<std::string>(), one)) return false;
            v |= one;
        }
        // Assigned only after every name resolved, so one bad name leaves out unchanged. Names
        // with values 1 and 4 give 5; an empty array gives 0.
        out = v;
        return true;
    }
    ctx.Error("expected a " + (table ? table->name : typeName) + " name, got " + JsonKind(j));
    return false;
}

Json WriteEnum(std::type_index type, int64_t value) {
    // Only an exact match is written as a name, and the first entry wins if several share a value.
    // A combination such as 5, with entries only for 1 and 4, is written as the number 5, which
    // ReadEnum accepts.
    if (const EnumTable* t = FindEnum(type))
        for (auto& [n, v] : t->entries)
            if (v == value) return n;
    return value;
}

// ---- references ------------------------------------------------------------------------------

bool ReadRef(const Json& j, FieldContext& ctx, bool wantsObject, bool (*accepts)(Component*),
             const std::string& typeName, Object*& out) {
    // A true result with a null out means "none", while false means a problem was reported. Null,
    // an empty string and an external target that no longer resolves or has the wrong type all
    // read as none.
    out = nullptr;
    if (j.is_null()) return true;
    std::string id;
    std::string componentName;
    int index = 0;
    int slot = -1;
    if (j.is_string()) {
        id = j.get<std::string>();
        if (id.empty()) return true;
    } else if (j.is_object() && j.contains("$object")) {
        Object* o = ctx.ExternalObject(j);
        if (!o) return true;  // an outside target that is gone reads as none
        if (wantsObject) {
            if (auto* go = dynamic_cast<GameObject*>(o))
                out = go;
            else if (auto* c = dynamic_cast<Component*>(o))
                out = &c->gameObject();
        } else if (auto* c = dynamic_cast<Component*>(o); c && accepts(c)) {
            out = c;
        }
        return true;
    } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        // The contains() checks must come before each lookup, because operator[] on a const JSON
        // object has undefined behaviour for a missing key.
        id = j["ref"].get<std::string>();
        if (j.contains("component")) {
            if (!j["component"].is_string()) {
                ctx.Error("\"component\" must be a type name");
                return false;
            }
            componentName = j["component"].get<std::string>();
        }
        if (j.contains("index")) {
            if (!j["index"].is_number_integer() || j["index"].get<int>() < 0) {
                ctx.Error("\"index\" must be a non-negative integer");
                return false;
            }
            index = j["index"].get<int>();
        }
        // A slot that is negative or not an integer is ignored, and the search falls back to
        // component and index.
        if (j.contains("slot") && j["slot"].is_number_integer()) slot = j["slot"].get<int>();
    } else {
        ctx.Error("expected an object id or {\"ref\": id}, got " + JsonKind(j));
        return false;
    }

    GameObject* go = ctx.FindObject(id);
    if (!go) {
        ctx.Error("dangling reference '" + id + "'");
        return false;
    }
    // Must return before any use of accepts, which is null when the field wants a GameObject.
    if (wantsObject) {
        out = go;
        return true;
    }
    const auto& comps = go->components();
    // A slot is a raw position in the component list, counting components of every type, whereas
    // index counts only the matching ones. When a slot is given, component and index play no part
    // in the choice.
    if (slot >= 0) {
        if (slot < static_cast<int>(comps.size()) && accepts(comps[slot].get())) {
            out = comps[slot].get();
            return true;
        }
        ctx.Error("object '" + id + "' has no " + typeName + " at slot " + std::to_string(slot));
        return false;
    }
    const TypeInfo* named = nullptr;
    // "Transform" skips the registry and is matched by a dynamic_cast in the loop below.
    if (!componentName.empty() && componentName != "Transform") {
        named = TypeRegistry::Find(componentName);
        if (!named || named->kind != TypeKind::Component) {
            ctx.Error("unknown component type '" + componentName + "'");
            return false;
        }
    }
    int seen = 0;
    for (const auto& c : comps) {
        // Components queued for destruction are passed over and do not use up an index. The
        // field's own type must match even when the reference names another component type.
        if (c->engineState().destroyQueued || !accepts(c.get())) continue;
        if (named && !named->IsInstance(*c)) continue;
        if (componentName == "Transform" && !dynamic_cast<Transform*>(c.get())) continue;
        // seen counts the matches before this one, so index 0 takes the first. With index 1 the
        // first match compares 0 and moves on, and the second compares 1 and is returned.
        if (seen++ == index) {
            out = c.get();
            return true;
        }
    }
    ctx.Error("object '" + id + "' has no " + (componentName.empty() ? typeName : componentName) +
              (index > 0 ? " number " + std::to_string(index) : std::string()));
    return false;
}

bool ReadAssetPath(const Json& j, FieldContext& ctx, std::string& path, std::shared_ptr<void>& token) {
    // Leaves path and token untouched; the shared_ptr reader passes both in empty and takes that
    // as no asset.
    if (j.is_null()) return true;
    if (j.is_string()) {
        path = j.get<std::string>();
        return true;
    }
    if (j.is_object() && j.contains("$asset")) {
        token = ctx.AssetFromToken(j);
        return true;
    }
    ctx.Error("expected a resource path, got " + JsonKind(j));
    return false;
}

// ---- math ------------------------------------------------------------------------------------

bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, const char* what,
                const char* const* keys, FieldContext& ctx, int* count) {
    // Reads between minCount and maxCount numbers into out, which must have room for maxCount.
    // Elements the data does not supply keep what the caller put there, so callers preset their
    // defaults. On failure out may be partly filled, so they pass a scratch array instead of the
    // real value. Null keys turn the object form off; otherwise keys needs maxCount entries.
    if (j.is_array()) {
        int n = static_cast<int>(j.size());
        bool ok = n >= minCount && n <= maxCount;
        for (int i = 0; ok && i < n; ++i) ok = j[i].is_number();
        if (!ok) {
            ctx.Error(std::string("expected ") + what + ", got " + (j.empty() ? "an empty array" : j.dump()));
            return false;
        }
        for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
        if (count) *count = n;
        return true;
    }
    if (j.is_object() && keys) {
        // {"x": 1, "y": 2}: missing members are 0.
        int n = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            int k = -1;
            for (int i = 0; i < maxCount; ++i)
                if (it.key() == keys[i]) k = i;
            // An unknown member fails the whole value. Only the first maxCount keys are compared,
            // so "z" is rejected for a two-component vector.
            if (k < 0 || !it.value().is_number()) {
                ctx.Error(std::string("expected ") + what + ", got " + j.dump());
                return false;
            }
            out[k] = it.value().get<float>();
            // The count follows the highest member present, not how many there are, and is raised
            // to at least minCount. With limits 3 and 4, {"x": 1, "y": 2} counts as 3 and {"w": 1}
            // counts as 4.
            n = std::max(n, k + 1);
        }
        if (count) *count = std::max(n, minCount);
        return true;
    }
    ctx.Error(std::string("expected ") + what + ", got " + JsonKind(j));
    return false;
}

}  // namespace detail

bool FieldTraits<Vector2Int>::Read(const Json& j, Vector2Int& out, FieldContext& ctx) {
    // Stricter than the float vectors: there is no object form, and 1.0 is refused because it is
    // stored as a floating point number.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) {
        ctx.Error("expected an array of 2 integers, got " + JsonKind(j));
        return false;
    }
    out = {j[0].get<int>(), j[1].get<int>()};
    return true;
}

bool FieldTraits<Quaternion>::Read(const Json& j, Quaternion& out, FieldContext& ctx) {
    static const char* const keys[] = {"x", "y", "z", "w"};
    float f[4] = {0, 0, 0, 1};
    int n = 0;
    if (!detail::ReadFloats(j, f, 3, 4, "euler angles [x, y, z] or a quaternion [x, y, z, w]", keys, ctx, &n))
        return false;
    // The count decides the meaning: three values are Euler angles, four are a quaternion. In the
    // object form, naming "w" is what selects the quaternion.
    if (n == 3) {
        out = math::Euler(f[0], f[1], f[2]);
        return true;
    }
    // The data holds w last, but the constructor takes it first.
    Quaternion q(f[3], f[0], f[1], f[2]);
    float len = glm::length(q);
    // Written as a negated comparison so that NaN fails too. Checking before the division keeps
    // zero or infinite lengths out of the result; [0, 0, 0, 2] has length 2 and becomes [0, 0, 0,
    // 1].
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        ctx.Error("quaternion " + j.dump() + " has no length");
        return false;
    }
    out = q / len;
    return true;
}

bool FieldTraits<Color>::Read(const Json& j, Color& out, FieldContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Length, '#' and every digit are checked first, so the conversion below never sees the -1
        // that hex returns for a bad character.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
        if (!ok) {
            ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
            return false;
        }
        // Two hex digits become 0 to 1. "#FF8000" gives 255/255 = 1, 128/255 or about 0.502, and
        // 0, with alpha 1 because there is no fourth pair.
        auto byte = [&](size_t at) { return static_cast<float>(hex(s[at]) * 16 + hex(s[at + 1])) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    static const char* const keys[] = {"r", "g", "b", "a"};
    // Alpha is preset to 1, so [r, g, b] or an object without "a" is opaque.
    float f[4] = {0, 0, 0, 1};
    if (!detail::ReadFloats(j, f, 3, 4, "a colour [r, g, b, a] or \"#RRGGBBAA\"", keys, ctx)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldTraits<Rect>::Read(const Json& j, Rect& out, FieldContext& ctx) {
    static const char* const keys[] = {"x", "y", "width", "height"};
    float f[4] = {};
    // An array must have all four numbers, but the object form may leave members out, and those
    // stay 0.
    if (!detail::ReadFloats(j, f, 4, 4, "a rectangle [x, y, width, height]", keys, ctx)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

namespace detail {
bool ReadLayerMask(const Json& j, int& out, FieldContext& ctx) {
    auto layerOf = [&](const Json& e, int& mask) {
        if (!e.is_string()) {
            ctx.Error("expected layer names, got " + JsonKind(e));
            return false;
        }
        int l = LayerMask::NameToLayer(e.get<std::string>());
        if (l < 0) {
            ctx.Error("unknown layer '" + e.get<std::string>() + "'");
            return false;
        }
        // Each name sets the bit of its layer number, so layers 0 and 3 give 1 | 8 = 9.
        mask |= 1 << l;
        return true;
    };
    if (j.is_number_integer()) {
        out = static_cast<int>(j.get<int64_t>());
        return true;
    }
    // Names are gathered in a local mask, so an unknown one leaves out as it was. An empty array
    // is valid and selects no layers.
    int mask = 0;
    if (j.is_string()) {
        if (!layerOf(j, mask)) return false;
    } else if (j.is_array()) {
        for (auto& e : j)
            if (!layerOf(e, mask)) return false;
    } else {
        ctx.Error("expected a layer mask (a number or layer names), got " + JsonKind(j));
        return false;
    }
    out = mask;
    return true;
}
}  // namespace detail

}  // namespace engine
