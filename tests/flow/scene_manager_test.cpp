/*
 * Checks how the director moves between its screens: a request goes into statics with a wait, a
 * countdown runs, and the screen's end condition finishes it. StartScene makes the request,
 * ActiveScene switches the nodes and sets a new countdown, and the frames that follow carry it
 * out. The fixture has already run the first frame, so the tests begin with the main menu active
 * and 1 s to wait. Timed checks stop just before and just after the expected moment.
 */
#include "flow/scene_manager.h"

#include <gtest/gtest.h>

#include "dialogue/language_setting.h"
#include "flow/director_fixture.h"
#include "flow/player_manager.h"

namespace dv::test {
namespace {

using SceneType = SceneManager::SceneType;

class SceneManagerTest : public DirectorTest {
protected:
    void SetUp() override { loadDirector(); }
};

TEST_F(SceneManagerTest, TheMainSceneStartsHiddenAndBringsTheMenuUpAfterTheLogoIntro) {
    // The first frame ran the start: the end screens are hidden and the menu requested.
    EXPECT_TRUE(node("Game").activeSelf());
    for (const char* hidden :
         {"Alt", "End", "End/EndAnim", "Credits", "Credits/CreditsAnim", "PostCard", "Loading"}) {
        EXPECT_FALSE(node(hidden).activeSelf()) << hidden;
    }
    EXPECT_FALSE(node("Menu/Buttons/Start").activeSelf());
    // Requested with 0 s, so activated in that same first frame, which sets a 1 s countdown.
    EXPECT_EQ(director->currentScene, SceneType::MainMenu);
    EXPECT_TRUE(node("Menu/Logo").activeSelf());
    EXPECT_FLOAT_EQ(SceneManager::statics.waitTime, 1.0f);
    // After the countdown the menu waits until the 2 s logo intro has played through.
    run(1.9f);
    // Countdown and intro run side by side, so the menu is up after about 2 s, not 3. The checks
    // fall at about 1.9 s and 2.1 s.
    EXPECT_FALSE(SceneManager::IsStartScene());
    EXPECT_FALSE(node("Menu/Buttons/Start").activeSelf());
    run(0.2f);
    EXPECT_TRUE(SceneManager::IsStartScene());
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::None);
    EXPECT_TRUE(node("Menu/Buttons/Start").activeSelf());
    EXPECT_TRUE(anim("Menu/Logo").isCurrentState("LogoIntro"));
}

TEST_F(SceneManagerTest, TheChineseLogoIntroPlaysWhenTheLanguageIsNotEnglish) {
    LanguageSetting::statics.language = LanguageSetting::Language::CN;
    // The menu has been showing since the load, and activating a screen that already shows does
    // nothing, so it is hidden first.
    node("Menu").setActive(false);
    director->ActiveScene(SceneType::MainMenu);
    step();
    EXPECT_TRUE(anim("Menu/Logo").isCurrentState("LogoIntroCN"));
}

TEST_F(SceneManagerTest, StartSceneWithNoneIgnoresTheWait) {
    SceneManager::StartScene(SceneType::None, 7);
    // The 1 s is left from the menu's activation. Without a scene to start, the 7 is dropped.
    EXPECT_FLOAT_EQ(SceneManager::statics.waitTime, 1.0f);
    SceneManager::StartScene(SceneType::GameScene, 0);
    EXPECT_FLOAT_EQ(SceneManager::statics.waitTime, 0.0f);
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::GameScene);
}

TEST_F(SceneManagerTest, ActivatingAFullScreenThatIsAlreadyShowingDoesNothing) {
    for (const auto& [type, root] : {std::pair{SceneType::EndScene, "End"},
                                     {SceneType::CreditsScene, "Credits"},
                                     {SceneType::MainMenu, "Menu"}}) {
        for (bool isFinal : {false, true}) {
            node(root).setActive(true);
            // None and 0.5 are marks that an activation would overwrite, with the screen's type
            // and a new countdown. Finding both untouched shows that the call returned early.
            director->currentScene = SceneType::None;
            SceneManager::statics.waitTime = 0.5f;
            director->ActiveScene(type, isFinal);
            EXPECT_EQ(director->currentScene, SceneType::None) << root;
            EXPECT_FLOAT_EQ(SceneManager::statics.waitTime, 0.5f) << root;
        }
    }
}

TEST_F(SceneManagerTest, ActivatingAFinalScreenShowsTheAlternativeWorld) {
    director->ActiveScene(SceneType::EndScene, true);
    EXPECT_EQ(director->currentScene, SceneType::EndScene);
    EXPECT_TRUE(node("Alt").activeSelf());
    EXPECT_FALSE(node("Game").activeSelf());
    EXPECT_TRUE(node("End").activeSelf());
    EXPECT_TRUE(node("End/EndAnim").activeSelf());
}

