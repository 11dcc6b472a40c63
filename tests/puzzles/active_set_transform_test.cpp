/*
 * Moves a node under a new parent through ActiveSetTransform and checks which parent it gets and
 * that its world position survives the move.
 */
#include "puzzles/active_set_transform.h"

#include <gtest/gtest.h>

#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

using ActiveSetTransformTest = GameSceneTest;

TEST_F(ActiveSetTransformTest, ParentCountOneTakesTheReferencesParentAnyOtherTheReferenceItself) {
    struct Case {
        int parentCount;
        bool underOuter;
    };
    // The values on both sides of 1 show that the outer parent is chosen for exactly 1, not for 1
    // and above.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SceneNode* outer = engine.createNode("Outer");
        outer->localPosition = {100, 0};
        SceneNode* reference = engine.createNode("Reference", outer);
        reference->localPosition = {50, 50};
        SceneNode* moved = engine.createNode("Moved");
        moved->localPosition = {-30, 70};
        auto* event = engine.createNode("Event")->add<ActiveSetTransform>();
        event->setTR = moved;
        event->setParent = reference;
        event->parentCount = c.parentCount;
        event->ShareActivate();
        EXPECT_EQ(moved->parent(), c.underOuter ? outer : reference) << c.parentCount;
        // The reference lies at world (150, 50), so under it the local position has to become
        // (-180, 20) to keep the node at (-30, 70).
        EXPECT_EQ(moved->worldPosition(), (Vec2{-30, 70})) << "it stays where it was";
        EXPECT_FALSE(event->IsWaitingForEvent()) << "it never holds the chain";
    }
}

}  // namespace
}  // namespace dv::test
