/*
 * Plays two dialogue scripts headless, each on a new save, and checks the dialogue runner and the
 * flags in the dump. Only the state at the end of a run is visible, so each script has to stop at
 * the very moment its checks describe.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/headless_run.h"

namespace dv::test {
namespace {

class DialoguePlaythrough : public PlaythroughTest {
protected:
    /// A headless run of the game binary on a new save; the state dump it wrote.
    nlohmann::json play(const std::string& script) { return playHeadless(script, dir / "data"); }
};

TEST_F(DialoguePlaythrough, ATapAsATypingStepEndsShowsTheWholeLineWhichWaitsForAnotherTap) {
    const auto dump = play("dialogue_skip.script");
    const auto& runner = dump["dialogue"];
    EXPECT_EQ(runner["currentDialogue"], "Canvas/GameScene/Talkers/Drake/BoardHint")
        << "the drawing puzzle switched the drake to his second set";
    // A count still at 0 beside the full text shows that the tap completed the first line without
    // moving on to the next.
    EXPECT_EQ(runner["dialogueCount"], 0);
    EXPECT_EQ(runner["text"], "A drawing is pinned on the notice board, look!")
        << "no tags and no speaker marker left";
    EXPECT_TRUE(dump["flags"]["inDialogue"].get<bool>());
    EXPECT_TRUE(dump["flags"]["cineMode"].get<bool>());
}

TEST_F(DialoguePlaythrough, ADialogueThroughToItsEndThenAOneLineObject) {
    const auto dump = play("dialogue.script");
    const auto& runner = dump["dialogue"];
    EXPECT_EQ(runner["currentDialogue"], "Canvas/GameScene/Talkers/Milestone/OneLineDialogue");
    EXPECT_EQ(runner["shownText"], "Dirivodiv: two more miles.");
    EXPECT_EQ(dump["playerData"]["tutorial"][1], true) << "the zoom-out tutorial followed";
    // Together with the saved mark above, this shows that the tutorial came up and was also
    // answered before the run ended.
    EXPECT_EQ(dump["flags"]["inTutorial"], false);
}

}  // namespace
}  // namespace dv::test
