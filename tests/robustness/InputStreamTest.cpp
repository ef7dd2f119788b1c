// Seeded streams through the whole input pipeline: random bytes, and streams made of the moves
// that have broken the game before (a press never released, two drags of finger 0, a finger held
// while the app is away), each against a freshly loaded game scene with the invariants checked
// every frame.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Fuzz.h"
#include "InputStream.h"

namespace {

class InputStreams : public ::testing::Test {
  protected:
    void SetUp() override {
        robust::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override { robust::SetFailureHandler(nullptr); }
};

std::string Event(uint8_t op, uint8_t a, uint8_t b, uint8_t c) {
    return std::string{static_cast<char>(op), static_cast<char>(a), static_cast<char>(b),
                       static_cast<char>(c)};
}

TEST_F(InputStreams, DecodingIsBoundedAndKeepsPointsNearTheScreen) {
    std::mt19937 rng(3);
    std::string bytes(100000, '\0');
    for (char& ch : bytes) ch = static_cast<char>(rng());
    const app::Script script = robust::DecodeInputStream(bytes, 5.0, 720, 1280);
    ASSERT_FALSE(script.commands.empty());
    EXPECT_LE(script.commands.size(), robust::kMaxInputEvents);
    for (const auto& c : script.commands) {
        EXPECT_GE(c.time, 5.0);
        EXPECT_LE(c.time, 5.0 + robust::kMaxInputSeconds + 4.0);
        EXPECT_GE(c.from.x, -0.06f * 720);
        EXPECT_LE(c.from.x, 1.06f * 720);
        EXPECT_GE(c.from.y, -0.06f * 1280);
        EXPECT_LE(c.from.y, 1.06f * 1280);
    }
    EXPECT_TRUE(robust::DecodeInputStream("abc", 0, 720, 1280).commands.empty());  // a short tail
}

TEST_F(InputStreams, KnownHardSequencesKeepTheInvariants) {
    // The low four bits pick the event kind (see DecodeInputStream), the high four the frames after.
    const std::string missingUp = Event(0x90 | 9, 4, 0, 3)    // drag a character to an area
                                  + Event(0x20, 0, 120, 120)  // finger 0 down
                                  + Event(0x21, 0, 200, 40)   // moves
                                  + Event(0xf0, 0, 10, 10)    // down again with no up
                                  + Event(0xf3, 0, 10, 10);   // one up
    const std::string twoDrags = Event(0x10 | 9, 7, 1, 2) + Event(0x40 | 9, 13, 2, 5) + Event(10, 250, 0, 0);
    const std::string heldAway = Event(0x30, 0, 128, 128) + Event(0x31, 0, 30, 200) + Event(0x27, 0, 0, 0) +
                                 Event(0x31, 0, 250, 250) + Event(0x28, 1, 0, 0) + Event(0x28, 0, 0, 0) +
                                 Event(0x27, 1, 0, 0) + Event(0x33, 0, 250, 250);
    const std::string keysAndWheel = Event(0x14, 0, 128, 128) + Event(0x16, 0, 0, 0) +
                                     Event(0x15, 255, 0, 0) + Event(0x15, 0, 0, 0) + Event(0x16, 2, 0, 0);
    // A drag of a character begun while the app is out of focus, then paused.
    const std::string pressWhileAway = Event(0x07, 0, 0, 0) + Event(0x49, 9, 0, 1) + Event(0x27, 1, 0, 0) +
                                       Event(0x08, 1, 0, 0) + Event(0x49, 9, 3, 1) + Event(0x28, 0, 0, 0);
    for (const std::string& stream : {missingUp, twoDrags, heldAway, keysAndWheel, pressWhileAway}) {
        robust::InputStream(stream);
        if (HasFailure()) return;
    }
}

TEST_F(InputStreams, SeededRandomStreamsKeepTheInvariants) {
    std::mt19937 rng(11);
    for (int n = 0; n < 12 && !HasFailure(); ++n) {
        std::string bytes(4 * (20 + rng() % 60), '\0');
        for (char& ch : bytes) ch = static_cast<char>(rng());
        robust::InputStream(bytes);
        if (HasFailure()) ADD_FAILURE() << "stream " << n << " of seed 11";
    }
}

}  // namespace
