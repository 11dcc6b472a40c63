/*
 * Runs the menu controller with real preferences and save data, and checks its labels, its panels
 * and what it stores. A test prepares preferences, save and language first, then calls build,
 * because the start sequence reads them at that moment. After that it presses the back key or
 * calls the button methods directly and advances frames. Blanking, cinematic mode, dialogue and
 * the exit and reset flags live in statics of other managers, so many checks look there instead of
 * at the menu.
 */
#include "menu/menu_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "camera/camera_control.h"
#include "dialogue/dialogue.h"
#include "dialogue/dialogue_manager.h"
#include "dialogue/language_setting.h"
#include "flow/player_manager.h"
#include "menu/change_font_type.h"
#include "platform/float_text.h"
#include "progress/player_data_codec.h"
#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

using Language = LanguageSetting::Language;
using InputType = MenuManager::InputType;

/// Fixed answers for the bug report.
class FixedApp final : public AppServices {
public:
    std::string versionText = "1.4.2";
    std::string model = "Pixel 7";
    // Addresses are collected instead of opened, so a test can compare the whole text of each
    // request.
    std::vector<std::string> opened;
    [[nodiscard]] std::string version() const override { return versionText; }
    [[nodiscard]] std::string deviceModel() const override { return model; }
    void openUrl(const std::string& url) override { opened.push_back(url); }
};

/// The menu controller with its panels and the labels the tests read, in the game world or
/// before it.
class MenuTest : public GameSceneTest {
protected:
    // The engine takes ownership of the app. The raw pointer is kept so that tests can change the
    // answers and read what was opened, and it is good only while the engine holds that app.
    MenuTest() {
        auto app = std::make_unique<FixedApp>();
        app_ = app.get();
        engine.setApp(std::move(app));
    }

    /// Creates the menu as the main scene's start would, with what the preferences and the
    /// save hold by then.
    void build() {
        // Loads only when nothing is loaded yet, so a save that a test has prepared is left as it
        // is.
        if (!SaveLoadManager::statics.latestData)
            SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
        // build may run several times in one test, as the music test does, and the previous menu
        // has to go before a new one is made.
        if (menu)
            engine.destroy(&menu->node());
        // The camera takes the stored sensitivity that the menu then steps.
        engine.createNode("Camera")->add<CameraControl>();
        SceneNode* root = engine.createNode("Menu");
        // The root stays inactive until every reference is filled in, so the menu does not start
        // with half of its labels missing.
        root->setActive(false);
        menu = root->add<MenuManager>();
        menu->inGameMenu = node("InGameMenu", root);
        menu->exitGO = node("Prompt", root);
        menu->settingsGO = node("Settings", root);
        menu->postcardBtn = node("PostcardBtn", root);
        menu->music = label("Music", root);
        menu->sensitivity = label("Sensitivity", root);
        menu->pinchTxt = label("Pinch", root);
        menu->language = label("Language", root);
        menu->startTxt = label("Start", root);
        menu->exitGameTxt = label("Question", root);
        menu->versionTxt = label("Version", root);
        menu->tamsaLetterText = label("Letter", root);
        menu->tamsaLetterTextSign = label("Sign", root);
        menu->kelvashContribute = label("Kelvash", root);
        menu->holdToCloseTxt = label("HoldToClose", root);
        menu->font = {sans, sansTC};
        // The title is authored at 40 and carries a ChangeFontType, which lets the language test
        // follow its font and its size.
        TextLabel* title = label("Title", root, 40);
        menu->setFonts = {title->node().add<ChangeFontType>()};
        root->setActive(true);
        // One frame lets the start sequence run, so tests see the finished labels.
        step();
    }
    static SceneNode* node(const std::string& name, SceneNode* parent) {
        return Engine::current().createNode(name, parent);
    }
    static TextLabel* label(const std::string& name, SceneNode* parent, int size = 40) {
        auto* l = node(name, parent)->add<TextLabel>();
        l->fontSize = size;
        return l;
    }
    static std::string text(const Ref<TextLabel>& l) { return l->text; }
    static bool shown(const Ref<SceneNode>& n) { return n->activeSelf(); }
    // The key press and its frame belong together: the menu reacts during this step, and the press
    // does not carry over into the next one.
    void pressEscape() {
        engine.input().pressKey(Key::Escape);
        step();
    }

