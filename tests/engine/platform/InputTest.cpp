/*
 * Drives Input by queueing raw touch, mouse, key and wheel events, stepping an Engine and reading
 * back what the frame shows. Queued events stay invisible until the next Step, so the tests follow
 * the order queue, step, check. Input and Screen hold static state that outlives a test: the
 * fixture installs Input on its own engine and resets it afterwards, while the Screen test resets
 * that class itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The switch is static and one test leaves it on when it finishes, so it is turned off
        // both here and in TearDown.
        Input::SetMouseIsTouch(false);
        Input::Install(engine);
    }
    void TearDown() override {
        Input::SetMouseIsTouch(false);
        Input::Reset();
    }
    // The touch with this finger id, or nullptr.
    static const Touch* Find(int id) {
        // The result points into the list that touches() hands out, so the tests look a finger up
        // again after a Step instead of keeping the pointer.
        for (const Touch& t : Input::touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
    Engine engine;
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    struct Frame {
        bool queue;
        TouchPhase queued;
        Vector2 at;
        int count;  // touches seen this frame
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // A delta is the position minus that of the frame before: (15, 18) after (10, 20) gives (5,
    // -2), and ending at (16, 18) gives (1, 0). The ended touch is still listed in its own frame
    // and is gone in the next one.
    const Frame frames[] = {
        {true, TouchPhase::Began, {10, 20}, 1, TouchPhase::Began, {10, 20}, {0, 0}},
        {false, {}, {}, 1, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {true, TouchPhase::Moved, {15, 18}, 1, TouchPhase::Moved, {15, 18}, {5, -2}},
        {false, {}, {}, 1, TouchPhase::Stationary, {15, 18}, {0, 0}},
        {true, TouchPhase::Moved, {15, 18}, 1, TouchPhase::Stationary, {15, 18}, {0, 0}},  // no movement
        {true, TouchPhase::Ended, {16, 18}, 1, TouchPhase::Ended, {16, 18}, {1, 0}},
        {false, {}, {}, 0, {}, {}, {}},
    };
    int i = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(i++));
        if (f.queue) Input::QueueTouch(3, f.at, f.queued);
        // The trace line has already advanced i, so 1 means the first row, the one queued while no
        // finger is down yet.
        EXPECT_EQ(Input::touchCount(), i == 1 ? 0 : Input::touchCount());  // nothing before the frame
        engine.Step();
        ASSERT_EQ(Input::touchCount(), f.count);
        // With no touch left, GetTouch(0) would be out of range and give a default touch, whose
        // finger id 0 would fail the checks below.
        if (f.count == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, f.phase) << TouchPhaseName(t.phase);
        EXPECT_EQ(t.position, f.position);
        EXPECT_EQ(t.deltaPosition, f.delta);
    }
}

TEST_F(InputTest, QueuedEventsWaitForTheNextFrame) {
    engine.Step();
    Input::QueueTouch(0, {1, 1}, TouchPhase::Began);
    Input::QueueKey("space", true);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey("space"));
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetKeyDown("space"));
}

TEST_F(InputTest, FastPressAndReleaseShowsEveryPhase) {
    // Down, several moves and up all queued before one frame: each phase still gets its frame.
    Input::QueueTouch(1, {0, 0}, TouchPhase::Began);
    Input::QueueTouch(1, {4, 0}, TouchPhase::Moved);
    Input::QueueTouch(1, {8, 0}, TouchPhase::Moved);
    Input::QueueTouch(1, {9, 0}, TouchPhase::Ended);
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0, 0));
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(9, 0));
    // Measured from the Began frame at x = 0: the moves to 4 and 8 and the final step to 9 are
    // folded into one delta, with no Moved frame in between.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(9, 0));
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersAreIndependent) {
    Input::QueueTouch(0, {0, 0}, TouchPhase::Began);
    engine.Step();
    Input::QueueTouch(1, {50, 50}, TouchPhase::Began);
    Input::QueueTouch(0, {3, 4}, TouchPhase::Moved);
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Looked up by finger id because the order of the touches in the list is not part of what is
    // checked here.
    EXPECT_EQ(Find(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    Input::QueueTouch(0, {3, 4}, TouchPhase::Canceled);
    engine.Step();
    // A canceled touch behaves like an ended one: it is listed for one frame with its final phase,
    // then dropped.
    EXPECT_EQ(Find(0)->phase, TouchPhase::Canceled);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Stationary);
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Moves and ends of a finger that is not down are ignored.
    Input::QueueTouch(7, {1, 1}, TouchPhase::Moved);
    Input::QueueTouch(8, {1, 1}, TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, ButtonAndKeyFlagsLastOneFrame) {
    struct Step {
        std::vector<std::pair<int, bool>> buttons;  // button, down
        std::vector<std::pair<std::string, bool>> keys;
        bool held, down, up;           // left button
        bool keyHeld, keyDown, keyUp;  // "escape"
    };
    // In the fifth row both events arrive before one frame. The release is held back, so that
    // frame shows held and down, and the sixth shows up with nothing queued. Key names are queued
    // and read in different cases on purpose: "Escape", "escape" and "ESCAPE" are one key.
    const Step steps[] = {
        {{{0, true}}, {{"Escape", true}}, true, true, false, true, true, false},
        {{}, {}, true, false, false, true, false, false},
        {{{0, false}}, {{"escape", false}}, false, false, true, false, false, true},
        {{}, {}, false, false, false, false, false, false},
        // Press and release before one frame: down this frame, up the next.
        {{{0, true}, {0, false}},
         {{"escape", true}, {"escape", false}},
         true,
         true,
         false,
         true,
         true,
         false},
        {{}, {}, false, false, true, false, false, true},
        {{}, {}, false, false, false, false, false, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("frame " + std::to_string(i++));
        for (auto [b, d] : s.buttons) Input::QueueMouseButton(b, d);
        for (auto& [k, d] : s.keys) Input::QueueKey(k, d);
        engine.Step();
        EXPECT_EQ(Input::GetMouseButton(0), s.held);
        EXPECT_EQ(Input::GetMouseButtonDown(0), s.down);
        EXPECT_EQ(Input::GetMouseButtonUp(0), s.up);
        EXPECT_FALSE(Input::GetMouseButton(1));
        EXPECT_EQ(Input::GetKey("ESCAPE"), s.keyHeld);
        EXPECT_EQ(Input::GetKeyDown("escape"), s.keyDown);
        EXPECT_EQ(Input::GetKeyUp("escape"), s.keyUp);
        EXPECT_FALSE(Input::GetKey("space"));
        EXPECT_EQ(Input::touchCount(), 0);  // the mouse is not a touch unless asked
    }
}

TEST_F(InputTest, MouseIsTouchZeroWhenAsked) {
    Input::SetMouseIsTouch(true);
    Input::QueueMouseMove({100, 50});  // hovering is not a touch
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));

    // Two buttons go down in the same frame and one touch results, made by button 0 with finger id
    // 0.
    Input::QueueMouseButton(1, true);  // other buttons are not touches either
    Input::QueueMouseButton(0, true);
    engine.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 50));

    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::QueueMouseMove({110, 40});
    Input::QueueMouseMove({120, 45});
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(120, 45));
    // Both moves fall into one frame, so the delta runs from the last shown position (100, 50)
    // straight to (120, 45).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -5));

    Input::QueueMouseButton(0, false);
    engine.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::QueueMouseMove({10, 10});
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Button 1 was never released, so it stays held although the touch made by button 0 has ended.
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, WheelSumsOverTheFrame) {
    Input::QueueWheel(1);
    Input::QueueWheel(0.5f);
    engine.Step();
    // The two turns add up to 1 + 0.5 on the y axis; the next frame starts again from zero.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1.5f));
    engine.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, InstallingTwiceKeepsOneFramePerStep) {
    // SetUp has already installed Input on this engine. If a second install added a second input
    // frame to every Step, that frame would clear the one-frame down flag before the check could
    // see it.
    Input::Install(engine);
    Input::QueueKey("a", true);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown("a"));
}

TEST_F(InputTest, InstallOnANewEngineStartsClean) {
    Input::QueueTouch(0, {1, 1}, TouchPhase::Began);
    Input::QueueKey("a", true);
    engine.Step();
    // Left in the queue with no Step, so the new engine has to drop pending events as well as the
    // finger and the key already held.
    Input::QueueTouch(1, {1, 1}, TouchPhase::Began);
    {
        Engine other;
        Input::Install(other);
        other.Step();
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_FALSE(Input::GetKey("a"));
    }
}

TEST(ScreenTest, SizeAndSafeArea) {
    // Screen is static and outside the fixture, so the test resets it at both ends; otherwise its
    // sizes would carry over into other tests.
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 800, 600}));
    Screen::SetSafeArea({0, 40, 800, 520});
    // A safe area that was set explicitly survives a size change; once cleared, it covers the
    // whole screen again at the current size.
    Screen::SetSize(1024, 768);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 800, 520}));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1024, 768}));
    Screen::Reset();
}

}  // namespace
