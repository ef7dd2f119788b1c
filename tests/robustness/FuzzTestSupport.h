#pragma once
// The fixture of the seeded suites: a broken rule fails the current test, and Feed hands a target
// its seeds and then mutations of them from a fixed seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Fuzz.h"
#include "engine/core/Log.h"

namespace robust {

class InputFuzz : public ::testing::Test {
  protected:
    void SetUp() override {
        SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { SetFailureHandler(nullptr); }

    // Seeds, then `count` mutations of them, each handed to `target`. Seeds that are not JSON get
    // byte edits only.
    template <class F>
    void Feed(F target, const std::vector<std::string>& seeds, int count, uint32_t seed) {
        Mutator m(seed);
        for (const auto& s : seeds) Run(target, s);
        std::vector<nlohmann::json> docs;
        for (const auto& s : seeds) docs.push_back(nlohmann::json::parse(s, nullptr, false));
        for (int i = 0; i < count && !HasFailure(); ++i) {
            size_t k = m.Below(seeds.size());
            std::string input = docs[k].is_discarded() ? m.MutateBytes(seeds[k]) : m.Mutate(docs[k]);
            Run(target, input);
        }
    }
    template <class F>
    void Run(F target, const std::string& input) {
        _log.Clear();
        target(input);
        if (HasFailure()) ADD_FAILURE() << "input: " << input.substr(0, 400);
    }
    engine::LogCapture _log;
};

}  // namespace robust
