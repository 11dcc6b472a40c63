/*
 * Feeds pointer input to the engine frame by frame and checks which hooks a component on a canvas
 * image receives, in what order and with what positions. The fixture builds the scene, its helpers
 * set the input and then step one frame, and the probe turns each call into text. Comparing the
 * whole list makes an extra call fail as surely as a missing one.
 */
#include "platform/pointer_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/graphic.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps what each pointer hook was told, as "hook x,y from x,y by dx,dy".
class PointerProbe : public Component {
public:
    std::vector<std::string> seen;
    void onPress(const PointerEvent& e) override { note("press", e); }
    void onTap(const PointerEvent& e) override { note("tap", e); }
    void onDragStart(const PointerEvent& e) override { note("dragStart", e); }
    void onDrag(const PointerEvent& e) override { note("drag", e); }
    void onDragEnd(const PointerEvent& e) override { note("dragEnd", e); }

private:
    void note(const std::string& hook, const PointerEvent& e) {
        auto text = [](Vec2 v) {
            return std::to_string(static_cast<int>(v.x)) + "," +
                   std::to_string(static_cast<int>(v.y));
        };
        seen.push_back(hook + " " + text(e.position) + " from " + text(e.pressPosition) + " by " +
                       text(e.delta));
    }
};

class PointerTest : public EngineTest {
protected:
    PointerTest() {
        SceneNode* ui = engine.createNode("UI");
        ui->add<Canvas>();
        // A 100-pixel square whose lower-left corner is at (1000, 500).
        SceneNode* button = engine.createNode("Button", ui);
        // The offset counts from the canvas centre: 960 + 90 and 540 + 10 put the middle of the
        // square at (1050, 550).
        button->localPosition = {90, 10};
        button->add<Image>();
        probe = button->add<PointerProbe>();
        step();
    }
    void down(Vec2 p) {
        engine.input().movePointer(p);
        engine.input().setButton(0, true);
        step();
    }
    void move(Vec2 p) {
        engine.input().movePointer(p);
        step();
    }
    void up(Vec2 p) {
        engine.input().movePointer(p);
        engine.input().setButton(0, false);
        step();
    }
    PointerProbe* probe = nullptr;
};

TEST_F(PointerTest, APressAndReleaseOnTheSameImageIsATap) {
    down({1050, 550});
    EXPECT_THAT(probe->seen, ElementsAre("press 1050,550 from 1050,550 by 0,0"));
    step(3);
    move({1059, 550});  // under the drag threshold
    up({1059, 550});
    EXPECT_THAT(probe->seen, ElementsAre("press 1050,550 from 1050,550 by 0,0",
                                         "tap 1059,550 from 1050,550 by 0,0"));
}

TEST_F(PointerTest, MovingTenPixelsStartsADragThatFollowsThePointerAndCancelsTheTap) {
    down({1050, 550});
    // Reaching the threshold gives dragStart and a first drag in the same frame, both carrying
    // that frame's movement of 6,8.
    move({1056, 558});  // exactly 10 pixels away
    move({1200, 558});  // off the image: the drag stays with it
    move({1200, 558});  // no movement, no drag call
    // The release frame also moved by 10,2, so a drag comes first and dragEnd then has no movement
    // left to report.
    up({1210, 560});
    EXPECT_THAT(
        probe->seen,
        ElementsAre("press 1050,550 from 1050,550 by 0,0",
                    "dragStart 1056,558 from 1050,550 by 6,8", "drag 1056,558 from 1050,550 by 6,8",
                    "drag 1200,558 from 1050,550 by 144,0", "drag 1210,560 from 1050,550 by 10,2",
                    "dragEnd 1210,560 from 1050,550 by 0,0"));
}

TEST_F(PointerTest, AReleaseOffThePressedImageIsNoTap) {
    // The square ends at x = 1100, so the release is outside it, and 8 pixels of travel are too
    // few to start a drag.
    down({1095, 550});
    up({1103, 550});
    EXPECT_THAT(probe->seen, ElementsAre("press 1095,550 from 1095,550 by 0,0"));
}

TEST_F(PointerTest, APressThatMissesReachesNothingEvenWhenItSlidesOntoAnImage) {
    down({200, 200});
    // The target is settled at the press, which hit nothing here, so arriving over the image later
    // does not bring it in.
    move({1050, 550});
    up({1050, 550});
    EXPECT_THAT(probe->seen, IsEmpty());
}

TEST_F(PointerTest, APressAndReleaseWithinOneFrameIsStillATap) {
    engine.input().movePointer({1050, 550});
    // Both changes come before the step, so the button is already up when the frame runs; the
    // press must be remembered, not read from the current state.
    engine.input().setButton(0, true);
    engine.input().setButton(0, false);
    step();
    EXPECT_THAT(probe->seen, ElementsAre("press 1050,550 from 1050,550 by 0,0",
                                         "tap 1050,550 from 1050,550 by 0,0"));
}

TEST_F(PointerTest, ADisabledComponentHearsNothing) {
    probe->enabled = false;
    down({1050, 550});
    up({1050, 550});
    EXPECT_THAT(probe->seen, IsEmpty());
}

}  // namespace
}  // namespace dv::test
