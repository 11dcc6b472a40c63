/*
 * Drives the main menu through the director's own calls and checks which nodes, flags and
 * animation states follow. start() writes a stage and a language into the save, loads the scene
 * and adds a chain of three puzzles; menuUp() then runs frames until the menu answers, so the
 * tests call them in that order. Credits and settings each have a flag on the director and a node
 * in the scene, and the two can differ. Starting the game picks a puzzle from the saved stage and
 * begins the entry into the game, whose last frame decides on the tap tutorial.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "camera/camera_control.h"
#include "dialogue/dialogue_manager.h"
#include "dialogue/language_setting.h"
#include "flow/director_fixture.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"
#include "menu/menu_manager.h"
#include "progress/save_load_manager.h"
#include "puzzles/puzzle_manager.h"

namespace dv::test {
namespace {

using SceneType = SceneManager::SceneType;

/// The director's test scene with a chain of three puzzles, saving into a folder of its own.
class MainMenuTest : public DirectorTest {
protected:
    /// Loads the scene with `stage` and `language` saved, as a restart would find them.
    void start(int stage = 0, LanguageSetting::Language language = LanguageSetting::Language::EN) {
        SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
        SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, stage);
        // The language goes into its static first, because the save call for it is given no value.
        LanguageSetting::statics.language = language;
        SaveLoadManager::SavePlayer(PlayerData::DataType::Language);
        // With the data in memory dropped, the stage can reach the scene only through the save.
        SaveLoadManager::statics.latestData = nullptr;
        loadDirector();
        SceneNode* chainNode = engine.createNode("Chain");
        // The chain stays inactive while its lists are filled, so it does not start before its
        // puzzles are there.
        chainNode->setActive(false);
        chain = chainNode->add<PuzzleManager>();
        for (int i = 0; i < 3; ++i) {
            auto* p = engine.createNode("P" + std::to_string(i), chainNode)->add<Puzzle>();
            puzzles.push_back(p);
            chain->puzzles.emplace_back(p);
            // One optional node goes in for each puzzle, which keeps the two lists the same
            // length.
            chain->optionalPuzzles.emplace_back(engine.createNode("O", chainNode));
        }
        chainNode->setActive(true);
        step();
    }
    /// Runs until the logo intro has played and the menu buttons are up.
    void menuUp() {
        // The intro takes about 2 s, so 3.2 s leave room to spare. A failed assertion here ends
        // only this helper, and the calling test goes on.
        run(3.2f);
        ASSERT_TRUE(SceneManager::IsStartScene());
    }

    PuzzleManager* chain = nullptr;
    std::vector<Puzzle*> puzzles;
};

TEST_F(MainMenuTest, TheButtonsDoNothingUntilTheMenuIsUpButTheInGameSettingsAlwaysOpen) {
    start();
    ASSERT_FALSE(SceneManager::IsStartScene());
    director->StartGame();
    director->OpenCredits();
    director->ShowSettings(false);
    step();
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::MainMenu);
    EXPECT_FALSE(anim("Menu/Logo").isCurrentState("LogoExit"));
    EXPECT_FALSE(director->openCredits);
    EXPECT_FALSE(director->openSettings);
    EXPECT_FALSE(chain->currentPuzzle);

    // The argument true asks for the in-game settings, which skip the check for a ready menu. The
    // same call toggles: the second one closes the panel and the in-game menu again.
    director->ShowSettings(true);
    EXPECT_TRUE(director->openSettings);
    EXPECT_TRUE(node("Settings/Panel").activeSelf());
    EXPECT_TRUE(node("InGameMenu").activeSelf());
    director->ShowSettings(true);
    EXPECT_FALSE(node("Settings/Panel").activeSelf());
    EXPECT_FALSE(node("InGameMenu").activeSelf());
}

TEST_F(MainMenuTest, EachPanelClearsTheOthersFlagButLeavesItsNodeShowing) {
    start();
    menuUp();
    director->OpenCredits();
    EXPECT_TRUE(director->openCredits);
    EXPECT_TRUE(node("CreditsPanel").activeSelf());
    // Opening the settings clears only the credits flag. The credits node stays active, so the
    // flags and not the nodes tell which panel counts as open.
    director->ShowSettings(false);
    EXPECT_TRUE(director->openSettings);
    EXPECT_FALSE(director->openCredits);
    EXPECT_TRUE(node("CreditsPanel").activeSelf());
    EXPECT_TRUE(node("Settings/Panel").activeSelf());
    EXPECT_FALSE(node("InGameMenu").activeSelf()) << "not in the game";
    // The credits flag was cleared above, so this call opens the credits again although their node
    // never went away. Only the call after it finds the flag set and closes them.
    director->OpenCredits();
    EXPECT_FALSE(director->openSettings);
    EXPECT_TRUE(node("Settings/Panel").activeSelf());
    director->OpenCredits();
    EXPECT_FALSE(node("CreditsPanel").activeSelf());
}

TEST_F(MainMenuTest, StartingTheGameClosesTheCreditsPanel) {
    start();
    menuUp();
    director->OpenCredits();
    ASSERT_TRUE(node("CreditsPanel").activeSelf());
    director->StartGame();
    EXPECT_FALSE(node("CreditsPanel").activeSelf());
    EXPECT_FALSE(director->openCredits);
}

TEST_F(MainMenuTest, HidingTheSettingsClosesThemSoTheNextTapOpensThemAgain) {
    start();
    menuUp();
    director->ShowSettings(false);
    // Clearing the flag matters here as much as hiding the nodes: with it still set, the next
    // ShowSettings would count as the closing tap.
    director->HideSettings();
    EXPECT_FALSE(node("Settings").activeSelf());
    EXPECT_FALSE(node("Settings/Panel").activeSelf());
    EXPECT_TRUE(node("Menu/Buttons").activeSelf());
    director->ShowSettings(false);
    EXPECT_TRUE(director->openSettings);
    EXPECT_TRUE(node("Settings").activeSelf());
    EXPECT_TRUE(node("Settings/Panel").activeSelf());
}

TEST_F(MainMenuTest, NoAfterAResetRequestBringsTheButtonsBackAndTheSettingsOpenAtTheNextTap) {
    start();
    menuUp();
    MenuManager* menu = engine.findComponent<MenuManager>();
    ASSERT_NE(menu, nullptr);
    // The prompt and the settings node are wired by hand, since ResetProgress and No switch both
    // through the menu's own fields.
    menu->exitGO = engine.createNode("Prompt");
    menu->settingsGO = &node("Settings");
    director->ShowSettings(false);
    // This hides the settings node without going through the director, so openSettings stays set
    // while nothing shows.
    menu->ResetProgress();
    EXPECT_TRUE(menu->exitGO->activeSelf());
    EXPECT_FALSE(node("Menu/Buttons/Start").activeSelf());
    EXPECT_FALSE(node("Settings").activeSelf());

    menu->No();
    EXPECT_EQ(menu->type, MenuManager::InputType::None);
    EXPECT_FALSE(menu->exitGO->activeSelf());
    EXPECT_FALSE(node("InGameMenu").activeSelf());
    for (const char* button : {"Start", "Settings", "Collections"})
        EXPECT_TRUE(node(std::string("Menu/Buttons/") + button).activeSelf()) << button;
    director->ShowSettings(false);
    EXPECT_TRUE(node("Settings").activeSelf()) << "one tap, though the flag was still set";
    EXPECT_TRUE(node("Settings/Panel").activeSelf());
}

TEST_F(MainMenuTest, AStageOfZeroStartsAtTheFirstPuzzle) {
    start(0);
    menuUp();
    director->StartGame();
    EXPECT_EQ(chain->currentInt, 0);
    EXPECT_TRUE(puzzles[0]->isActive);
    EXPECT_FALSE(SceneManager::IsStartScene());
}

TEST_F(MainMenuTest, AnyOtherStageContinuesAfterTheLastSolvedPuzzle) {
    start(1);
    menuUp();
    director->StartGame();
    // The saved stage is the index of the last solved puzzle, so stage 1 continues at 1 + 1 = 2,
    // the last of the three. Stage 0 is the exception and starts at index 0, not 1.
    EXPECT_EQ(chain->currentInt, 2);
    EXPECT_TRUE(puzzles[2]->isActive);
    EXPECT_FALSE(puzzles[0]->isActive);
}

TEST_F(MainMenuTest, TheGameEntryEndsOnceTheLogoExitIsPastSixtyPercent) {
    start(0, LanguageSetting::Language::CN);
    menuUp();
    director->StartGame();
    // At half speed the one-second logo exit is 60 % through 1.2 s after the start button,
    // after the director's own one-second countdown.
    anim("Menu/Logo").speed = 0.5f;
    step();
    EXPECT_TRUE(anim("Menu/Logo").isCurrentState("LogoExitCN"));
    EXPECT_TRUE(anim("Menu").isCurrentState("StartGame"));
    EXPECT_TRUE(node("Loading").activeSelf());
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::GameScene);
    // One step and 1.1 s make about 1.12 s, past the countdown but short of the 1.2 s mark. The
    // 0.15 s below bring it to about 1.27 s, past both.
    run(1.1f);
    EXPECT_FALSE(SceneManager::IsGameScene());
    EXPECT_TRUE(node("Menu").activeSelf());
    run(0.15f);
    EXPECT_TRUE(SceneManager::IsGameScene());
    EXPECT_FALSE(node("Menu").activeSelf());
    EXPECT_FALSE(node("Menu/Buttons/Start").activeSelf());
    EXPECT_FALSE(node("Loading").activeSelf());
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::None);
}

// One state of the screen at the end of the game entry: whether button 0 is held, whether
// cinematic mode is on, and whether the tap tutorial is then expected. The name becomes part of
// the test's name.
struct EntryCase {
    const char* name;
    bool held;
    bool cinematic;
    bool tutorial;
};

class TapTutorialTest : public MainMenuTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TapTutorialTest, StartsOnlyWhenTheScreenIsFreeInTheFrameTheEntryEnds) {
    const EntryCase c = GetParam();
    start();
    menuUp();
    director->StartGame();
    run(0.5f);
    // The state is set halfway, at 0.5 s, so it is in place when the entry ends. At normal speed
    // the logo exit passes 60 % at 0.6 s, which leaves the one-second countdown to decide; the run
    // below reaches 1.1 s.
    engine.input().setButton(0, c.held);
    CameraControl::CineMode(c.cinematic, false);
    run(0.6f);
    ASSERT_TRUE(SceneManager::IsGameScene());
    const auto tap = static_cast<std::size_t>(PlayerManager::Tutorial::Tap);
    // The saved flags are indexed by the tutorial's enum value. Flag and dialogue must agree, or a
    // tutorial would count as shown without having appeared.
    EXPECT_EQ(SaveLoadManager::statics.latestData->tutorial[tap], c.tutorial);
    EXPECT_EQ(DialogueManager::InDialogue(), c.tutorial);
}

INSTANTIATE_TEST_SUITE_P(Entry, TapTutorialTest,
                         ::testing::Values(EntryCase{"free", false, false, true},
                                           EntryCase{"held", true, false, false},
                                           EntryCase{"cinematic", false, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace dv::test
