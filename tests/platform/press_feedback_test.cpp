/*
 * Loads a scene with one button and checks that its image darkens during a press and returns to
 * its own colour, whether the press ends on the button or away from it.
 */
#include "platform/press_feedback.h"

#include <gtest/gtest.h>

#include "platform/graphic.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using PressFeedbackTest = EngineTest;

TEST_F(PressFeedbackTest, TheButtonDarkensWhileHeldAndComesBackHoweverThePressEnds) {
    struct Case {
        const char* name;
        Vec2 releasedAt;  // canvas pixels from the bottom left; the button is at the centre
    };
    for (const Case c : {Case{"a tap", {960, 540}}, Case{"slid away", {1500, 900}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(loadScene(R"({"nodes": [{"name": "Canvas", "size": [1920, 1080],
            "components": [{"type": "Canvas", "fields": {"mode": "Overlay"}}],
            "children": [{"name": "Button", "size": [400, 100],
              "image": {"color": "#CC6633FF", "hitTest": true},
              "components": [{"type": "PressFeedback"}]}]}]})"),
                  "");
        step();
        // A reference, so the checks below see the live colour, while released is a copy taken
        // before the press. Red starts at CC, which is 0.8, and should fall to 0.6.
        const Image& image = *engine.activeScene()->roots.front()->find("Button")->get<Image>();
        const Color released = image.color;
        Input& input = engine.input();
        input.movePointer({960, 540});
        input.setButton(0, true);
        step(10);
        EXPECT_FLOAT_EQ(image.color.r, released.r * 0.75f);
        EXPECT_FLOAT_EQ(image.color.b, released.b * 0.75f);
        EXPECT_FLOAT_EQ(image.color.a, 1) << "it darkens, it does not fade";
        // The button spans x 760 to 1160 and y 490 to 590, so (1500, 900) is well outside it when
        // the button is let go.
        input.movePointer(c.releasedAt);
        step();
        input.setButton(0, false);
        step(2);
        EXPECT_FLOAT_EQ(image.color.r, released.r);
        EXPECT_FLOAT_EQ(image.color.g, released.g);
        EXPECT_FLOAT_EQ(image.color.b, released.b);
    }
}

}  // namespace
}  // namespace dv::test
