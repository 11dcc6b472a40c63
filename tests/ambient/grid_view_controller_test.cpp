/*
 * Checks how GridViewController reduces a drag to one of four directions and what it logs when the
 * drag ends. One test passes vectors straight to GetDragDirection; the other sends pointer events
 * to onDragEnd, which derives the vector from the press and end positions.
 */
#include "ambient/grid_view_controller.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using Direction = GridViewController::DraggedDirection;

class GridViewControllerTest : public EngineTest {
protected:
    GridViewController& grid() { return *engine.createNode("Grid")->add<GridViewController>(); }
};

TEST_F(GridViewControllerTest, TheLargerAxisWinsAndTiesOrNothingCountAsVertical) {
    struct Case {
        Vec2 v;
        Direction expected;
    };
    const Case cases[] = {
        {{0.9f, 0.1f}, Direction::Right}, {{-0.9f, 0.4f}, Direction::Left},
        {{0.2f, 0.8f}, Direction::Up},    {{0.2f, -0.8f}, Direction::Down},
        {{0.5f, 0.5f}, Direction::Up},    {{-0.5f, -0.5f}, Direction::Down},
        {{0.5f, -0.5f}, Direction::Down}, {{0, 0}, Direction::Down},
    };
    auto& g = grid();
    for (const Case& c : cases)
        EXPECT_EQ(g.GetDragDirection(c.v), c.expected) << c.v.x << ", " << c.v.y;
}

TEST_F(GridViewControllerTest, ADragEndLogsBothPositionsTheNormalisedVectorAndTheDirection) {
    grid().onDragEnd({.position = {400, 130}, .pressPosition = {100, 90}, .delta = {}});
    grid().onDragEnd({.position = {50, 50}, .pressPosition = {50, 50}, .delta = {}});
    // (400, 130) less (100, 90) is (300, 40), about 302.65 long, which gives (0.99, 0.13). A drag
    // that ends where it began gives the zero vector, whose y is not above 0, so it counts as
    // Down.
    const std::vector<std::string> expected{
        "Press position + (100.00, 90.00)", "End position + (400.00, 130.00)",
        "norm + (0.99, 0.13, 0.00)",        "Right",
        "Press position + (50.00, 50.00)",  "End position + (50.00, 50.00)",
        "norm + (0.00, 0.00, 0.00)",        "Down"};
    EXPECT_EQ(log().texts(), expected);
}

}  // namespace
}  // namespace dv::test