TEST_F(SceneManagerTest, TheSettingsAndCreditsPanelsReplayTheirShowStateOnEveryCall) {
    for (const auto& [type, path, state] :
         {std::tuple{SceneType::SettingsScene, "Settings/Panel", "ShowSettings"},
          {SceneType::ShowCreditsMainMenu, "CreditsPanel", "ShowCredits"}}) {
        director->ActiveScene(type);
        // The run carries the animation well past its start. After the second call and one frame,
        // a smaller normalized time can only mean that the state began again.
        run(0.3f);
        EXPECT_TRUE(anim(path).isCurrentState(state)) << path;
        const float first = anim(path).normalizedTime();
        director->ActiveScene(type);
        step();
        EXPECT_LT(anim(path).normalizedTime(), first) << path;
    }
}

TEST_F(SceneManagerTest, TheBlankEasesTowardsTheLatestTarget) {
    Image& blank = *node("Blank").get<Image>();
    run(1.0f);
    EXPECT_NEAR(blank.color.a, 0.0f, 0.01f) << "cleared at creation";
    SceneManager::SetBlank(0.25f);
    step();
    // A frame covers 10 times its length of the distance left: from 0 towards 0.25 at 1/60 s that
    // is 0.25 * 10 / 60, about 0.042.
    EXPECT_NEAR(blank.color.a, 0.25f * 10 / 60, 1e-4f);
    SceneManager::SetBlank(0);
    // Each frame leaves 5/6 of the distance, so after 60 frames next to nothing remains of the
    // 0.042.
    run(1.0f);
    EXPECT_NEAR(blank.color.a, 0.0f, 1e-3f);
    EXPECT_FALSE(SceneManager::statics.isBlank);
    // A frame of 0.1 s or more reaches the target at once; the colour stays black.
    blank.color = {1, 1, 1, 0};
    SceneManager::SetBlank(1);
    // At 0.1 s the share is 10 * 0.1 = 1, the whole distance. The white set above shows that the
    // blank writes its red, green and blue too.
    step(1, 0.1f);
    EXPECT_EQ(blank.color, (Color{0, 0, 0, 1}));
}

TEST_F(SceneManagerTest, ResetSceneAlsoClearsAPendingSkip) {
    PlayerManager::statics.skipScene = true;
    SceneManager::statics.currentSceneStatic = SceneType::EndScene;
    SceneManager::statics.waitTime = 3;
    SceneManager::ResetScene();
    EXPECT_FALSE(PlayerManager::statics.skipScene);
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::None);
    // The wait goes back to 1 s, not to 0.
    EXPECT_FLOAT_EQ(SceneManager::statics.waitTime, 1.0f);
}

TEST_F(SceneManagerTest, MenuButtonsSwitchNodesWhileHidingOnlyPlaysTheirHideState) {
    director->ShowAllMenuButtons(true);
    step();
    // HideMenuBtns plays an animation and leaves the nodes active; MenuBtns is what switches them
    // on and off.
    director->HideMenuBtns();
    step();
    for (const char* b :
         {"Menu/Buttons/Start", "Menu/Buttons/Settings", "Menu/Buttons/Collections"}) {
        EXPECT_TRUE(node(b).activeSelf()) << b;
        EXPECT_TRUE(anim(b).isCurrentState("Hide")) << b;
    }
    director->MenuBtns(false);
    EXPECT_FALSE(node("Menu/Buttons/Settings").activeSelf());
    director->MenuBtns(true);
    step();
    // Only the named button plays Hide. Start keeps the Show state it entered when the buttons
    // came back on.
    director->HideMenuBtn(SceneManager::MenuBtnType::Settings);
    step();
    EXPECT_TRUE(anim("Menu/Buttons/Settings").isCurrentState("Hide"));
    EXPECT_TRUE(anim("Menu/Buttons/Start").isCurrentState("Show"));
}

TEST_F(SceneManagerTest, ResetGameReloadsTheSceneAndStartsItsFlagsOver) {
    run(4.0f);
    ASSERT_TRUE(SceneManager::IsStartScene());
    // This pointer and director belong to the old scene. After the reload they are only compared,
    // never followed.
    SceneNode* oldRoot = &root();
    SceneManager::ResetGame(false);
    step();
    EXPECT_NE(&root(), oldRoot);
    EXPECT_FALSE(SceneManager::IsStartScene());
    EXPECT_NE(SceneManager::statics.instance.get(), director);
}

TEST_F(SceneManagerTest, TheMainMenuAfterTheCreditsReloadsTheGameFiveSecondsLater) {
    run(4.0f);
    // A menu that still showed would make the activation do nothing.
    node("Menu").setActive(false);
    director->resetToMainMenu = true;
    SceneManager::StartScene(SceneType::MainMenu, 1.5f);
    run(1.55f);
    // An ordinary activation would set a countdown of 1 s here. This one sets none, so the request
    // is already finished 0.2 s later.
    EXPECT_TRUE(node("Menu").activeSelf()) << "shown without a new countdown";
    run(0.2f);
    EXPECT_FALSE(director->resetToMainMenu);
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::None);
    SceneNode* oldRoot = &root();
    // These 4.7 s reach about 6.45 s, just short of the 1.5 s wait plus 5 s. The 0.5 s below pass
    // that mark.
    run(4.7f);
    EXPECT_EQ(&root(), oldRoot);
    run(0.5f);
    EXPECT_NE(&root(), oldRoot);
}

}  // namespace
}  // namespace dv::test
