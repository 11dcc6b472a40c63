/*
 * Drives a Puzzle between its idle and active states and checks what follows on the nodes,
 * components and animator triggers wired to it. SetUp builds the scene under an inactive root, a
 * test may then still change fields, and start() makes the root live and runs one frame. From
 * there the tests call the puzzle's methods directly and read the outcome from the wired objects.
 * Two tests call SetUp again inside a loop, which builds another scene in the same engine and
 * points the fixture's members at the newest nodes. The last two tests move the puzzle between
 * slot nodes.
 */
#include "puzzles/puzzle.h"

#include <gtest/gtest.h>

#include <memory>

#include "puzzles/activate_anim.h"
#include "puzzles/active_go.h"
#include "puzzles/active_sprite.h"
#include "puzzles/game_scene_fixture.h"
#include "puzzles/puzzle_manager.h"
#include "puzzles/tamsa.h"

namespace dv::test {
namespace {

// No transition here uses the triggers, so one that has fired can still be read after a frame has
// run. Adding a transition on triggerPuzzle could consume it before puzzleTriggered() looks.
constexpr const char* kTriggered = R"({
  "default": "Idle",
  "parameters": [{"name": "triggerPuzzle", "type": "trigger"}, {"name": "hello", "type": "trigger"}],
  "states": [{"name": "Idle", "length": 1, "loop": true}]
})";

/// A puzzle with one of every reaction it switches, and a chain with a companion.
class PuzzleTest : public GameSceneTest {
protected:
    void SetUp() override {
        addHintPool();
        SceneNode* root = engine.createNode("World");
        // The root stays inactive while the scene is wired, so the components do not start with
        // half their references unset. Tests can also change fields such as isActive before
        // start().
        root->setActive(false);
        SceneNode* her = engine.createNode("Tamsa", root);
        companionAnim = animate(*her, kTriggered);
        tamsa = her->add<Tamsa>();
        tamsa->tamseyTR = her;
        tamsa->tamseyAnim = companionAnim;
        root->add<PuzzleManager>()->tamsaPiece = tamsa;

        SceneNode* animated = engine.createNode("Animated", root);
        reactionAnim = animate(*animated, kTriggered);
        anim = animated->add<ActivateAnim>();
        anim->isInteractable = true;

        SceneNode* group = engine.createNode("Group", root);
        go = group->add<ActiveGO>();
        // "Usual" becomes a member the group has from the start, "Extra" one that joins for the
        // puzzle. That is why the tests expect a size of 2 while the puzzle is active and 1 after
        // the reset.
        for (const char* name : {"Usual", "Extra"}) {
            SceneNode* member = engine.createNode(name, group);
            member->setActive(false);
            (std::string(name) == "Usual" ? go->activateGO : go->puzzleGO).emplace_back(member);
        }

        SceneNode* pictured = engine.createNode("Pictured", root);
        auto* img = pictured->add<Image>();
        img->sprite = ori;
        sprite = pictured->add<ActiveSprite>();
        sprite->img = img;
        sprite->isSequential = true;
        sprite->spriteToChange = extra;

        node = engine.createNode("Puzzle", root);
        tapTarget = node->add<Image>();
        puzzle = node->add<Puzzle>();
        enable = engine.createNode("Enable", node);
        enable->setActive(false);
        disable = engine.createNode("Disable", node);
        puzzle->imageInteractable = tapTarget;
        puzzle->puzzleEnableObject = enable;
        puzzle->puzzleDisableObject = disable;
        puzzle->disappearUX = UXManager::Type::shine;
        puzzle->actAnim = {anim};
        puzzle->actGO = {go};
        puzzle->actSprite = {sprite};
        world = root;
    }
    // Call it after the fields that the first frame must see are set. It also runs that first
    // frame, so the puzzle's own start-up is over when it returns.
    void start() {
        world->setActive(true);
        step();
    }
    // A trigger reads as a number through getFloat: 0 when not set, 1 when set.
    [[nodiscard]] bool puzzleTriggered() { return reactionAnim->getFloat("triggerPuzzle") != 0; }

    SceneNode* world = nullptr;
    SceneNode* node = nullptr;
    SceneNode* enable = nullptr;
    SceneNode* disable = nullptr;
    Image* tapTarget = nullptr;
    Puzzle* puzzle = nullptr;
    Tamsa* tamsa = nullptr;
    AnimationController* companionAnim = nullptr;
    AnimationController* reactionAnim = nullptr;
    ActivateAnim* anim = nullptr;
    ActiveGO* go = nullptr;
    ActiveSprite* sprite = nullptr;
    // The two sprites are made once per test object, not in SetUp, so they stay the same when a
    // loop builds the scene again and can be compared with what the components hold.
    SpriteRef ori = std::make_shared<const Sprite>(Sprite{"ori", "", {1, 1}});
    SpriteRef extra = std::make_shared<const Sprite>(Sprite{"extra", "", {1, 1}});
};

TEST_F(PuzzleTest, BeforeItsFirstFrameAPuzzleResetsSilentlyUnlessTheContentMarksItActive) {
    for (const bool markedActive : {false, true}) {
        SetUp();
        // Set while the root is still inactive, so the first frame finds the flag already in place
        // and decides from it whether to activate or to reset.
        puzzle->isActive = markedActive;
        start();
        EXPECT_EQ(puzzle->isActive, markedActive);
        EXPECT_EQ(tapTarget->hitTest, markedActive);
        EXPECT_EQ(enable->activeSelf(), markedActive);
        EXPECT_EQ(disable->activeSelf(), !markedActive);
        EXPECT_EQ(puzzleTriggered(), markedActive) << "the silent reset fires nothing";
        EXPECT_FALSE(showing(UXManager::Type::shine)) << "nor shows the disappear indicator";
        step();
    }
}

