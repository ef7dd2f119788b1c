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

// As nlohmann::json::parse, and throws (a std::exception) on malformed text and on nesting deeper
// than `maxDepth`.
template <class J = nlohmann::json>
J ParseJsonBounded(std::string_view text, int maxDepth = kMaxJsonDepth) {
    return J::parse(text, [maxDepth](int depth, typename J::parse_event_t, J&) {
        if (depth > maxDepth)
            throw std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels");
        return true;
    });
}

}  // namespace engine
