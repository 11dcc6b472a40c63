/*
 * Checks that FlipScale mirrors another node's scale on its first frame and again after each
 * waitTime: x alone with isX set, both axes without it.
 */
#include "ambient/flip_scale.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

class FlipScaleTest : public EngineTest {
protected:
    FlipScale& make(bool isX) {
        target = engine.createNode("Fish");
        target->localScale = {2, 3};
        auto* f = engine.createNode("Flipper")->add<FlipScale>();
        f->tr = target;
        f->isX = isX;
        f->waitTime = 0.5f;
        return *f;
    }
    SceneNode* target = nullptr;
};

TEST_F(FlipScaleTest, TheFirstFrameFlipsAndEveryIntervalFlipsAgain) {
    struct Case {
        bool isX;
        Vec2 flipped;
    };
    for (const Case& c : {Case{true, {-2, 3}}, Case{false, {-2, -3}}}) {
        auto& f = make(c.isX);
        step(1, 0.1f);
        EXPECT_EQ(target->localScale, c.flipped) << "isX " << c.isX;
        EXPECT_NEAR(f.time, 0.4f, 1e-5) << "the flip's frame counts too";
        step(4, 0.1f);
        EXPECT_EQ(target->localScale, c.flipped);
        // Five frames of 0.1 s have used up the 0.5 s; the second flip falls within these two, and
        // a third is still far off.
        step(2, 0.1f);
        EXPECT_EQ(target->localScale, (Vec2{2, 3})) << "two flips restore x and y";
    }
}

}  // namespace
}  // namespace dv::test
