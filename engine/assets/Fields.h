#pragma once
// Serialised field values: how each kind of C++ value is read from and written to scene data.
//
// Built in: bool, integers, floating point, std::string, enums (by registered name), Vector2/3/4,
// Vector2Int, Quaternion, Color, Rect, std::vector, std::map / std::unordered_map,
// std::optional, layer masks (FieldSet::LayerMaskField), Ref<GameObject / Transform / any component> (objects
// of the same file by id), std::shared_ptr<asset> (by resource path), SceneEvent (SceneEvent.h). Structs
// registered with RegisterStruct and types registered with RegisterFieldType (Registry.h) plug in at run
// time.
//
// A reader returns false when it left the value as it was; every problem is reported once
// through the context, which names the file, the object, the component and the field.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;

// Where a value is being read or written, and how references and assets are looked up.
class FieldContext {
  public:
    FieldContext() = default;
    explicit FieldContext(std::string file, std::string object = {}, std::string component = {})
        : file(std::move(file)), object(std::move(object)), component(std::move(component)) {}
    virtual ~FieldContext() = default;
    FieldContext(const FieldContext&) = delete;
    FieldContext& operator=(const FieldContext&) = delete;

    std::string file;       // "Scenes/Game.json"
    std::string object;     // the object's name
    std::string component;  // the component's type name

    // The field path inside the current object, for messages ("states[2].minValue").
    void PushField(std::string_view name);
    void PushIndex(size_t index);
    void PushKey(std::string_view key);
    void Pop();
    std::string fieldPath() const;

    // "<file>: object 'X', component 'Y', field 'z': <message>" as one error line.
    void Error(std::string_view message);
    void Warning(std::string_view message);
    std::string Where() const;
    int errorCount() const { return _errors; }

    // An object of this file by id, or by "id/Child/Grandchild" below it.
    GameObject* FindObject(std::string_view ref);

    // Hooks of the loader and the cloner.
    virtual GameObject* LookupId(std::string_view id);
    virtual Object* ExternalObject(const Json& token);
    virtual Json ObjectToJson(Object* target);
    virtual Json AssetToJson(const std::shared_ptr<void>& asset);
    virtual std::shared_ptr<void> AssetFromToken(const Json& token);

  private:
    std::vector<std::string> _path;
    int _errors = 0;
};

