// Inputs to the game's own readers that broke them once, kept so they stay fixed, and the shipped
// files, which must read without an error (else the suites above fuzz a reader that gave up).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FuzzTestSupport.h"
#include "GameTargets.h"

namespace {

class GameRegression : public robust::InputFuzz {
  protected:
    std::string Errors() const {
        std::string out;
        for (const auto& t : _log.Texts(engine::LogLevel::Error)) out += t + "\n";
        return out;
    }
};

TEST_F(GameRegression, TheShippedFilesReadWithoutAnError) {
    for (robust::GameConfig kind : robust::AllGameConfigs()) {
        if (kind == robust::GameConfig::TileConfig) continue;  // its input is a file of its own
        _log.Clear();
        robust::GameConfigText(kind, robust::ShippedFile(robust::GameConfigFile(kind)));
        EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0) << robust::GameConfigFile(kind) << "\n" << Errors();
    }
    for (const std::string& controller : robust::ShippedFiles("Animation/Characters")) {
        _log.Clear();
        robust::AnimatorControllerText(controller);
        EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0) << controller.substr(0, 200) << "\n" << Errors();
    }
    _log.Clear();
    robust::BuildNumberText(robust::ShippedFile("BuildPipeline/buildNumber.txt"));
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GameRegression, AnOverrideControllerThatIsItsOwnBaseIsAnError) {
    // Found by the controller suite: the file loaded its base, itself, again until the stack ran out.
    robust::AnimatorControllerText(R"({"controller": "Animation/Fuzz", "overrides": {}})");
    EXPECT_TRUE(_log.Contains("leads back to itself")) << _log.AllTexts().size();
}

}  // namespace

namespace {

TEST_F(GameRegression, DeeplyNestedInputsAreRefusedNotACrash) {
    const std::string deep = robust::Nested("[", "]", 200000);
    struct Case {
        const char* what;
        void (*target)(std::string_view);
        std::string text;
    };
    const Case cases[] = {
        {"consent file", robust::ConsentFileText, deep},
        {"consent keys", robust::ConsentFileText,
         R"({"applicableLaw":"","consentStatus":"UNKNOWN","keys":)" + deep + R"(,"values":[]})"},
        {"window list", robust::WindowListText, deep},
        {"window entry", robust::WindowListText, "[{\"Name\":" + deep + "}]"},
        {"controller", robust::AnimatorControllerText, deep},
        {"controller layers", robust::AnimatorControllerText, "{\"name\":\"X\",\"layers\":" + deep + "}"},
        {"geolocation body", robust::GeolocationAnswer,
         "HTTP/1.1 200 OK\r\nContent-Length: 400000\r\n\r\n" + deep},
    };
    for (const auto& c : cases) {
        _log.Clear();
        c.target(c.text);
        EXPECT_FALSE(HasFailure()) << c.what;
    }
    for (robust::GameConfig kind : robust::AllGameConfigs()) {
        _log.Clear();
        robust::GameConfigText(kind, deep);
        EXPECT_TRUE(_log.Contains(engine::LogLevel::Error, "nested deeper")) << robust::GameConfigFile(kind);
    }
}

}  // namespace
