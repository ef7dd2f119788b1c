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
        for (const auto& t : log_.Texts(engine::LogLevel::Error)) out += t + "\n";
        return out;
    }
};

TEST_F(GameRegression, TheShippedFilesReadWithoutAnError) {
    for (robust::GameConfig kind : robust::AllGameConfigs()) {
        if (kind == robust::GameConfig::TileConfig) continue;  // its input is a file of its own
        log_.Clear();
        robust::GameConfigText(kind, robust::ShippedFile(robust::GameConfigFile(kind)));
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0) << robust::GameConfigFile(kind) << "\n" << Errors();
    }
    for (const std::string& controller : robust::ShippedFiles("Animation/Characters")) {
        log_.Clear();
        robust::AnimatorControllerText(controller);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0) << controller.substr(0, 200) << "\n" << Errors();
    }
    log_.Clear();
    robust::BuildNumberText(robust::ShippedFile("BuildPipeline/buildNumber.txt"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(GameRegression, AnOverrideControllerThatIsItsOwnBaseIsAnError) {
    // Found by the controller suite: the file loaded its base, itself, again until the stack ran out.
    robust::AnimatorControllerText(R"({"controller": "Animation/Fuzz", "overrides": {}})");
    EXPECT_TRUE(log_.Contains("leads back to itself")) << log_.AllTexts().size();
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
        log_.Clear();
        c.target(c.text);
        EXPECT_FALSE(HasFailure()) << c.what;
    }
    for (robust::GameConfig kind : robust::AllGameConfigs()) {
        log_.Clear();
        robust::GameConfigText(kind, deep);
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "nested deeper")) << robust::GameConfigFile(kind);
    }
}

}  // namespace
