#pragma once
// Dynamically typed values passed to and returned from cheats: a value of any type together with
// how to show it as text, read it as a number or walk it as a sequence.
#include <any>
#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "cheats/core/CheatDeclarations.h"
#include "engine/core/Object.h"

namespace vorsk {

// A refresh callback handed to listener cheats; compared by identity, so the same callback can
// later be unsubscribed.
class CheatCallback {
  public:
    CheatCallback() = default;
    explicit CheatCallback(std::function<void()> fn)
        : _fn(std::make_shared<std::function<void()>>(std::move(fn))) {}
    void operator()() const {
        if (_fn && *_fn) (*_fn)();
    }
    explicit operator bool() const { return _fn != nullptr; }
    const void* Identity() const { return _fn.get(); }
    bool operator==(const CheatCallback& o) const { return _fn == o._fn; }

  private:
    std::shared_ptr<std::function<void()>> _fn;
};

// Thrown when a text (or other) argument cannot become the parameter's type; the registry does not
// catch it, so it reaches whoever invoked the cheat.
class CheatArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace cheats_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

std::string FloatText(double v);
bool ParseDouble(const std::string& text, double& out);
bool ParseBool(const std::string& text, bool& out);
template <class T>
std::string TextOf(const T& v);
}  // namespace cheats_detail

class CheatValue {
  public:
    CheatValue() = default;
    CheatValue(const char* text) : CheatValue(std::string(text)) {}  // NOLINT: texts come from scripts
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, CheatValue> && !std::is_same_v<std::decay_t<T>, std::any>)
        CheatValue(T&& v)  // NOLINT: any value converts
    {
        using V = std::decay_t<T>;
        _value = V(std::forward<T>(v));
        _text = [](const std::any& a) { return cheats_detail::TextOf(*std::any_cast<V>(&a)); };
        if constexpr (std::is_arithmetic_v<V>)
            _number = [](const std::any& a, double& out) {
                out = static_cast<double>(*std::any_cast<V>(&a));
                return true;
            };
        else if constexpr (std::is_enum_v<V>)
            _number = [](const std::any& a, double& out) {
                out = static_cast<double>(static_cast<int64_t>(*std::any_cast<V>(&a)));
                return true;
            };
        if constexpr (cheats_detail::IsVector<V>::value)
            _elements = [](const std::any& a) {
                std::vector<CheatValue> out;
                for (const auto& e : *std::any_cast<V>(&a)) out.emplace_back(e);
                return out;
            };
    }

    bool HasValue() const { return _value.has_value(); }
    const std::any& Any() const { return _value; }
    const std::type_info& Type() const { return _value.type(); }
    template <class T>
    const T* As() const {
        return std::any_cast<T>(&_value);
    }
    // "" for an empty value.
    std::string ToString() const { return _text ? _text(_value) : std::string(); }
    // Numbers, bools and their texts; false when it is none of these.
    bool TryNumber(double& out) const;
    bool ToBool() const;
    float ToFloat() const;
    // The values of a sequence (an enumerator's result); empty for anything else.
    std::vector<CheatValue> Elements() const {
        return _elements ? _elements(_value) : std::vector<CheatValue>{};
    }

  private:
    std::any _value;
    std::string (*_text)(const std::any&) = nullptr;
    bool (*_number)(const std::any&, double&) = nullptr;
    std::vector<CheatValue> (*_elements)(const std::any&) = nullptr;
};

using CheatArgs = std::vector<CheatValue>;

namespace cheats_detail {

template <class T>
std::string TextOf(const T& v) {
    if constexpr (std::is_same_v<T, std::string>)
        return v;
    else if constexpr (std::is_same_v<T, bool>)
        return v ? "True" : "False";
    else if constexpr (std::is_same_v<T, char>)
        return std::string(1, v);
    else if constexpr (std::is_floating_point_v<T>)
        return FloatText(static_cast<double>(v));
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(v);
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<int64_t>(v));
    else if constexpr (requires { v.ToString(); })
        return v.ToString();
    else
        return engine::TypeName<T>();
}

// How a parameter of type T takes an argument. Interfaces (callbacks) pass unchanged.
template <class T>
struct ParamTraits {
    static constexpr bool kInterface = std::is_same_v<T, CheatCallback>;
    static std::any Convert(const CheatValue& in) {
        if (const T* same = in.As<T>()) return *same;
        if constexpr (kInterface) {
            return in.Any();
        } else if constexpr (std::is_same_v<T, std::string>) {
            return in.ToString();
        } else if constexpr (std::is_same_v<T, char>) {
            const std::string t = in.ToString();
            if (t.size() != 1) throw CheatArgumentError("Cannot convert \"" + t + "\" to a character");
            return t[0];
        } else if constexpr (std::is_same_v<T, bool>) {
            bool b = false;
            if (const std::string* s = in.As<std::string>()) {
                if (!ParseBool(*s, b)) throw CheatArgumentError("Cannot convert \"" + *s + "\" to a bool");
                return b;
            }
            double d = 0;
            if (!in.TryNumber(d)) throw CheatArgumentError("Cannot convert " + Describe(in) + " to a bool");
            return d != 0;
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (const std::string* s = in.As<std::string>()) {
                if constexpr (std::is_integral_v<T>) {
                    T v{};
                    const char* b = s->data();
                    const char* e = b + s->size();
                    if (b != e && *b == '+') ++b;
                    auto r = std::from_chars(b, e, v);
                    if (b == e || r.ec != std::errc() || r.ptr != e)
                        throw CheatArgumentError("Cannot convert \"" + *s + "\" to " + engine::TypeName<T>());
                    return v;
                } else {
                    double d = 0;
                    if (!ParseDouble(*s, d))
                        throw CheatArgumentError("Cannot convert \"" + *s + "\" to " + engine::TypeName<T>());
                    return static_cast<T>(d);
                }
            }
            double d = 0;
            if (!in.TryNumber(d))
                throw CheatArgumentError("Cannot convert " + Describe(in) + " to " + engine::TypeName<T>());
            return static_cast<T>(d);
        } else {
            throw CheatArgumentError("Cannot convert " + Describe(in) + " to " + engine::TypeName<T>());
        }
    }
    static std::string Describe(const CheatValue& in) {
        return in.HasValue() ? "\"" + in.ToString() + "\"" : std::string("an empty value");
    }
};

}  // namespace cheats_detail

}  // namespace vorsk