TEST_F(PuzzleTest, ActivationPutsEveryReactionIntoItsPuzzleState) {
    // Names the companion trigger that activation should fire. The next test leaves this field at
    // its default and expects "hello" to stay at 0.
    puzzle->activeTrigger = Tamsa::AnimTrigger::hello;
    start();
    puzzle->ActivateState();
    EXPECT_TRUE(puzzle->isActive);
    EXPECT_TRUE(tapTarget->hitTest);
    EXPECT_TRUE(enable->activeSelf());
    EXPECT_FALSE(disable->activeSelf());
    EXPECT_TRUE(puzzleTriggered());
    EXPECT_EQ(companionAnim->getFloat("hello"), 1.0f);
    EXPECT_EQ(go->activateGO.size(), 2u);
    EXPECT_EQ(sprite->sprites, (std::vector<SpriteRef>{extra}));
}

TEST_F(PuzzleTest, WithoutAnActiveTriggerTheCompanionIsLeftAlone) {
    start();
    puzzle->ActivateState();
    EXPECT_EQ(companionAnim->getFloat("hello"), 0.0f);
}

TEST_F(PuzzleTest, TheResetAfterSolvingFiresTheTriggerAgainAndShowsTheDisappearIndicator) {
    for (const bool initiate : {true, false}) {
        SetUp();
        start();
        puzzle->ActivateState();
        // These two calls move the group and the image on from where activation left them, so the
        // reset has something to undo.
        go->ActivateGO();
        sprite->NextSprite();
        // Activation has already set this trigger. It is cleared here so that a set trigger after
        // ResetState can only come from the reset itself.
        reactionAnim->resetTrigger("triggerPuzzle");
        puzzle->ResetState(initiate);
        EXPECT_FALSE(puzzle->isActive);
        EXPECT_FALSE(tapTarget->hitTest);
        EXPECT_FALSE(enable->activeSelf());
        EXPECT_TRUE(disable->activeSelf());
        EXPECT_EQ(go->activateGO.size(), 1u) << "the group is back to its own members";
        EXPECT_TRUE(sprite->sprites.empty());
        EXPECT_EQ(sprite->img->sprite, ori);
        // With initiate true the reset is silent, as on the first frame; with false it fires the
        // trigger and shows the indicator. The silent case runs first, so no indicator from the
        // other case can be on show when it is checked.
        EXPECT_EQ(puzzleTriggered(), !initiate);
        EXPECT_EQ(showing(UXManager::Type::shine), !initiate);
        step();
    }
}

// The flag changes in both directions without the side effects of ActivateState: the enable object
// stays hidden and the tap target stays off, even once isActive is true.
TEST_F(PuzzleTest, CheckIfStateCompleteOnlySetsTheFlag) {
    start();
    puzzle->CheckIfStateComplete(false);
    EXPECT_FALSE(puzzle->isActive);
    puzzle->CheckIfStateComplete(true);
    EXPECT_TRUE(puzzle->isActive);
    EXPECT_FALSE(enable->activeSelf());
    EXPECT_FALSE(tapTarget->hitTest);
}

TEST_F(PuzzleTest, RandomPlacementNeverStaysUnderTheSameSlotAndGivesUpSafelyWithNowhereToGo) {
    start();
    SceneNode* a = engine.createNode("SlotA");
    SceneNode* b = engine.createNode("SlotB");
    b->localPosition = {500, 0};
    node->setParent(a, false);
    // An offset that is neither slot's origin, so the zero checked below shows that the move
    // itself places the puzzle on its new parent.
    node->localPosition = {7, 7};
    puzzle->randomPosition = {a, b};
    // The clock does not move between these calls, so every re-seed gives the same draw.
    for (int i = 0; i < 20; ++i) {
        SceneNode* before = node->parent();
        puzzle->RandomizePos();
        EXPECT_NE(node->parent(), before) << i;
        EXPECT_EQ(node->localPosition, (Vec2{0, 0}));
    }
    struct Case {
        const char* name;
        std::vector<Ref<SceneNode>> slots;
    };
    // Twenty moves between two slots end where they began, under SlotA. The second case therefore
    // offers just the slot the puzzle is already in.
    SceneNode* current = node->parent();
    for (const Case& c : {Case{"no slot", {}}, Case{"only the current parent", {current}}}) {
        puzzle->randomPosition = c.slots;
        // Put back before each case, because an unchanged offset is the proof that the puzzle was
        // not moved at all.
        node->localPosition = {7, 7};
        puzzle->RandomizePos();
        EXPECT_EQ(node->parent(), current) << c.name;
        EXPECT_EQ(node->localPosition, (Vec2{7, 7})) << c.name;
    }
}

TEST_F(PuzzleTest, RandomTravelMovesOncePerWaitAndOnlyWhenSwitchedOn) {
    start();
    SceneNode* a = engine.createNode("SlotA");
    SceneNode* b = engine.createNode("SlotB");
    node->setParent(a, false);
    puzzle->randomPosition = {a, b};
    puzzle->randomTravelWaitTime = 1;
    puzzle->RandomTravel();
    EXPECT_EQ(node->parent(), a) << "travel is off";
    puzzle->randomTravel = true;
    int moves = 0;
    // 150 frames at 60 a second make 2.5 seconds. With a wait of 1 second the moves come at about
    // 0, 1 and 2 seconds, which gives 3, and the spare half second keeps rounding of the frame
    // times from changing the count.
    for (int frame = 0; frame < 150; ++frame) {
        SceneNode* before = node->parent();
        puzzle->RandomTravel();
        moves += node->parent() != before;
        step();
    }
    EXPECT_EQ(moves, 3) << "at once, then after each second of frames";
}

}  // namespace
}  // namespace dv::test
