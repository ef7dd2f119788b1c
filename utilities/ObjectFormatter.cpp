#include "utilities/ObjectFormatter.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vorsk {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep; without this return, substr would throw on npos.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

double ParseDouble(const std::string& text) {
    // Commas are dropped wherever they stand: "1,234.5" gives 1234.5, and "1,2" gives 12.
    std::string t = Trim(text);
    // The culture's thousands separator is allowed in numeric text.
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    // from_chars rejects a leading plus but reads a minus itself.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    // Parsing must reach the end of the text, so "12abc" fails instead of passing as 12.
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        throw ObjectFormatter::CastError("Input string was not in a correct format: \"" + text + "\"");
    return v;
}

}  // namespace

std::string ObjectFormatter::TextOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case nlohmann::json::value_t::null:
            return {};
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case nlohmann::json::value_t::number_float: {
            // Shortest text that reads back as the same value.
            char buf[64];
            // The shortest form of a double fits easily in the buffer, so the error code is not
            // checked. The loop then turns 1e+30 into 1E+30.
            auto res = std::to_chars(buf, buf + sizeof buf, value.get<double>());
            std::string out(buf, res.ptr);
            for (char& c : out)
                if (c == 'e') c = 'E';
            return out;
        }
        default:
            // Arrays and objects come out as compact JSON, which Cast parses again for its other
            // target types.
            return value.dump();
    }
}

bool ObjectFormatter::ToBool(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return value.get<double>() != 0;
        case nlohmann::json::value_t::null:
            return false;
        case nlohmann::json::value_t::string: {
            // Case and outer whitespace are ignored, so " TRUE " is true, but "1" throws even
            // though the number 1 is true.
            std::string t = Lower(Trim(value.get<std::string>()));
            if (t == "true") return true;
            if (t == "false") return false;
            throw CastError("String was not recognized as a valid Boolean: \"" + value.get<std::string>() +
                            "\"");
        }
        default:
            throw CastError("Unable to cast " + std::string(value.type_name()) + " to Boolean");
    }
}

double ObjectFormatter::ToDouble(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return value.get<double>();
        case nlohmann::json::value_t::null:
            return 0;
        case nlohmann::json::value_t::string:
            return ParseDouble(value.get<std::string>());
        default:
            throw CastError("Unable to cast " + std::string(value.type_name()) + " to Double");
    }
}

int64_t ObjectFormatter::ToInteger(const nlohmann::json& value, int64_t min, int64_t max) {
    // Both bounds are inclusive: with int32 limits, 2147483647 passes and 2147483648 throws.
    auto check = [&](long double v) {
        if (v < static_cast<long double>(min) || v > static_cast<long double>(max))
            throw CastError("Value was either too large or too small for the integer type");
    };
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer: {
            int64_t v = value.get<int64_t>();
            check(static_cast<long double>(v));
            return v;
        }
        case nlohmann::json::value_t::number_unsigned: {
            uint64_t v = value.get<uint64_t>();
            // Checked before the cast, which could otherwise turn a large unsigned value negative.
            check(static_cast<long double>(v));
            return static_cast<int64_t>(v);
        }
        // Stricter than ParseDouble: "1,000" and "2.5" throw here, although the JSON number 2.5
        // converts to 2.
        case nlohmann::json::value_t::string: {
            // Integer text only, as the integer conversion of text does.
            std::string t = Trim(value.get<std::string>());
            if (!t.empty() && t[0] == '+') t.erase(0, 1);
            long long v = 0;
            auto res = std::from_chars(t.data(), t.data() + t.size(), v);
            // Too many digits gets the range message; blank text falls through to the format
            // message below.
            if (t.empty() || res.ec == std::errc::result_out_of_range) {
                if (!t.empty())
                    throw CastError("Value was either too large or too small for the integer type");
            }
            if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
                throw CastError("Input string was not in a correct format: \"" + value.get<std::string>() +
                                "\"");
            check(static_cast<long double>(v));
            return static_cast<int64_t>(v);
        }
        default: {
            double d = ToDouble(value);
            // NaN compares false against both bounds, so check alone would let it through to the
            // cast.
            if (!std::isfinite(d))
                throw CastError("Value was either too large or too small for the integer type");
            // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. Rounding comes before
            // the range check, so 2147483647.4 still fits int32.
            double r = std::nearbyint(d);  // ties to even
            check(static_cast<long double>(r));
            return static_cast<int64_t>(r);
        }
    }
}

}  // namespace vorsk
