#include "frontend/window/letterbox.h"

#include <gtest/gtest.h>

namespace dv::test {
namespace {

TEST(Letterbox, FitsTheCanvasWholeAndCentredAndMapsPointsBack) {
    struct Case {
        Vec2 output;
        Rect area;
    };
    const Vec2 canvas{1920, 1080};
    const Case cases[] = {
        {{1920, 1080}, {{0, 0}, {1920, 1080}}},
        {{960, 540}, {{0, 0}, {960, 540}}},
        // Wider window: bars left and right.
        {{1600, 600}, {{266.666687f, 0}, {1066.66663f, 600}}},
        // Taller window (a phone held upright): bars above and below.
        {{1080, 1920}, {{0, 656.25f}, {1080, 607.5f}}},
    };
    for (const auto& c : cases) {
        const Letterbox box(canvas, c.output);
        EXPECT_FLOAT_EQ(box.area().min.x, c.area.min.x);
        EXPECT_FLOAT_EQ(box.area().min.y, c.area.min.y);
        EXPECT_FLOAT_EQ(box.area().size.x, c.area.size.x);
        EXPECT_FLOAT_EQ(box.area().size.y, c.area.size.y);
        // The area's top-left corner is the canvas's top-left, its bottom-right the canvas's
        // bottom-right, counted from the bottom left.
        const Vec2 topLeft = box.toCanvas(c.area.min);
        const Vec2 bottomRight = box.toCanvas(c.area.max());
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 1080, 1e-3);
        EXPECT_NEAR(bottomRight.x, 1920, 1e-3);
        EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    }
}

TEST(Letterbox, PointsOnTheBarsLieOutsideTheCanvas) {
    const Letterbox box({1920, 1080}, {1600, 600});
    EXPECT_LT(box.toCanvas({100, 300}).x, 0);
    EXPECT_GT(box.toCanvas({1500, 300}).x, 1920);
}

TEST(Letterbox, AMinimisedWindowMapsToFiniteNumbers) {
    const Letterbox box({1920, 1080}, {0, 0});
    const Vec2 p = box.toCanvas({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace dv::test
