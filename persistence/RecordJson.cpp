/*
 * Checks the JSON kind of each record member before converting it, so a wrong kind ends in a
 * RecordFormatError that names the member, what it holds and what was expected. The Read template
 * in the header finds the member, skips missing and null ones, and picks the ReadValue overload by
 * the type of the field. The output is assigned only after the checks pass, so a throw leaves the
 * field as it was.
 */
#include "persistence/RecordJson.h"

#include <cmath>
#include <limits>

namespace vorsk {

namespace record_json {

std::string KindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "a value";
    }
}

void RequireObject(const nlohmann::json& j, const char* recordName) {
    if (!j.is_object())
        throw RecordFormatError(std::string("Cannot read ") + KindName(j) + " as " + recordName +
                                ": an object is expected");
}

namespace {
[[noreturn]] void WrongKind(const nlohmann::json& j, const char* name, const char* expected) {
    throw RecordFormatError(std::string("Member \"") + name + "\" holds " + KindName(j) + " where " +
                            expected + " is expected");
}
}  // namespace

void ReadValue(const nlohmann::json& j, const char* name, double& out) {
    // Integers pass as well, so 3 reads as 3.0.
    if (!j.is_number()) WrongKind(j, name, "a number");
    out = j.get<double>();
}

void ReadValue(const nlohmann::json& j, const char* name, bool& out) {
    if (!j.is_boolean()) WrongKind(j, name, "a boolean");
    out = j.get<bool>();
}

void ReadValue(const nlohmann::json& j, const char* name, int32_t& out) {
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // Unsigned goes first because the library's is_number_integer is true for unsigned values too.
    // A value such as 3000000000 is above 2147483647 and throws here instead of wrapping to a
    // negative number.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(hi)) WrongKind(j, name, "a 32-bit integer");
        out = static_cast<int32_t>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < lo || v > hi) WrongKind(j, name, "a 32-bit integer");
        out = static_cast<int32_t>(v);
    } else if (j.is_number_float()) {
        // 2.0 reads as 2; 2.5 is not an integer.
        double v = j.get<double>();
        // The negated range test also turns away NaN, which fails both comparisons. It must
        // precede the cast, since converting a double outside the int32_t range is undefined
        // behaviour.
        if (!(v >= lo && v <= hi) || std::trunc(v) != v) WrongKind(j, name, "a 32-bit integer");
        out = static_cast<int32_t>(v);
    } else {
        WrongKind(j, name, "an integer");
    }
}

void ReadValue(const nlohmann::json& j, const char* name, std::string& out) {
    if (!j.is_string()) WrongKind(j, name, "a string");
    out = j.get<std::string>();
}

}  // namespace record_json

}  // namespace vorsk
