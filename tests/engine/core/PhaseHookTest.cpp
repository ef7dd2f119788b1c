#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// A hook that removes itself while it runs keeps its captures alive until it returns, and later
// frames do not call it again; hooks added meanwhile run from the next frame of their phase.
TEST(PhaseHookTest, AHookRemovingItselfFinishesItsRunAndIsNotCalledAgain) {
    Engine engine;
    std::vector<std::string> calls;
    int self = 0;
    auto text = std::make_shared<std::string>("self");
    self = engine.AddPhase(FramePhase::Tweens, [&engine, &calls, &self, text] {
        engine.RemovePhase(self);
        for (int i = 0; i < 64; ++i) engine.AddPhase(FramePhase::Physics, [] {});  // moves the list
        calls.push_back(*text);  // the capture is still alive here
    });
    engine.AddPhase(FramePhase::Physics, [&calls] { calls.push_back("physics"); });
    text.reset();
    engine.Step();
    engine.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "physics", "physics"}));
}

TEST(PhaseHookTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Engine engine;
    int after = 0;
    engine.AddPhase(FramePhase::Tweens, [] { throw std::runtime_error("boom"); });
    engine.AddPhase(FramePhase::Tweens, [&after] { ++after; });
    engine.Step();
    engine.Step();
    EXPECT_EQ(after, 2);
}

}  // namespace
