#pragma once
// Converts a loosely typed value (as read from JSON) into a requested type, with the "en-US"
// conventions: text, bool, 32/64-bit integers and floats convert directly; any other type is read
// from the value's JSON text.
//
// A direct conversion that cannot be done (text that is no number, a number out of range) throws
// ObjectFormatter::CastError: the caller's operation fails, as a failed conversion of a loaded
// value must not pass for a value. Only the JSON path answers none (with warnings).
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace vorsk {

class ObjectFormatter {
  public:
    struct CastError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    template <class T>
    static std::optional<T> Cast(const nlohmann::json& value, bool debugging = true) {
        if constexpr (std::is_same_v<T, std::string>) {
            return TextOf(value);
        } else if constexpr (std::is_same_v<T, bool>) {
            return ToBool(value);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            return static_cast<int32_t>(
                ToInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        } else if constexpr (std::is_same_v<T, int64_t>) {
            return ToInteger(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        } else if constexpr (std::is_same_v<T, float>) {
            return static_cast<float>(ToDouble(value));
        } else {
            try {
                return nlohmann::json::parse(TextOf(value)).template get<T>();
            } catch (const std::exception& e) {
                if (debugging) engine::Log::Warning(std::string("[Type Formatter] ") + e.what());
                engine::Log::Warning("Unsupported type of reflection " +
                                     engine::QualifiedTypeNameOf(typeid(T)));
                return std::nullopt;
            }
        }
    }

    // The value's text form: a text as itself, a bool as True/False, a number in the invariant
    // form, null as the empty text, anything else as its JSON.
    static std::string TextOf(const nlohmann::json& value);
    static bool ToBool(const nlohmann::json& value);
    static double ToDouble(const nlohmann::json& value);
    // Rounds a fractional value half to even, as the culture's integer conversion does.
    static int64_t ToInteger(const nlohmann::json& value, int64_t min, int64_t max);
};

}  // namespace vorsk
