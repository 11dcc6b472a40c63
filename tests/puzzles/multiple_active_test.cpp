/*
 * Triggers a group made of two different event components with one Activate call and checks that
 * both react and that the group does not hold the chain.
 */
#include "puzzles/multiple_active.h"

#include <gtest/gtest.h>

#include <memory>

#include "puzzles/active_go.h"
#include "puzzles/active_sprite.h"
#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

using MultipleActiveTest = GameSceneTest;

TEST_F(MultipleActiveTest, TheGroupGivesEachMemberItsGroupReaction) {
    SceneNode* n = engine.createNode("Bell");
    auto* img = n->add<Image>();
    auto* sprite = n->add<ActiveSprite>();
    sprite->img = img;
    const SpriteRef silver = std::make_shared<const Sprite>(Sprite{"silver", "", {1, 1}});
    // No alternative sprite is set, so the silver sprite can reach the image just through this
    // list, which shows that the group steps the cycle.
    sprite->sprites = {silver};
    SceneNode* bird = engine.createNode("Bird");
    bird->setActive(false);
    auto* birds = engine.createNode("Birds")->add<ActiveGO>();
    birds->activateGO = {bird};
    auto* group = n->add<MultipleActive>();
    group->activeScripts = {sprite, birds};
    group->Activate();
    EXPECT_EQ(img->sprite, silver);
    EXPECT_TRUE(bird->activeSelf());
    EXPECT_FALSE(group->IsWaitingForEvent());
}

}  // namespace
}  // namespace dv::test
