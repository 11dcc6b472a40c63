/*
 * Tests how Input turns raw button, key and touch events into what a frame sees. Events set the
 * state at once, and endFrame() ages it: presses, releases and key presses are forgotten, touches
 * settle, and ended touches are removed. The last test checks that the engine does this ageing
 * itself at the end of a frame.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

TEST(Input, PressesAndReleasesLastOneFrameWhileHoldLasts) {
    Input in;
    in.setButton(0, true);
    in.setButton(0, true);  // still down: no second press
    EXPECT_TRUE(in.pressed(0));
    EXPECT_TRUE(in.held(0));
    EXPECT_FALSE(in.pressed(1));
    in.endFrame();
    EXPECT_FALSE(in.pressed(0));
    EXPECT_TRUE(in.held(0));
    in.setButton(0, false);
    EXPECT_TRUE(in.released(0));
    EXPECT_FALSE(in.held(0));
    in.endFrame();
    EXPECT_FALSE(in.released(0));
    in.setButton(1, false);
    EXPECT_FALSE(in.released(1)) << "a button that was up is not released";
    // The numbers just outside buttons 0 and 1 are ignored on writing and read as up.
    for (const int bad : {-1, 2}) {
        in.setButton(bad, true);
        EXPECT_FALSE(in.held(bad));
        EXPECT_FALSE(in.pressed(bad));
    }
}

// Both marks last until endFrame(), so a tap too quick to be held over a frame's end is still
// seen.
TEST(Input, ATapWithinOneFrameIsBothPressedAndReleased) {
    Input in;
    in.setButton(1, true);
    in.setButton(1, false);
    EXPECT_TRUE(in.pressed(1));
    EXPECT_TRUE(in.released(1));
    EXPECT_FALSE(in.held(1));
}

TEST(Input, KeysArePressedForOneFrame) {
    Input in;
    in.pressKey(Key::Escape);
    EXPECT_TRUE(in.keyPressed(Key::Escape));
    EXPECT_FALSE(in.keyPressed(Key::Enter));
    in.endFrame();
    EXPECT_FALSE(in.keyPressed(Key::Escape));
}

TEST(Input, TouchesMoveThroughTheirPhases) {
    Input in;
    in.beginTouch(3, {10, 10});
    in.moveTouch(3, {14, 10});
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began) << "a touch begins in its first frame";
    EXPECT_EQ(in.touches()[0].delta, (Vec2{4, 0}));
    in.endFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touches()[0].delta, (Vec2{}));
    // The touch was at (14, 10), so the two moves add (6, 2) and (5, 3), which makes (11, 5).
    in.moveTouch(3, {20, 12});
    in.moveTouch(3, {25, 15});
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].delta, (Vec2{11, 5})) << "moves within a frame add up";
    EXPECT_EQ(in.touches()[0].position, (Vec2{25, 15}));
    in.beginTouch(4, {100, 100});
    in.moveTouch(9, {0, 0});  // no such touch
    in.endTouch(3);
    in.moveTouch(3, {0, 0});  // an ended touch stays where it ended
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches()[0].position, (Vec2{25, 15}));
    // An ended touch is still listed for the frame it ended in and goes with endFrame(), which
    // leaves touch 4 first.
    in.endFrame();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].id, 4);
    in.beginTouch(4, {1, 1});
    ASSERT_EQ(in.touches().size(), 1u) << "a touch begun again replaces the old one";
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
}

class InputAgeingTest : public EngineTest {};

TEST_F(InputAgeingTest, TheEngineAgesInputAtTheEndOfEachFrame) {
    engine.input().setButton(0, true);
    engine.input().pressKey(Key::Space);
    // One step is one frame: the press and the key are used up by it, while the held button stays
    // down.
    step();
    EXPECT_FALSE(engine.input().pressed(0));
    EXPECT_TRUE(engine.input().held(0));
    EXPECT_FALSE(engine.input().keyPressed(Key::Space));
}

}  // namespace
}  // namespace dv::test
