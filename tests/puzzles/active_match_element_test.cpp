/*
 * Checks that Match asks for a puzzle to be solved when the image shows the sought sprite, and not
 * when it shows another. Each case builds its own puzzle and chain, so the flags read at the end
 * cannot come from an earlier case.
 */
#include "puzzles/active_match_element.h"

#include <gtest/gtest.h>

#include <memory>

#include "puzzles/game_scene_fixture.h"
#include "puzzles/puzzle.h"
#include "puzzles/puzzle_manager.h"

namespace dv::test {
namespace {

using ActiveMatchElementTest = GameSceneTest;

TEST_F(ActiveMatchElementTest, OnlyTheWantedSpriteMakesTheSolveRequest) {
    const SpriteRef wanted = std::make_shared<const Sprite>(Sprite{"wanted", "", {1, 1}});
    const SpriteRef other = std::make_shared<const Sprite>(Sprite{"other", "", {1, 1}});
    struct Case {
        const char* name;
        SpriteRef shown;
        SpriteRef sought;
        bool solved;
    };
    // Two null sprites count as a match, so an element that seeks nothing is satisfied by an image
    // that shows nothing.
    const Case cases[] = {{"another sprite", other, wanted, false},
                          {"the wanted sprite", wanted, wanted, true},
                          {"two absent sprites", nullptr, nullptr, true}};
    enterGameScene();
    for (const Case& c : cases) {
        SceneNode* world = engine.createNode(c.name);
        auto* puzzle = world->add<Puzzle>();
        auto* chain = world->add<PuzzleManager>();
        chain->puzzles = {puzzle};
        step();
        // The puzzle must be the chain's current one before Match runs, because the chain refuses
        // a solve of any other.
        chain->ActiveCurrentPuzzle(0);
        auto* img = world->add<Image>();
        img->sprite = c.shown;
        auto* match = world->add<ActiveMatchElement>();
        match->sprite = c.sought;
        match->puzzleToInteract = puzzle;
        match->Match(img);
        EXPECT_EQ(puzzle->isSolved, c.solved) << c.name;
        EXPECT_EQ(chain->puzzleIsSolved, c.solved) << c.name;
    }
}

}  // namespace
}  // namespace dv::test
