/*
 * Turns version text into a VersionNumber and back, with -1 marking a component that was not
 * written.
 */
#include "persistence/BuildVersionData.h"

#include <charconv>
#include <vector>

namespace vorsk {

std::optional<VersionNumber> VersionNumber::Parse(std::string_view text) {
    std::vector<int32_t> parts;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string_view piece =
            text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty piece comes from text such as "1..4" or "1.4."; ten digits are enough for the
        // largest int32_t, 2147483647.
        if (piece.empty() || piece.size() > 10) return std::nullopt;
        int32_t value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars stops at the first character it can't use, so "4b" parses as 4 and only the
        // check on `end` rejects it.
        if (ec != std::errc() || end != piece.data() + piece.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (parts.size() > 4) return std::nullopt;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 2) return std::nullopt;
    // "1.4" becomes 1, 4, -1, -1, which ToString turns back into "1.4".
    parts.resize(4, -1);
    return VersionNumber(parts[0], parts[1], parts[2], parts[3]);
}

std::string VersionNumber::ToString() const {
    // Appended piece by piece: chained concatenation trips a false -Wrestrict in optimised GCC 12.
    std::string s = std::to_string(_major);
    s += '.';
    s += std::to_string(_minor);
    if (_build >= 0) {
        s += '.';
        s += std::to_string(_build);
        if (_revision >= 0) {
            s += '.';
            s += std::to_string(_revision);
        }
    }
    return s;
}

}  // namespace vorsk
