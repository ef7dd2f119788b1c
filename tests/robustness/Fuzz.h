#pragma once
#include <filesystem>
// Deterministic input generation for the robustness suite and the libFuzzer targets: a seeded
// mutator over seed inputs, and the check that a target reports a broken rule through.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace robust {

// A broken rule (crash-free is checked by the sanitizers; these are the other rules). Tests set a
// handler that fails the current test; the fuzz targets abort so libFuzzer keeps the input.
using FailureHandler = std::function<void(const std::string&)>;
void SetFailureHandler(FailureHandler handler);
void Fail(const std::string& what);
inline void Check(bool ok, const std::string& what) {
    if (!ok) Fail(what);
}

// Values that have broken parsers before: wrong kinds, extreme numbers, odd texts.
const std::vector<nlohmann::json>& OddValues();
// Texts for names, keys and paths.
const std::vector<std::string>& OddTexts();

class Mutator {
  public:
    explicit Mutator(uint32_t seed) : _rng(seed) {}

    // One to four byte-level edits: flip, insert, delete, truncate, splice in a token.
    std::string MutateBytes(std::string text);
    // Replaces one to three nodes of the document (or their keys) with odd values.
    nlohmann::json MutateJson(nlohmann::json doc);
    // Either of the two, on the text of `doc`.
    std::string Mutate(const nlohmann::json& doc);

    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(_rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(_rng); }
    std::mt19937& rng() { return _rng; }

  private:
    nlohmann::json* RandomNode(nlohmann::json& doc);
    std::mt19937 _rng;
};

// `depth` levels of `open` ... `close` around `inner`: "[[[1]]]".
std::string Nested(std::string_view open, std::string_view close, int depth, std::string_view inner = "");

// The process's scratch folder (made empty on first use) and a whole-file write into it.
std::filesystem::path ScratchRoot();
void WriteFile(const std::filesystem::path& file, std::string_view text);

}  // namespace robust