// Pushes a field name for the lifetime of the scope.
class FieldScope {
  public:
    FieldScope(FieldContext& ctx, std::string_view name) : _ctx(ctx) { _ctx.PushField(name); }
    FieldScope(FieldContext& ctx, size_t index) : _ctx(ctx) { _ctx.PushIndex(index); }
    ~FieldScope() { _ctx.Pop(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

  private:
    FieldContext& _ctx;
};

template <class T>
struct FieldTraits;

template <class T>
bool ReadField(const Json& j, T& out, FieldContext& ctx) {
    return FieldTraits<T>::Read(j, out, ctx);
}
template <class T>
Json WriteField(const T& value, FieldContext& ctx) {
    return FieldTraits<T>::Write(value, ctx);
}

// A short description of a JSON value's kind for messages ("a string", "an array").
std::string JsonKind(const Json& j);

namespace detail {
bool ReadCustom(const std::type_info& type, const Json& j, void* out, FieldContext& ctx);
// True when RegisterFieldType registered a reader for the type.
bool HasCustom(const std::type_info& type);
Json WriteCustom(const std::type_info& type, const void* value, FieldContext& ctx);

struct EnumTable {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> entries;
};
const EnumTable* FindEnum(std::type_index type);
bool ReadEnum(std::type_index type, const std::string& typeName, const Json& j, int64_t& out,
              FieldContext& ctx);
Json WriteEnum(std::type_index type, int64_t value);

bool ReadRef(const Json& j, FieldContext& ctx, bool wantsObject, bool (*accepts)(Component*),
             const std::string& typeName, Object*& out);
template <class T>
bool IsComponentOf(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
}

bool ReadAssetPath(const Json& j, FieldContext& ctx, std::string& path, std::shared_ptr<void>& token);
// A layer mask held in an int: a number, a layer name, or an array of layer names.
bool ReadLayerMask(const Json& j, int& out, FieldContext& ctx);
}  // namespace detail

// ---- scalars ---------------------------------------------------------------------------------

template <>
struct FieldTraits<bool> {
    static bool Read(const Json& j, bool& out, FieldContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Error("expected true or false, got " + JsonKind(j));
            return false;
        }
        out = j.get<bool>();
        return true;
    }
    static Json Write(bool v, FieldContext&) { return v; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldTraits<T> {
    static bool Read(const Json& j, T& out, FieldContext& ctx) {
        long double v = 0;
        if (j.is_number_integer()) {
            v = j.is_number_unsigned() ? static_cast<long double>(j.get<uint64_t>())
                                       : static_cast<long double>(j.get<int64_t>());
        } else if (j.is_number_float() && std::fabs(j.get<double>()) < 9e18 &&
                   j.get<double>() == static_cast<double>(static_cast<int64_t>(j.get<double>()))) {
            v = j.get<double>();  // 3.0 is an integer
        } else {
            ctx.Error("expected an integer, got " + JsonKind(j));
            return false;
        }
        if (v < static_cast<long double>(std::numeric_limits<T>::min()) ||
            v > static_cast<long double>(std::numeric_limits<T>::max())) {
            ctx.Error("integer " + j.dump() + " is out of range");
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    static Json Write(T v, FieldContext&) { return v; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldTraits<T> {
    static bool Read(const Json& j, T& out, FieldContext& ctx) {
        if (!j.is_number()) {
            ctx.Error("expected a number, got " + JsonKind(j));
            return false;
        }
        out = static_cast<T>(j.get<double>());
        return true;
    }
    static Json Write(T v, FieldContext&) { return static_cast<double>(v); }
};

template <>
struct FieldTraits<std::string> {
    static bool Read(const Json& j, std::string& out, FieldContext& ctx) {
        if (!j.is_string()) {
            ctx.Error("expected a string, got " + JsonKind(j));
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, FieldContext&) { return v; }
};

// Enums by the names given to RegisterEnum; a number is taken as the value itself, and an array
// of names combines flags.
template <class T>
requires std::is_enum_v<T>
struct FieldTraits<T> {
    static bool Read(const Json& j, T& out, FieldContext& ctx) {
        int64_t v = 0;
        if (!detail::ReadEnum(typeid(T), TypeName<T>(), j, v, ctx)) return false;
        out = static_cast<T>(v);
        return true;
    }
    static Json Write(T v, FieldContext&) { return detail::WriteEnum(typeid(T), static_cast<int64_t>(v)); }
};

// ---- math ------------------------------------------------------------------------------------

namespace detail {
bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, const char* what,
                const char* const* keys, FieldContext& ctx, int* count = nullptr);
}

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const Json& j, V& out, FieldContext& ctx) {
        static const char* const keys[] = {"x", "y", "z", "w"};
        static const std::string what = "an array of " + std::to_string(N) + " numbers";
        float f[4] = {};
        if (!detail::ReadFloats(j, f, N, N, what.c_str(), keys, ctx)) return false;
        for (glm::length_t i = 0; i < N; ++i) out[i] = f[i];
        return true;
    }
    static Json Write(const V& v, FieldContext&) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i) a.push_back(static_cast<double>(v[i]));
        return a;
    }
};

template <>
struct FieldTraits<Vector2Int> {
    static bool Read(const Json& j, Vector2Int& out, FieldContext& ctx);
    static Json Write(const Vector2Int& v, FieldContext&) { return Json::array({v.x, v.y}); }
};

// Euler angles in degrees [x, y, z], or the quaternion itself [x, y, z, w].
template <>
struct FieldTraits<Quaternion> {
    static bool Read(const Json& j, Quaternion& out, FieldContext& ctx);
    static Json Write(const Quaternion& q, FieldContext&) {
        return Json::array({static_cast<double>(q.x), static_cast<double>(q.y), static_cast<double>(q.z),
                            static_cast<double>(q.w)});
    }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static bool Read(const Json& j, Color& out, FieldContext& ctx);
    static Json Write(const Color& c, FieldContext&) {
        return Json::array({static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b),
                            static_cast<double>(c.a)});
    }
};

// [x, y, width, height].
template <>
struct FieldTraits<Rect> {
    static bool Read(const Json& j, Rect& out, FieldContext& ctx);
    static Json Write(const Rect& r, FieldContext&) {
        return Json::array({static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                            static_cast<double>(r.height)});
    }
};

// ---- containers ------------------------------------------------------------------------------

// An array; a bad element is reported with its index and left out.
template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
    static bool Read(const Json& j, std::vector<T, A>& out, FieldContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array, got " + JsonKind(j));
            return false;
        }
        std::vector<T, A> result;
        result.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, i);
            T value{};
            if (ReadField(j[i], value, ctx)) result.push_back(std::move(value));
        }
        out = std::move(result);
        return true;
    }
    static Json Write(const std::vector<T, A>& v, FieldContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(WriteField(static_cast<const T&>(e), ctx));
        return a;
    }
};

