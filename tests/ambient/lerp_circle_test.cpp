/*
 * Checks LerpCircle, which carries a node around the place where it started. The curve function is
 * compared on its own with the cubic Bernstein polynomial; the engine test then checks the four
 * points laid out around the start, the random delay, and ten seconds of movement.
 */
#include "ambient/lerp_circle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

TEST(CubeBezier3, MatchesTheBernsteinFormAtItsEndsAndBetween) {
    // The three axes get different values, so that a mixed-up axis or control point would show.
    const Vec3 p0{0, 0, 1}, p1{10, 40, 2}, p2{30, -20, 3}, p3{50, 10, 4};
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        const float u = 1 - t;
        const auto bern = [&](float a, float b, float c, float d) {
            return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
        };
        const Vec3 got = LerpCircle::cubeBezier3(p0, p1, p2, p3, t);
        EXPECT_NEAR(got.x, bern(p0.x, p1.x, p2.x, p3.x), 1e-4) << t;
        EXPECT_NEAR(got.y, bern(p0.y, p1.y, p2.y, p3.y), 1e-4) << t;
        EXPECT_NEAR(got.z, bern(p0.z, p1.z, p2.z, p3.z), 1e-4) << t;
    }
}

class LerpCircleTest : public EngineTest {};

TEST_F(LerpCircleTest, StartsWithARandomDelayAndCirclesAboutItsStartingPoint) {
    clock_->set(DateTime::fromCivil(2026, 3, 4, 5, 6, 7, 250, true));
    SceneNode* n = engine.createNode("Balloon");
    n->localPosition = {100, 200};
    auto* c = n->add<LerpCircle>();
    c->delayedStart = 99;  // ignored
    step(1, 0);
    EXPECT_EQ(c->upV, (Vec2{100, 250}));
    EXPECT_EQ(c->downV, (Vec2{100, 150}));
    EXPECT_EQ(c->rightV, (Vec2{150, 200}));
    EXPECT_EQ(c->leftV, (Vec2{50, 200}));
    RandomSource expected(static_cast<std::int32_t>(n->instanceId() + 250));
    const float delay = expected.range(0.0f, 3.0f);
    EXPECT_FLOAT_EQ(c->delayedStart, delay) << "drawn after reseeding with id + millisecond";
    // A delay of 1.5, for example, gives a timer of 1.15 and goingUp true; 2.5 gives 1.25 and
    // false.
    EXPECT_FLOAT_EQ(c->timer, delay / 10 + 1);
    EXPECT_EQ(c->goingUp, delay <= 2);

    float farthest = 0;
    float nearest = 1e9f;
    for (int i = 0; i < 600; ++i) {
        step(1, 1.0f / 60);
        const Vec2 d = n->localPosition - Vec2{100, 200};
        // The first two seconds are not measured, because the node sets out from the centre
        // itself.
        if (i > 120) {
            farthest = std::max(farthest, d.length());
            nearest = std::min(nearest, d.length());
        }
    }
    EXPECT_LT(farthest, 80) << "it stays near where it started";
    EXPECT_GT(farthest, 20) << "and it moves";
}

}  // namespace
}  // namespace dv::test
