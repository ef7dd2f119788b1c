#pragma once
// JSON read from files, parsed with a bound on nesting. Copying, printing and loading a document
// recurse once per level, so a file nested a hundred thousand levels deep would overflow the stack
// long after it parsed; refusing it at parse time turns that into an ordinary parse error.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Far deeper than any scene, record or setting the game writes.
constexpr int kMaxJsonDepth = 256;

// True when arrays and objects in `text` nest more than `maxDepth` deep. Brackets inside strings do
// not count; malformed text is left to the parser.
inline bool NestedDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// As nlohmann::json::parse, and throws (a std::exception) on malformed text and on nesting deeper
// than `maxDepth`. The depth is checked by a scan before the parse: the parser's per-value
// callback would cost a call for every value of every file.
template <class J = nlohmann::json>
J ParseJsonBounded(std::string_view text, int maxDepth = kMaxJsonDepth) {
    if (NestedDeeperThan(text, maxDepth))
        throw std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels");
    return J::parse(text);
}

}  // namespace engine