namespace detail {
// Map keys: texts, integers and enums (by name), written as JSON object keys.
template <class K>
bool ReadKey(const std::string& text, K& out, FieldContext& ctx) {
    if constexpr (std::is_same_v<K, std::string>) {
        out = text;
        return true;
    } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        Json j = text;
        if constexpr (std::is_integral_v<K>) {
            try {
                size_t used = 0;
                long long v = std::stoll(text, &used);
                if (used != text.size()) throw std::invalid_argument(text);
                j = v;
            } catch (const std::exception&) {
                ctx.Error("key '" + text + "' is not an integer");
                return false;
            }
        }
        return ReadField(j, out, ctx);
    } else {
        static_assert(sizeof(K) == 0, "map keys must be strings, integers or enums");
    }
}
template <class K>
std::string WriteKey(const K& key, FieldContext& ctx) {
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_integral_v<K>)
        return std::to_string(key);
    else {
        Json j = WriteField(key, ctx);
        return j.is_string() ? j.get<std::string>() : j.dump();
    }
}
template <class M>
bool ReadMap(const Json& j, M& out, FieldContext& ctx) {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    M result;
    auto add = [&](const std::string& keyText, const Json& value) {
        FieldScope scope(ctx, keyText);
        K key{};
        if (!ReadKey(keyText, key, ctx)) return;
        V v{};
        if (ReadField(value, v, ctx)) result[std::move(key)] = std::move(v);
    };
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) add(it.key(), it.value());
    } else if (j.is_array()) {
        // [{"key": k, "value": v}, ...], for keys that read better as values.
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& e = j[i];
            if (!e.is_object() || !e.contains("key") || !e.contains("value")) {
                FieldScope scope(ctx, i);
                ctx.Error("expected {\"key\": ..., \"value\": ...}, got " + JsonKind(e));
                continue;
            }
            const Json& k = e["key"];
            add(k.is_string() ? k.get<std::string>() : k.dump(), e["value"]);
        }
    } else {
        ctx.Error("expected an object, got " + JsonKind(j));
        return false;
    }
    out = std::move(result);
    return true;
}
template <class M>
Json WriteMap(const M& m, FieldContext& ctx) {
    Json o = Json::object();
    for (const auto& [k, v] : m) o[WriteKey(k, ctx)] = WriteField(v, ctx);
    return o;
}
}  // namespace detail

template <class K, class V, class C, class A>
struct FieldTraits<std::map<K, V, C, A>> {
    static bool Read(const Json& j, std::map<K, V, C, A>& out, FieldContext& ctx) {
        return detail::ReadMap(j, out, ctx);
    }
    static Json Write(const std::map<K, V, C, A>& m, FieldContext& ctx) { return detail::WriteMap(m, ctx); }
};

