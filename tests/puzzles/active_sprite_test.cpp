/*
 * Drives ActiveSprite through its three ways of changing an image: a switch to an alternative that
 * reverts, a sequence stepped by hand, and a loop stepped by time. Each test builds its sprite
 * with make(), then calls the component and compares the image with the sprites it knows. The
 * image starts with ori, so a return to ori means that the change was undone.
 */
#include "puzzles/active_sprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "camera/camera_control.h"
#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

SpriteRef sprite(const char* name) {
    return std::make_shared<const Sprite>(Sprite{name, "", {1, 1}});
}

class ActiveSpriteTest : public GameSceneTest {
protected:
    // Fields are filled in by the callback while the node is inactive, and the node is then
    // activated and run for one frame. A second call replaces img, so later checks look at the
    // newest sprite's image.
    ActiveSprite* make(const std::function<void(ActiveSprite&)>& setUp) {
        SceneNode* n = engine.createNode("Sprite");
        n->setActive(false);
        img = n->add<Image>();
        img->sprite = ori;
        auto* s = n->add<ActiveSprite>();
        s->img = img;
        setUp(*s);
        n->setActive(true);
        step();
        return s;
    }
    SpriteRef ori = sprite("ori");
    SpriteRef other = sprite("other");
    Image* img = nullptr;
};

TEST_F(ActiveSpriteTest, TheAlternativeRevertsAfterTwoSecondsAndASecondTapRevertsAtOnce) {
    SceneNode* item = engine.createNode("Item");
    item->localPosition = {10, 20};
    SceneNode* to = engine.createNode("To");
    to->localPosition = {300, -40};
    auto* s = make([&](ActiveSprite& x) {
        x.spriteToChange = other;
        x.itemToSend = item;
        x.sendToPos = to;
    });
    s->SwitchSprite();
    EXPECT_EQ(img->sprite, other);
    EXPECT_EQ(item->worldPosition(), to->worldPosition());
    // The two runs end at 1.9 s and 2.1 s, one on each side of the two-second revert.
    run(1.9f);
    EXPECT_EQ(img->sprite, other);
    run(0.2f);
    EXPECT_EQ(img->sprite, ori) << "reverted by itself";
    EXPECT_EQ(item->localPosition, (Vec2{10, 20}));

    s->SwitchSprite();
    run(1.0f);
    s->SwitchSprite();
    EXPECT_EQ(img->sprite, ori);
    // This ends 2.5 s after the first tap, past the moment its revert was due, so a leftover timer
    // would have acted by now.
    run(1.5f);
    EXPECT_EQ(img->sprite, ori) << "the pending switch-back was cancelled";
    EXPECT_FALSE(s->changeSprite);
}

TEST_F(ActiveSpriteTest, NoSwitchInCinematicModeOrWithoutAnAlternative) {
    auto* none = make([](ActiveSprite&) {});
    none->SwitchSprite();
    EXPECT_EQ(img->sprite, ori);
    // This sprite does have an alternative, so the cinematic mode alone accounts for the refusal.
    auto* s = make([&](ActiveSprite& x) { x.spriteToChange = other; });
    CameraControl::CineMode(true, false);
    s->SwitchSprite();
    EXPECT_EQ(img->sprite, ori);
    EXPECT_FALSE(s->changeSprite);
}

TEST_F(ActiveSpriteTest, SequenceModeAddsThePuzzleSpriteOnceAndTheResetTakesItOut) {
    const SpriteRef a = sprite("a");
    const SpriteRef b = sprite("b");
    auto* s = make([&](ActiveSprite& x) {
        x.isSequential = true;
        x.spriteToChange = other;
        x.sprites = {a, b};
    });
    s->ActiveState();
    // The repeated call must not append the puzzle's sprite a second time.
    s->ActiveState();
    EXPECT_EQ(s->sprites, (std::vector<SpriteRef>{a, b, other}));
    EXPECT_EQ(img->sprite, ori) << "sequence mode does not show it";
    // Three steps show a, b and then the added sprite.
    s->NextSprite();
    s->NextSprite();
    s->NextSprite();
    EXPECT_EQ(img->sprite, other);
    s->ResetState();
    EXPECT_EQ(s->sprites, (std::vector<SpriteRef>{a, b}));
    EXPECT_EQ(img->sprite, ori);
}

TEST_F(ActiveSpriteTest, TheCycleStaysInRangeWhenTheResetShortensIt) {
    const SpriteRef a = sprite("a");
    const SpriteRef b = sprite("b");
    auto* s = make([&](ActiveSprite& x) {
        x.isSequential = true;
        x.spriteToChange = other;
        x.sprites = {a, b};
    });
    s->ActiveState();
    s->NextSprite();
    s->NextSprite();
    EXPECT_EQ(s->spriteInt, 2) << "next would be the puzzle's sprite";
    // The reset shrinks the list from three sprites to two while the index is still 2, so the next
    // step has to wrap to 0 instead of reading past the end.
    s->ResetState();
    s->NextSprite();
    EXPECT_EQ(img->sprite, a);
}

TEST_F(ActiveSpriteTest, ALoopingCycleStepsByItselfFromItsFirstFrame) {
    const SpriteRef a = sprite("a");
    const SpriteRef b = sprite("b");
    auto* s = make([&](ActiveSprite& x) {
        x.isLoopSprite = true;
        x.sprites = {a, b};
    });
    s->NextSprite();
    EXPECT_EQ(img->sprite, a);
    step();
    EXPECT_EQ(img->sprite, b) << "t starts at 1, so the first automatic step comes at once";
    // The automatic steps are one second apart: b is still shown after 0.9 s and a returns by 1.1
    // s.
    run(0.9f);
    EXPECT_EQ(img->sprite, b);
    run(0.2f);
    EXPECT_EQ(img->sprite, a);
    s->ActivateLoop(false, 1);
    run(2);
    EXPECT_EQ(img->sprite, a);
}

}  // namespace
}  // namespace dv::test