    FixedApp* app_ = nullptr;
    // Owned by its node in the engine and null until build has run. Each build replaces it, so no
    // copy may be kept across a build.
    MenuManager* menu = nullptr;
    FontRef sans = std::make_shared<Font>(Font{"Sans", "", 0});
    FontRef sansTC = std::make_shared<Font>(Font{"SansTC", "", 0});
};

TEST_F(MenuTest, MusicLevelsCycleFromTheStoredLevelAndTheMutedTextFollowsTheLanguage) {
    struct Case {
        const char* name;
        float storedLevel;  // below 0: no key stored
        Language language;
        const char* shownAtStart;
        std::vector<const char*> afterPresses;
    };
    // Level 5 is the highest and 0 is shown as the muted text. From 5 the next press therefore
    // mutes, and from 3 the presses give 4, 5, muted and 1.
    const Case cases[] = {
        {"first run", -1, Language::EN, "5", {"No", "1", "2", "3", "4", "5", "No"}},
        {"stored 5", 5, Language::CN, "5", {"無", "1", "2", "3", "4", "5", "無"}},
        {"stored muted", 0, Language::CN, "無", {"1", "2", "3", "4", "5", "無"}},
        {"stored 3", 3, Language::EN, "3", {"4", "5", "No", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has to look like a new start of the program, so the statics and the
        // preferences of the previous one are dropped. The language is set afterwards, since the
        // reset would undo it.
        ProgramStatics::reset();
        engine.setPreferences(std::make_unique<PreferenceStore>());
        if (c.storedLevel >= 0) {
            engine.preferences().setFloat("Volume", c.storedLevel);
            // The two keys hold the same setting on two scales, the level from 0 to 5 and the
            // volume from 0 to 1. Level 3 is stored as 0.6.
            engine.preferences().setFloat("ASVolume", c.storedLevel * 0.2f);
        }
        LanguageSetting::statics.language = c.language;
        build();
        EXPECT_EQ(text(menu->music), c.shownAtStart);
        for (const char* shown : c.afterPresses) {
            menu->SetMusicVolume();
            EXPECT_EQ(text(menu->music), shown);
            EXPECT_FLOAT_EQ(menu->volume, menu->volumeLevel * 0.2f);
            // Both keys are checked after every press, so they cannot drift apart from each other
            // or from the label.
            EXPECT_EQ(engine.preferences().getFloat("Volume", -1), menu->volumeLevel);
            EXPECT_EQ(engine.preferences().getFloat("ASVolume", -1), menu->volume);
        }
        // The highest level, 5 * 0.2, must not come out above full volume.
        EXPECT_LE(menu->volume, 1.0f);
    }
}

TEST_F(MenuTest, SensitivityStepsByAHalfUpToSixThenStartsAgainAtOne) {
    build();
    EXPECT_EQ(text(menu->sensitivity), "1.5");
    // There are eleven levels from 1 to 6 in steps of 0.5. Eleven presses from the default of 1.5
    // pass through all of them, wrap from 6 to 1 and end at 1.5 again.
    for (const char* want : {"2", "2.5", "3", "3.5", "4", "4.5", "5", "5.5", "6", "1", "1.5"}) {
        menu->SetSensitivity();
        EXPECT_EQ(text(menu->sensitivity), want);
        // The stored number goes through floatText as well, so 2 is compared as "2" and not as
        // "2.0".
        EXPECT_EQ(floatText(engine.preferences().getFloat("Sensitivity")), want);
    }
}

// Switching language and mode in turn reaches all four labels. A language switch has to pick the
// text for the current mode and must not fall back to the two-finger one.
TEST_F(MenuTest, TheZoomModeFlipsIsStoredAndItsLabelFollowsThePreferenceAfterASwitch) {
    build();
    EXPECT_EQ(text(menu->pinchTxt), "Two\nFingers") << "no key: the two-finger mode";
    menu->SetLanguage();
    EXPECT_EQ(text(menu->pinchTxt), "雙點按著");
    menu->SetPinchMode();
    EXPECT_TRUE(CameraControl::statics.pinchMode);
    EXPECT_EQ(engine.preferences().getInt("PinchMode", -1), 1);
    EXPECT_EQ(text(menu->pinchTxt), "雙指拉大");
    menu->SetLanguage();
    EXPECT_EQ(text(menu->pinchTxt), "Pinch");
    menu->SetPinchMode();
    EXPECT_FALSE(CameraControl::statics.pinchMode);
    EXPECT_EQ(engine.preferences().getInt("PinchMode", -1), 0);
    EXPECT_EQ(text(menu->pinchTxt), "Two\nFingers");
}

TEST_F(MenuTest, TheStartSequenceAppliesTheStoredZoomModeAndSensitivity) {
    // Stored before build, because the start sequence is what reads them.
    engine.preferences().setInt("PinchMode", 1);
    engine.preferences().setFloat("Sensitivity", 4.5f);
    build();
    EXPECT_TRUE(CameraControl::statics.pinchMode);
    EXPECT_EQ(text(menu->pinchTxt), "Pinch") << "the localised text replaces \"pinch\" at once";
    EXPECT_EQ(text(menu->sensitivity), "4.5");
    EXPECT_EQ(text(menu->versionTxt), "1.4.2");
    EXPECT_FALSE(shown(menu->inGameMenu));
    EXPECT_FALSE(shown(menu->exitGO));
}

TEST_F(MenuTest, TheBackKeyOpensAndClosesTheMenuOnlyWhileTheGameWorldIsPlayed) {
    build();
    pressEscape();
    EXPECT_FALSE(MenuManager::IsInGameMenuOpened()) << "outside the game scene";

    // From here on the key would open the menu, so each refusal below comes from its own state
    // alone.
    enterGameScene();
    Dialogue* dialogue = engine.createNode("Talk")->add<Dialogue>();
    dialogue->enDialogue = {"Hello."};
    DialogueManager* runner = engine.createNode("Runner")->add<DialogueManager>();
    // One state that blocks the back key, with the steps to enter and leave it. The end step
    // matters as much as the first, since a state left behind would make the next case pass for
    // the wrong reason.
    struct Refusal {
        const char* name;
        std::function<void()> begin, end;
    };
    const Refusal refusals[] = {
        {"tutorial", [] { DialogueManager::SetTutorial(true); },
         [] { DialogueManager::SetTutorial(false); }},
        {"cinematic mode", [] { CameraControl::CineMode(true, false); },
         [] { CameraControl::CineMode(false, false); }},
        {"postcard", [] { SceneManager::statics.instance->ShowPostCard(true); },
         [&] {
             // A new director starts with the postcard put away.
             engine.destroy(&SceneManager::statics.instance->node());
             enterGameScene();
         }},
        {"dialogue", [&] { runner->InitiateDialogue(dialogue); },
         [&] {
             // A new runner starts with no dialogue running.
             engine.destroy(&runner->node());
             engine.createNode("Runner")->add<DialogueManager>();
         }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        r.begin();
        pressEscape();
        EXPECT_FALSE(MenuManager::IsInGameMenuOpened());
        r.end();
        // Lets the destroyed and newly created nodes settle before the next case.
        step();
    }
    // If one of these states were still on, the press below would be refused and the failure would
    // seem to lie in the menu.
    ASSERT_FALSE(DialogueManager::InDialogue());
    ASSERT_FALSE(CameraControl::isCineMode());

    pressEscape();
    EXPECT_TRUE(MenuManager::IsInGameMenuOpened());
    EXPECT_TRUE(shown(menu->inGameMenu));
    EXPECT_TRUE(shown(menu->settingsGO));
    EXPECT_TRUE(shown(menu->postcardBtn));
    EXPECT_FALSE(shown(menu->exitGO));
    EXPECT_FLOAT_EQ(SceneManager::statics.blankFloat, 0.25f);
    // A frame without a key. If the press were still seen here, the menu would close again at
    // once.
    step();
    EXPECT_TRUE(MenuManager::IsInGameMenuOpened()) << "a key acts in its own frame only";

    pressEscape();
    EXPECT_FALSE(MenuManager::IsInGameMenuOpened());
    EXPECT_FALSE(shown(menu->inGameMenu));
    EXPECT_FALSE(shown(menu->settingsGO));
    // Closing has to take away the blank that opening put up.
    EXPECT_FALSE(SceneManager::statics.isBlank);
}

TEST_F(MenuTest, EachRequestAsksItsQuestionAndNoReturnsToTheInGameMenu) {
    enterGameScene();
    build();
    pressEscape();
    struct Request {
        // A pointer to the member function lets one loop drive all three buttons.
        void (MenuManager::*ask)();
        InputType type;
        const char* question;
    };
    const Request requests[] = {
        {&MenuManager::ExitGame, InputType::ExitGame, "Would you like to exit the game?"},
        {&MenuManager::BackToMainMenu, InputType::ResetGame,
         "Would you like to exit to \nthe Main Menu?"},
        {&MenuManager::ResetProgress, InputType::ResetProgress,
         "Would you like to reset \nthe current progress?"},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.question);
        (menu->*r.ask)();
        EXPECT_EQ(menu->type, r.type);
        EXPECT_EQ(text(menu->exitGameTxt), r.question);
        EXPECT_TRUE(shown(menu->exitGO));
        EXPECT_FALSE(shown(menu->inGameMenu));
        EXPECT_FALSE(shown(menu->postcardBtn));
        // No clears the request and goes one level back, to the in-game menu, instead of closing
        // everything.
        menu->No();
        EXPECT_EQ(menu->type, InputType::None);
        EXPECT_FALSE(shown(menu->exitGO));
        EXPECT_TRUE(shown(menu->inGameMenu));
        EXPECT_TRUE(shown(menu->postcardBtn));
    }
    // The last No left the type at None, so Yes has nothing to carry out and must set neither
    // flag.
    menu->Yes();
    EXPECT_FALSE(PlayerManager::IsExitGame()) << "nothing is pending";
    EXPECT_FALSE(PlayerManager::IsResetGame());
}

TEST_F(MenuTest, ExitAnsweredWithYesFadesToBlackForASecondThenQuits) {
    enterGameScene();
    build();
    pressEscape();
    menu->ExitGame();
    menu->Yes();
    // The blank value is set to 1 in the call itself, while the quit waits for the fade.
    EXPECT_FLOAT_EQ(SceneManager::statics.blankFloat, 1);
    EXPECT_TRUE(PlayerManager::IsExitGame());
    EXPECT_FALSE(shown(menu->exitGO));
    EXPECT_FALSE(shown(menu->inGameMenu));
    // The checks fall at 0.95 and 1.05 seconds, on either side of the one-second fade.
    run(0.95f);
    EXPECT_FALSE(engine.quitRequested());
    run(0.1f);
    EXPECT_TRUE(engine.quitRequested());
    // The flag is cleared once the quit has been requested.
    EXPECT_FALSE(PlayerManager::IsExitGame());
}

TEST_F(MenuTest, ResettingTheProgressReturnsOnlyTheStageToTheFirstPuzzle) {
    SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
    // The save is filled with stamps, a tutorial step, a finished game and a language, so that a
    // reset which touches more than the stage shows up in the comparison below.
    SaveLoadManager::SavePlayer(PlayerData::DataType::Stamps, 4);
    SaveLoadManager::SavePlayer(PlayerData::DataType::Tutorial, 2);
    SaveLoadManager::SavePlayer(PlayerData::DataType::CompleteGame);
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 2);
    // The save call below is given no value, so the language has to be set here first.
    LanguageSetting::statics.language = Language::CN;
    SaveLoadManager::SavePlayer(PlayerData::DataType::Language);
    const auto before = PlayerDataCodec::encode(*SaveLoadManager::statics.latestData);
    // Play time grows with each save, so it is kept aside and checked on its own.
    const TimeSpan playedBefore = SaveLoadManager::statics.latestData->playTime;
    enterGameScene();
    build();
    EXPECT_EQ(text(menu->startTxt), "繼續") << "a saved stage continues";

    menu->ResetProgress();
    menu->Yes();
    EXPECT_TRUE(PlayerManager::IsResetGame());
    EXPECT_FALSE(PlayerManager::IsExitGame());
    // Makes sure that the file holds the reset before it is read back from disk.
    SaveLoadManager::Flush();
    std::string problem;
    const auto bytes = PlayerDataCodec::readFile(SaveLoadManager::SavePath(), problem);
    ASSERT_TRUE(bytes) << problem;
    auto saved = PlayerDataCodec::decode(*bytes, problem);
    ASSERT_TRUE(saved) << problem;
    EXPECT_EQ(saved->puzzleStage, 0);
    // Puts the old stage back, and the play time below. With these two equal again, the encoded
    // bytes match only if every other field is unchanged.
    saved->puzzleStage = 2;
    EXPECT_GE(saved->playTime, playedBefore) << "play time counts on at every save";
    saved->playTime = playedBefore;
    EXPECT_EQ(PlayerDataCodec::encode(*saved), before) << "every other field as it was";
    // Still short of the one-second fade, so the request has to be pending.
    run(0.9f);
    EXPECT_TRUE(PlayerManager::IsResetGame()) << "the reload waits for the fade";
}

TEST_F(MenuTest, BackClosesEverythingAndClearsARequest) {
    enterGameScene();
    build();
    pressEscape();
    menu->BackToMainMenu();
    // Unlike No, Back also leaves the in-game menu. It is called here with a request pending, to
    // show that the request is dropped too.
    menu->Back();
    EXPECT_EQ(menu->type, InputType::None);
    EXPECT_FALSE(MenuManager::IsInGameMenuOpened());
    for (const auto* n : {&menu->inGameMenu, &menu->exitGO, &menu->settingsGO, &menu->postcardBtn})
        EXPECT_FALSE(shown(*n));
    EXPECT_FALSE(SceneManager::statics.isBlank);
}

TEST_F(MenuTest, TheBugReportCarriesTheValuesAsProducedAndEscapesOnlyWhatWouldCutItShort) {
    SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 3);
    build();
    // Fixes the date in the report. It appears with the month first and with leading zeros, as
    // 07/04/2026 09:05:30.
    clock_->set(DateTime::fromCivil(2026, 7, 4, 9, 5, 30, 0, true));
    // Line breaks are written as %0D%0A, while spaces and colons stay as they are.
    const std::string body =
        "Bug Report:%0D%0A%0D%0A%0D%0A%0D%0A%0D%0A%0D%0AVersion: 1.4.2%0D%0ADevice info: ";
    const std::string tail =
        "%0D%0ADate: 07/04/2026 09:05:30%0D%0ACurrent puzzle level: 3%0D%0ACompleted game: "
        "False%0D%0AZoom mode: ";
    menu->ReportBugs();
    ASSERT_EQ(app_->opened.size(), 1u);
    EXPECT_EQ(app_->opened[0], "mailto:support@dirivodiv.example?subject=Bug Report 749&body=" +
                                   body + "Pixel 7" + tail + "0");

    // In a mail link & starts the next field, # starts a fragment and % starts an escape, so these
    // become %26, %23 and %25. The spaces and the question mark do not end the body and are left
    // alone.
    app_->model = "Tab 10 & co #2? 100%";
    menu->supportAddress = "bugs@example.org";
    // Turns the pinch mode on, which changes the last value of the report from 0 to 1.
    menu->SetPinchMode();
    menu->ReportBugs();
    ASSERT_EQ(app_->opened.size(), 2u);
    EXPECT_EQ(app_->opened[1], "mailto:bugs@example.org?subject=Bug Report 749&body=" + body +
                                   "Tab 10 %26 co %232%3F 100%25" + tail + "1");
}

