// The game's own readers of outside data, fed the shipped files and seeded mutations of them: none
// may crash or hang, and each keeps the rule its target checks (a whole record read back, a list
// taken whole or not at all, one answer per request, a build number that saves record).
#include "FuzzTestSupport.h"
#include "GameTargets.h"

namespace {

class GameInputFuzz : public robust::InputFuzz {};

TEST_F(GameInputFuzz, ConsentFiles) {
    Feed(robust::ConsentFileText,
         {robust::SampleConsentFile(),
          R"({"applicableLaw":"","consentStatus":"UNKNOWN","keys":[],"values":[]})",
          R"({"applicableLaw":"CCPA","consentStatus":"OPTOUT","keys":["A","A","B"],"values":[true,false]})"},
         400, 21);
}

TEST_F(GameInputFuzz, WindowLists) {
    Feed(robust::WindowListText, {robust::SampleWindowList(), "[]"}, 400, 22);
}

TEST_F(GameInputFuzz, AnimatorControllers) {
    std::vector<std::string> seeds = robust::ShippedFiles("Animation");
    ASSERT_FALSE(seeds.empty());
    // An override of a shipped controller, and one that names itself as its base.
    seeds.push_back(R"({"controller": "Animation/Characters/Worker",
                        "overrides": {"IdleCastom": "Animation/Clips/Cleaning"}})");
    seeds.push_back(R"({"controller": "Animation/Fuzz", "overrides": {}})");
    Feed(robust::AnimatorControllerText, seeds, 300, 23);
}

TEST_F(GameInputFuzz, GeolocationAnswers) {
    // Answers are not JSON as a whole: byte edits of whole answers, and each part of a chunked one.
    const std::vector<std::string> seeds = {
        robust::SampleGeolocationAnswer(),
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"law\r\n9\r\n\": \"CCPA\"}\r\n0\r\n\r\n",
        "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n{}",
        "HTTP/1.1 200 OK\r\nContent-Length: 9999\r\n\r\n{\"law\": \"NONE\"}",
        "HTTP/1.0 200 OK\r\n\r\n{\"law\": \"GDPR\", \"country\": \"FR\"}",
    };
    Feed(robust::GeolocationAnswer, seeds, 150, 24);
    robust::Mutator m(25);
    for (int i = 0; i < 100 && !HasFailure(); ++i) {
        const std::string& seed = seeds[m.Below(seeds.size())];
        const size_t head = seed.find("\r\n\r\n") + 4;
        nlohmann::json body = nlohmann::json::parse(seed.substr(head), nullptr, false);
        Run(robust::GeolocationAnswer,
            seed.substr(0, head) + (body.is_discarded() ? seed.substr(head) : m.Mutate(body)));
    }
}

TEST_F(GameInputFuzz, BuildNumbers) {
    const std::vector<std::string> seeds = {robust::ShippedFile("BuildPipeline/buildNumber.txt"),
                                            " 42\n",
                                            "-7",
                                            "2147483647",
                                            "2147483648",
                                            "0x10",
                                            "12abc",
                                            "",
                                            "\xff"};
    Feed(robust::BuildNumberText, seeds, 300, 26);
}

TEST_F(GameInputFuzz, ConfigurationAssets) {
    uint32_t seed = 30;
    for (robust::GameConfig kind : robust::AllGameConfigs()) {
        SCOPED_TRACE(robust::GameConfigFile(kind));
        std::vector<std::string> seeds;
        if (kind == robust::GameConfig::TileConfig)
            seeds = robust::ShippedFiles("Configs/Tiles");
        else
            seeds.push_back(robust::ShippedFile(robust::GameConfigFile(kind)));
        Feed([kind](std::string_view text) { robust::GameConfigText(kind, text); }, seeds, 120, seed++);
    }
}

}  // namespace
