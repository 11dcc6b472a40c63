/*
 * Plays the chain of ten puzzles headless, from the main menu to the end of the game and beyond,
 * and compares the chain, the stamps, the saved record and the scene flags in the final dump.
 * Tests of later screens pass several scripts to one call, while the restart test makes two calls
 * on one data folder, so that the save carries the progress. Puzzles count from 0 and stamps from
 * 1, which explains the offsets between the expected numbers.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace dv::test {
namespace {

class FirstChainPlaythrough : public PlaythroughTest {};

// One stamp per puzzle, numbered like the puzzles' places in the chain (1 to 10).
const std::vector<int> kAllStamps = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// The chain is split where the halfway script stops. JSON arrays compare element by element, so
// the order of the names is checked as well.
const nlohmann::json kFirstFive = {"Drawing", "Fed", "Leaves", "Lantern", "Signpost"};
const nlohmann::json kLastFive = {"PaperBoats", "FoxDen", "Reeds", "Launch", "Mooring"};

TEST_F(FirstChainPlaythrough, FromTheMainMenuToTheEndOfTheGame) {
    const auto dump = playHeadless("first_chain.script", dir / "data");
    nlohmann::json all = kFirstFive;
    all.insert(all.end(), kLastFive.begin(), kLastFive.end());
    EXPECT_EQ(dump["puzzleChain"]["solved"], all);
    // One past the last index: puzzles 0 to 9 are solved and none is current.
    EXPECT_EQ(dump["puzzleChain"]["currentInt"], 10);
    EXPECT_EQ(earnedStamps(dump), kAllStamps);
    // Each puzzle's hidden find (0 to 9) and each stamp were counted once and saved.
    const auto& saved = dump["playerData"];
    // Stamp slots are shifted by one against the finds: the first pass reads find 0 and stamp 1,
    // the last find 9 and stamp 10.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(saved["foundMrTumnilAchievement"][i], true) << "find " << i;
        EXPECT_EQ(saved["stampAchievement"][i + 1], true) << "stamp " << i + 1;
    }
    // Stage 0 is also what a new save holds, so gameCompleted is what tells a finished game from
    // one never begun.
    EXPECT_EQ(saved["puzzleStage"], 0) << "a finished game starts anew";
    EXPECT_EQ(saved["gameCompleted"], true);
    EXPECT_EQ(dump["currentSceneStatic"], "EndScene");
    EXPECT_EQ(dump["flags"]["gameScene"], false);
}

TEST_F(FirstChainPlaythrough, TheDrawingsCompletionDialogueGivesItsStampWhileTheCloseUpIsUp) {
    const auto dump = playHeadless("first_chain_drawing_dialogue.script", dir / "data");
    const auto& runner = dump["dialogue"];
    EXPECT_EQ(runner["currentDialogue"], "Canvas/GameScene/NoticeBoard/Drawing/DrawingSeen");
    EXPECT_EQ(runner["hasPuzzleAtEnd"], true);
    EXPECT_EQ(runner["dialogueCount"], 1) << "at the action slot after the first line";
    EXPECT_EQ(runner["dialogueAction"], 0) << "still waiting for the close-up to be closed";
    EXPECT_EQ(earnedStamps(dump), (std::vector<int>{1}))
        << "the stamp comes from the dialogue's action";
    // The stamp and the advance are separate steps: stamp 1 is already earned while puzzle 0 is
    // still the current one.
    EXPECT_EQ(dump["puzzleChain"]["currentInt"], 0) << "the chain advances only as it ends";
    EXPECT_EQ(dump["puzzleChain"]["currentPuzzle"], "Drawing");
}

TEST_F(FirstChainPlaythrough, ASaveMadeMidChainContinuesAtTheNextPuzzleAfterARestart) {
    const auto first = playHeadless("first_chain_halfway.script", dir / "data");
    EXPECT_EQ(first["puzzleChain"]["solved"], kFirstFive);
    // Five puzzles are solved, Drawing at 0 to Signpost at 4, so the stage is 4 and the next run
    // goes on at 5, PaperBoats.
    EXPECT_EQ(first["playerData"]["puzzleStage"], 4) << "the index of the last solved puzzle";
    EXPECT_EQ(earnedStamps(first), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(first["playerData"]["gameCompleted"], false);

    const auto second = playHeadless("first_chain_continue.script", dir / "data");
    // The solved list covers this run alone, whereas the stamps below include the five that came
    // from the save.
    EXPECT_EQ(second["puzzleChain"]["solved"], kLastFive) << "only the last five were left";
    EXPECT_EQ(earnedStamps(second), kAllStamps);
    EXPECT_EQ(second["playerData"]["puzzleStage"], 0);
    EXPECT_EQ(second["playerData"]["gameCompleted"], true);
    EXPECT_EQ(second["currentSceneStatic"], "EndScene");
}

TEST_F(FirstChainPlaythrough, TheEndSceneTheCreditsAndThePostcardLeadBackToTheMainMenu) {
    const auto dump =
        playHeadlessScripts({"first_chain.script", "end_of_game.script"}, dir / "data");
    // The completed flag and the stamps must outlive the return to the menu, unlike the director's
    // state further down.
    EXPECT_EQ(dump["playerData"]["gameCompleted"], true);
    EXPECT_EQ(earnedStamps(dump), kAllStamps);
    // Only a reloaded scene's main menu goes through the logo intro and opens the buttons.
    EXPECT_EQ(dump["flags"]["startScene"], true);
    EXPECT_EQ(dump["currentScene"], "MainMenu");
    EXPECT_EQ(dump["currentSceneStatic"], "None");
    EXPECT_EQ(dump["flags"]["postcardActive"], false);
    EXPECT_EQ(dump["director"]["postCardExited"], false) << "starts over with the reload";
    EXPECT_EQ(dump["director"]["resetToMainMenu"], false);
    EXPECT_EQ(dump["flags"]["cineMode"], false);
}

TEST_F(FirstChainPlaythrough, AFinishedGameStartsAgainAtTheFirstPuzzleWithItsStamps) {
    const auto dump = playHeadlessScripts(
        {"first_chain.script", "end_of_game.script", "start_again.script"}, dir / "data");
    EXPECT_EQ(dump["flags"]["gameScene"], true);
    // The second round begins at index 0 with nothing solved, while the stamps and the completed
    // flag of the first round remain.
    EXPECT_EQ(dump["puzzleChain"]["currentInt"], 0);
    EXPECT_EQ(dump["puzzleChain"]["currentPuzzle"], "Drawing");
    EXPECT_EQ(dump["puzzleChain"]["solved"], nlohmann::json::array());
    EXPECT_EQ(earnedStamps(dump), kAllStamps);
    EXPECT_EQ(dump["playerData"]["gameCompleted"], true);
}

TEST_F(FirstChainPlaythrough, HoldingTheScreenEndsTheEndSceneEarly) {
    const auto dump =
        playHeadlessScripts({"first_chain.script", "end_of_game_skip.script"}, dir / "data");
    EXPECT_EQ(dump["currentSceneStatic"], "CreditsScene");
    // The credits also follow an end scene that runs its full length, so the scene name alone
    // proves nothing; the low time shows that the hold cut it short.
    EXPECT_LT(dump["director"]["endSceneTime"].get<float>(), 0.9f) << "well before its end";
    EXPECT_EQ(dump["flags"]["skipScene"], false) << "cleared as the credits were requested";
}

}  // namespace
}  // namespace dv::test
