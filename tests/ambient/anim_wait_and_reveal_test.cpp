/*
 * Checks the component that shows and hides an Image on a timer, either in equal phases or with a
 * longer blink phase after each normal one. make() fills in the fields before activation, and
 * untilToggle() measures a phase by running frames until the image's enabled flag changes.
 */
#include "ambient/anim_wait_and_reveal.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

class AnimWaitAndRevealTest : public EngineTest {
protected:
    AnimWaitAndReveal& make(bool blink) {
        SceneNode* n = engine.createNode("Sparkle");
        n->setActive(false);
        img = n->add<Image>();
        auto* c = n->add<AnimWaitAndReveal>();
        c->img = img;
        c->waitFor = 0.55f;
        c->isBlink = blink;
        n->setActive(true);
        return *c;
    }
    /// Seconds (in frames of a tenth) until the image's shown state changes.
    float untilToggle() {
        const bool was = img->enabled;
        float t = 0;
        // The 10 s limit ends the loop if the image stays as it is, so that the caller's bounds
        // fail instead of the test hanging.
        while (img->enabled == was && t < 10) {
            step(1, 0.1f);
            t += 0.1f;
        }
        return t;
    }
    Image* img = nullptr;
};

TEST_F(AnimWaitAndRevealTest, TheFirstFrameHidesTheImageAndAPlainRevealTogglesEveryPhase) {
    make(false);
    step(1, 0.1f);
    EXPECT_FALSE(img->enabled);
    // The hiding frame already used 0.1 s of the 0.55 s, so five more pass it; the next phase
    // needs six.
    EXPECT_NEAR(untilToggle(), 0.5f, 1e-4);
    EXPECT_TRUE(img->enabled);
    EXPECT_NEAR(untilToggle(), 0.6f, 1e-4);
}

TEST_F(AnimWaitAndRevealTest,
       ABlinkTogglesAfterTheNormalPhaseAndAgainAfterTwoPointTwoToTwoPointEight) {
    auto& c = make(true);
    step(1, 0.1f);
    EXPECT_FALSE(img->enabled);
    untilToggle();
    EXPECT_TRUE(img->enabled);
    EXPECT_GE(c.waitTime, 2.2f);
    EXPECT_LE(c.waitTime, 2.8f);
    const float blink = untilToggle();
    EXPECT_GE(blink, 2.2f);
    // Whole frames can overrun the phase by up to one frame, hence 2.9 for at most 2.8 s.
    EXPECT_LE(blink, 2.9f);
    EXPECT_FALSE(img->enabled);
    EXPECT_FLOAT_EQ(c.waitTime, 0.55f) << "then a normal phase again";
    EXPECT_TRUE(c.willBlink);
}

}  // namespace
}  // namespace dv::test