template <class K, class V, class H, class E, class A>
struct FieldTraits<std::unordered_map<K, V, H, E, A>> {
    static bool Read(const Json& j, std::unordered_map<K, V, H, E, A>& out, FieldContext& ctx) {
        return detail::ReadMap(j, out, ctx);
    }
    static Json Write(const std::unordered_map<K, V, H, E, A>& m, FieldContext& ctx) {
        // Sorted keys keep written data stable.
        std::map<std::string, Json> sorted;
        for (const auto& [k, v] : m) sorted[detail::WriteKey(k, ctx)] = WriteField(v, ctx);
        return Json(sorted);
    }
};

// null for none.
template <class T>
struct FieldTraits<std::optional<T>> {
    static bool Read(const Json& j, std::optional<T>& out, FieldContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T v{};
        if (!ReadField(j, v, ctx)) return false;
        out = std::move(v);
        return true;
    }
    static Json Write(const std::optional<T>& v, FieldContext& ctx) {
        return v ? WriteField(*v, ctx) : Json();
    }
};

// ---- references ------------------------------------------------------------------------------

// An object of the same file: "id", "id/Child/Path", or {"ref": "id", "component": "Type",
// "index": n} for the n-th component of that registered type (or of the field's type when
// "component" is left out). null for none.
template <class T>
struct FieldTraits<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, FieldContext& ctx) {
        Object* o = nullptr;
        bool ok;
        if constexpr (std::is_same_v<T, GameObject>)
            ok = detail::ReadRef(j, ctx, true, nullptr, "GameObject", o);
        else
            ok = detail::ReadRef(j, ctx, false, &detail::IsComponentOf<T>, TypeName<T>(), o);
        if (!ok) return false;
        out = Ref<T>(dynamic_cast<T*>(o));
        return true;
    }
    static Json Write(const Ref<T>& r, FieldContext& ctx) { return ctx.ObjectToJson(r.get()); }
};

// An asset by resource path ("Prefabs/Worker"); null for none. Configuration assets, prefabs and
// every kind registered with Resources::RegisterLoader; a shared_ptr kind registered with
// RegisterFieldType is read by its own reader instead.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static bool Read(const Json& j, std::shared_ptr<T>& out, FieldContext& ctx) {
        // A kind registered with RegisterFieldType decides for itself.
        if (detail::HasCustom(typeid(std::shared_ptr<T>)))
            return detail::ReadCustom(typeid(std::shared_ptr<T>), j, &out, ctx);
        std::string path;
        std::shared_ptr<void> token;
        if (!detail::ReadAssetPath(j, ctx, path, token)) return false;
        if (token) {
            out = std::static_pointer_cast<T>(token);
            return true;
        }
        if (path.empty()) {
            out.reset();
            return true;
        }
        std::string error;
        auto asset = Resources::TryLoad<T>(path, &error);
        if (!asset) {
            ctx.Error(error.empty() ? "missing asset '" + path + "'" : error);
            return false;
        }
        out = std::move(asset);
        return true;
    }
    static Json Write(const std::shared_ptr<T>& v, FieldContext& ctx) {
        if (detail::HasCustom(typeid(std::shared_ptr<T>)))
            return detail::WriteCustom(typeid(std::shared_ptr<T>), &v, ctx);
        if (!v) return nullptr;
        return ctx.AssetToJson(
            std::shared_ptr<void>(v, const_cast<void*>(static_cast<const void*>(v.get()))));
    }
};

// ---- registered at run time ------------------------------------------------------------------

// Structs (RegisterStruct) and custom kinds (RegisterFieldType).
template <class T>
struct FieldTraits {
    static_assert(!std::is_pointer_v<T>, "hold scene objects in Ref<T> fields, assets in std::shared_ptr<T>");
    static bool Read(const Json& j, T& out, FieldContext& ctx) {
        return detail::ReadCustom(typeid(T), j, &out, ctx);
    }
    static Json Write(const T& v, FieldContext& ctx) { return detail::WriteCustom(typeid(T), &v, ctx); }
};

}  // namespace engine
