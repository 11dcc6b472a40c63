/*
 * Presses a leaf that hangs under a branch and follows its fall over time, first for the speed and
 * then for the landing that ends it.
 */
#include "puzzles/falling_object.h"

#include <gtest/gtest.h>

#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

class FallingObjectTest : public GameSceneTest {
protected:
    void SetUp() override {
        SceneNode* parent = engine.createNode("Branch");
        parent->size = {100, 100};
        leaf = engine.createNode("Leaf", parent);
        leaf->size = {20, 20};
        falling = leaf->add<FallingObject>();
        step();
    }
    SceneNode* leaf = nullptr;
    FallingObject* falling = nullptr;
};

TEST_F(FallingObjectTest, EachPressAddsAFallOfOneUnitPerSecond) {
    falling->onPress({});
    // One press gives 1 unit per second, so 2 s reach -2; the second press makes it 2 units per
    // second, and 2 s more reach -6.
    run(2);
    EXPECT_NEAR(leaf->localPosition.y, -2, 0.05);
    falling->onPress({});
    run(2);
    EXPECT_NEAR(leaf->localPosition.y, -6, 0.1);
    EXPECT_FALSE(falling->isHit);
}

TEST_F(FallingObjectTest, TheFallStopsForGoodOnceTheObjectHasLeftItsParent) {
    falling->down = {0, -40};
    falling->onPress({});
    // The half heights 50 and 10 add up to 60, so the overlap ends near y = -60. At 40 units per
    // second the leaf is at -56 after 1.4 s and would pass -60 by 1.5 s.
    run(1.4f);
    EXPECT_FALSE(falling->isHit) << "still overlapping the branch";
    run(0.2f);
    EXPECT_TRUE(falling->isHit);
    const float landed = leaf->localPosition.y;
    EXPECT_LE(landed, -59.9f);
    falling->onPress({});
    run(1);
    EXPECT_EQ(leaf->localPosition.y, landed);
}

}  // namespace
}  // namespace dv::test
