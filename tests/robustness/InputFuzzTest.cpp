// Many generated inputs per reader, from fixed seeds: none may crash, hang, touch another record or
// leave a file outside its folder (the targets check the last two).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Fuzz.h"
#include "Targets.h"
#include "engine/core/Log.h"

namespace {

class InputFuzz : public ::testing::Test {
  protected:
    void SetUp() override {
        robust::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { robust::SetFailureHandler(nullptr); }

    // Seeds, then `count` mutations of them, each handed to `target`.
    template <class F>
    void Feed(F target, const std::vector<std::string>& seeds, int count, uint32_t seed) {
        robust::Mutator m(seed);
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
        log_.Clear();
        target(input);
        if (HasFailure()) ADD_FAILURE() << "input: " << input.substr(0, 400);
    }
    engine::LogCapture log_;
};

TEST_F(InputFuzz, SceneData) {
    Feed(robust::SceneText, {robust::SampleScene(), R"({"objects": []})"}, 1500, 11);
}

TEST_F(InputFuzz, ConfigAssets) {
    Feed(robust::ConfigAssetText, {robust::SampleConfigAsset()}, 250, 12);
}

TEST_F(InputFuzz, ResourcePaths) {
    std::vector<std::string> seeds = robust::OddTexts();
    for (const char* p :
         {"Prefabs/Good", "Configs/Leaf", "Texts/Hello", "../outside", "Prefabs/../../outside"})
        seeds.push_back(p);
    robust::Mutator m(13);
    for (const auto& s : seeds) Run(robust::ResourcePath, s);
    for (int i = 0; i < 800 && !HasFailure(); ++i)
        Run(robust::ResourcePath, m.MutateBytes(seeds[m.Below(seeds.size())]));
}

TEST_F(InputFuzz, SaveFiles) {
    Feed(robust::SaveFileText,
         {robust::SampleSave(), R"({"coinsAmount": 5.0, "isFirstLaunch": true})", R"({"SaveVersion": 2})"},
         150, 14);
}

TEST_F(InputFuzz, SaveKeys) {
    std::vector<std::string> seeds = robust::OddTexts();
    for (const char* k : {"PlayerModel", "Folder/Other", "Hotel_Roof", "../Saves/Other"}) seeds.push_back(k);
    robust::Mutator m(15);
    for (const auto& s : seeds) Run(robust::SaveKey, s);
    for (int i = 0; i < 80 && !HasFailure(); ++i)
        Run(robust::SaveKey, m.MutateBytes(seeds[m.Below(seeds.size())]));
}

TEST_F(InputFuzz, PreferenceFiles) {
    Feed(robust::PrefsText, {robust::SamplePrefs(), "{}"}, 300, 16);
}

TEST_F(InputFuzz, InputScripts) {
    // Scripts are lines, not JSON: byte mutations and line splices.
    std::string sample = robust::SampleScript();
    std::vector<std::string> lines;
    for (size_t at = 0, nl; at < sample.size(); at = nl + 1) {
        nl = sample.find('\n', at);
        lines.push_back(sample.substr(at, nl - at));
    }
    robust::Mutator m(17);
    Run(robust::ScriptText, sample);
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        std::string text;
        int n = 1 + static_cast<int>(m.Below(6));
        for (int k = 0; k < n; ++k) {
            std::string line = lines[m.Below(lines.size())];
            if (m.Chance(0.7)) line = m.MutateBytes(line);
            text += line + (m.Chance(0.9) ? "\n" : "\r\n");
        }
        Run(robust::ScriptText, text);
    }
}

}  // namespace
