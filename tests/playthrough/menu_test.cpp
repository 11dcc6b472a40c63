/*
 * Drives the menus with headless scripts and checks that a press acts on the panel in front, that
 * settings and resets last, and that a confirmed exit ends the run. Tests of what is kept play two
 * scripts on one data folder and look at the second dump. The others need one run and read the
 * flags for what must not have happened as well as for what did.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace dv::test {
namespace {

namespace fs = std::filesystem;

class MenuPlaythrough : public PlaythroughTest {};

TEST_F(MenuPlaythrough, EverySettingChangedInTheGameIsKeptAtTheNextStart) {
    const auto played = playHeadless("menu_settings.script", dir / "data");
    EXPECT_EQ(played["flags"]["openedInGameMenu"], false) << "the second Escape closed it";
    EXPECT_EQ(played["menu"]["labels"]["music"], "No") << "muted while the language was English";

    std::ifstream prefsFile(dir / "data" / "preferences.json");
    // With exceptions off, a missing or broken file gives a discarded value, which fails the
    // comparison below instead of throwing.
    const auto prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    // The whole object is compared, so a missing key fails the test and so does an extra one.
    EXPECT_EQ(prefs,
              nlohmann::json(
                  {{"ASVolume", 0.0}, {"Volume", 0.0}, {"Sensitivity", 2.0}, {"PinchMode", 1}}));

    const auto restarted = playHeadless("menu_restart.script", dir / "data");
    // The language is not among the preferences above; it comes back from the player's save.
    // PinchMode is stored as the number 1 and shows up as true in the flags.
    EXPECT_EQ(restarted["flags"]["language"], "CN");
    EXPECT_EQ(restarted["flags"]["pinchMode"], true);
    EXPECT_EQ(restarted["camera"]["sensitivity"], 2.0);
    EXPECT_EQ(restarted["menu"]["volume"], 0.0);
    EXPECT_EQ(restarted["menu"]["labels"], nlohmann::json({{"music", "無"},
                                                           {"sensitivity", "2"},
                                                           {"pinch", "雙指拉大"},
                                                           {"language", "繁體中文"},
                                                           {"start", "開始"},
                                                           {"question", "確定退出遊戲?"}}));
}

TEST_F(MenuPlaythrough, ATapOnTheCreditsPanelClosesItAndNotTheButtonUnderIt) {
    const auto dump = playHeadless("menu_credits_panel.script", dir / "data");
    // A press that reached Start would have left the menu for the game and its first tutorial, so
    // the three flags together rule it out.
    EXPECT_EQ(dump["flags"]["startScene"], true) << "Start under the panel was not pressed";
    EXPECT_EQ(dump["flags"]["gameScene"], false);
    EXPECT_EQ(dump["flags"]["inTutorial"], false);
}

TEST_F(MenuPlaythrough, ExitAnsweredWithYesQuitsWithExitCodeZeroBeforeTheScriptEnds) {
    // The script runs about 19 s (1140 frames) after the answers; the quit comes 1 s after yes.
    const auto dump = playHeadless("menu_quit.script", dir / "data");
    // Had the answer been ignored, the run would have lasted at least the 1140 frames that follow
    // it, so a limit of 960 separates the two outcomes clearly.
    EXPECT_LT(dump["frame"].get<int>(), 960);
    EXPECT_EQ(dump["menu"]["type"], "ExitGame");
    EXPECT_EQ(dump["menu"]["promptShown"], false);
    EXPECT_EQ(dump["flags"]["exitGame"], false);
}

// Each reset starts from a save half-way through the chain and ends on the reloaded main menu
// offering to start anew, with the stamps and tutorials of the save.
TEST_F(MenuPlaythrough, ResettingTheProgressKeepsStampsAndTutorialsFromTheGameAndTheMainMenu) {
    for (const char* script : {"menu_reset_in_game.script", "menu_reset_main_menu.script"}) {
        SCOPED_TRACE(script);
        // Each script gets a folder of its own, so the second reset does not start from the save
        // that the first one emptied.
        const fs::path data = dir / script;
        const auto before = playHeadless("first_chain_halfway.script", data);
        // Without a stage above 0 and at least one stamp beforehand, the checks after the reset
        // would pass even if it did nothing or lost everything.
        ASSERT_GE(before["playerData"]["puzzleStage"].get<int>(), 1);
        ASSERT_FALSE(earnedStamps(before).empty());
        const auto after = playHeadless(script, data);
        EXPECT_EQ(after["playerData"]["puzzleStage"], 0);
        EXPECT_EQ(earnedStamps(after), earnedStamps(before));
        EXPECT_EQ(after["playerData"]["tutorial"], before["playerData"]["tutorial"]);
        EXPECT_EQ(after["flags"]["startScene"], true) << "the menu is up again";
        EXPECT_EQ(after["menu"]["labels"]["start"], "start") << "no saved stage to continue";
    }
}

TEST_F(MenuPlaythrough, ThePostcardTakesTheTapsMeantForTheMenuUnderIt) {
    const auto dump = playHeadless("postcard_menu.script", dir / "data");
    EXPECT_EQ(dump["flags"]["postcardActive"], false) << "put away by the press";
    // The press did one thing only: it sent the postcard away, and the menu under it is still
    // waiting.
    EXPECT_EQ(dump["director"]["postCardExited"], true);
    EXPECT_EQ(dump["flags"]["startScene"], true) << "Start under the postcard was not pressed";
    EXPECT_EQ(dump["currentSceneStatic"], "None");
}

}  // namespace
}  // namespace dv::test
