// Many generated inputs per reader, from fixed seeds: none may crash, hang, touch another record or
// leave a file outside its folder (the targets check the last two).
#include "FuzzTestSupport.h"
#include "Targets.h"

namespace {

using robust::InputFuzz;

TEST_F(InputFuzz, SceneData) {
    Feed(robust::SceneText, {robust::SampleScene(), R"({"objects": []})"}, 1500, 11);
}

TEST_F(InputFuzz, ConfigAssets) {
    Feed(robust::ConfigAssetText, {robust::SampleConfigAsset()}, 250, 12);
}

// The seeds mix paths that stay under the root with ones that climb out, so mutations start from
// both sides of that border.
TEST_F(InputFuzz, ResourcePaths) {
    std::vector<std::string> seeds = robust::OddTexts();
    for (const char* p :
         {"Prefabs/Good", "Configs/Leaf", "Texts/Hello", "../outside", "Prefabs/../../outside"})
        seeds.push_back(p);
    robust::Mutator m(13);
    // Seeds run unmutated first, and this loop goes through them all even after a failure; the
    // mutation loop below stops at the first one.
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
    // "../Saves/Other" steps out of the folder and into one called Saves, which a plain check for
    // a name prefix could miss.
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
    // Each pass cuts one line without its newline and moves to the character after it: for
    // "a\nb\n", `at` goes 0, 2, 4 and the loop ends.
    for (size_t at = 0, nl; at < sample.size(); at = nl + 1) {
        nl = sample.find('\n', at);
        lines.push_back(sample.substr(at, nl - at));
    }
    robust::Mutator m(17);
    Run(robust::ScriptText, sample);
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
        std::string text;
        // One to six lines, drawn with repeats, so commands can arrive doubled or out of order.
        int n = 1 + static_cast<int>(m.Below(6));
        for (int k = 0; k < n; ++k) {
            std::string line = lines[m.Below(lines.size())];
            // About three lines in ten stay whole, so a script can mix good lines with damaged
            // ones.
            if (m.Chance(0.7)) line = m.MutateBytes(line);
            text += line + (m.Chance(0.9) ? "\n" : "\r\n");
        }
        Run(robust::ScriptText, text);
    }
}

}  // namespace