TEST_F(MenuTest, TheAchievementsButtonOpensTheGamesServicesView) {
    build();
    bool signedIn = false;
    engine.gamesService().activate();
    engine.gamesService().manuallyAuthenticate([&](bool ok) { signedIn = ok; });
    // The sign-in answers through its callback some frames later, so the test waits before it
    // checks the result.
    step(10);
    ASSERT_TRUE(signedIn);
    // No view is open yet, so the one found below must come from the button.
    ASSERT_TRUE(engine.gamesService().describeState()["view"].is_null());
    menu->ShowAchievements();
    step(10);
    EXPECT_FALSE(engine.gamesService().describeState()["view"].is_null());
    EXPECT_TRUE(log().contains("Show acheivements"));
}

TEST_F(MenuTest, TwoLanguageSwitchesReturnToEnglishSavingTheLanguageEachTime) {
    SaveLoadManager::LoadPlayer(PlayerData::DataType::All);
    SaveLoadManager::SavePlayer(PlayerData::DataType::PuzzleStage, 1);
    build();
    EXPECT_EQ(text(menu->startTxt), "continue");
    // Reads the language from the file and not from memory, flushing first so that the latest save
    // is in it. Data that cannot be decoded gives -1, which matches no language.
    const auto savedLanguage = [] {
        SaveLoadManager::Flush();
        std::string problem;
        const auto bytes = PlayerDataCodec::readFile(SaveLoadManager::SavePath(), problem);
        const auto data = PlayerDataCodec::decode(*bytes, problem);
        return data ? data->language : -1;
    };
    // Mutes the music while the language is English. The label can then show below whether a
    // switch rewrites it, since the Chinese start would show 無.
    menu->SetMusicVolume();
    ASSERT_EQ(text(menu->music), "No");

    menu->SetLanguage();
    EXPECT_EQ(LanguageSetting::statics.language, Language::CN);
    EXPECT_EQ(savedLanguage(), 1);
    // Stage 1 is still saved, yet the label changes from "continue" to the plain start text.
    EXPECT_EQ(text(menu->startTxt), "開始") << "only the start sequence offers to continue";
    EXPECT_EQ(text(menu->language), "繁體中文");
    EXPECT_EQ(text(menu->tamsaLetterTextSign), "祝你每晚都有滿天星\n譚茜");
    EXPECT_EQ(text(menu->kelvashContribute), "遊戲製作，\n動畫，\n故事腳本");
    EXPECT_EQ(text(menu->holdToCloseTxt), "按住關閉");
    EXPECT_FLOAT_EQ(menu->tamsaLetterText->lineSpacing, 2.1f);
    EXPECT_EQ(MenuManager::statics.tutZoomDescription, "雙點按著，\n放大看地圖。");
    EXPECT_EQ(text(menu->music), "No") << "a switch leaves the music row alone";
    // The reference stays valid over the second switch, because a switch changes the label in
    // place.
    const TextLabel& title = *menu->setFonts[0]->text;
    EXPECT_EQ(title.font, sansTC);
    // An eighth of 40 is 5, which leaves 35.
    EXPECT_EQ(title.fontSize, 35);

    menu->SetLanguage();
    EXPECT_EQ(LanguageSetting::statics.language, Language::EN);
    EXPECT_EQ(savedLanguage(), 0);
    EXPECT_EQ(text(menu->startTxt), "start");
    EXPECT_EQ(text(menu->language), "English");
    EXPECT_EQ(text(menu->holdToCloseTxt), "Hold to close");
    EXPECT_FLOAT_EQ(menu->tamsaLetterText->lineSpacing, 1.66f);
    EXPECT_EQ(MenuManager::statics.tutTapDescription, "Tap on objects to interact.");
    EXPECT_EQ(title.font, sans);
    // Growing 35 by its own whole eighth would give 39, so 40 shows that the size comes from the
    // authored value.
    EXPECT_EQ(title.fontSize, 40) << "the authored size, not a shrunk one grown back";
}

}  // namespace
}  // namespace dv::test
