#include <gtest/gtest.h>

#include "camera/camera_control.h"
#include "flow/director_fixture.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"

namespace dv::test {
namespace {

using SceneType = SceneManager::SceneType;

// The director's test scene: an end scene of 3 s; thanks and credits of 2 s each, an exit of
// 1 s, each reached through a 0.5 s transition; a postcard whose show and hide last 0.5 s.
class EndOfGameTest : public DirectorTest {
protected:
    void SetUp() override {
        loadDirector();
        run(3.2f);
        ASSERT_TRUE(SceneManager::IsStartScene());
    }
    AnimationController& credits() { return anim("Credits/CreditsAnim"); }

    void hold(bool down) { engine.input().setButton(0, down); }
    /// A press that begins in the next frame and ends in the one after.
    void tap() {
        hold(true);
        step();
        hold(false);
        step();
    }
    /// From the last puzzle to the credits showing "ShowThanks", ready for a tap.
    void toThanks() {
        SceneManager::StartScene(SceneType::EndScene, 4);
        run(4 + 1 + 3 + 0.1f);
        ASSERT_EQ(SceneManager::statics.currentSceneStatic, SceneType::CreditsScene);
        run(1.5f + 1 + 2 + 0.1f);
        ASSERT_TRUE(credits().isCurrentState("ShowThanks"));
        ASSERT_GT(credits().normalizedTime(), 1);
    }
    /// On to the credits, played through and waiting for the tap that brings the postcard.
    void toCredits() {
        toThanks();
        tap();
        run(5);
        ASSERT_TRUE(credits().isCurrentState("ShowCredits"));
        ASSERT_GT(credits().normalizedTime(), 1);
    }
};

TEST_F(EndOfGameTest, TheEndScenePlaysThroughThenTheCreditsComeUpInPlaceOfTheGame) {
    SceneManager::StartScene(SceneType::EndScene, 4);
    EXPECT_FALSE(SceneManager::IsGameScene());
    run(3.9f);
    EXPECT_FALSE(node("End").activeSelf()) << "the 4 s of the camera's exit first";
    run(0.2f);
    EXPECT_EQ(director->currentScene, SceneType::EndScene);
    EXPECT_TRUE(node("End").activeSelf());
    EXPECT_TRUE(node("End/EndAnim").activeSelf());
    EXPECT_TRUE(node("Alt").activeSelf());
    EXPECT_FALSE(node("Game").activeSelf());
    EXPECT_TRUE(CameraControl::isCineMode());
    // The 3 s animation, which began with the activation and outlasts its second of countdown.
    run(2.8f);
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::EndScene);
    run(0.2f);
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::CreditsScene);
    EXPECT_EQ(director->currentScene, SceneType::None);
    run(1.5f);
    EXPECT_TRUE(node("Credits").activeSelf());
    EXPECT_FALSE(node("End").activeSelf());
    EXPECT_TRUE(node("Alt").activeSelf());
    EXPECT_TRUE(credits().isCurrentState("ShowThanks"));
    EXPECT_TRUE(anim("Credits/Companion").isCurrentState("ShowPostCard"));
}

TEST_F(EndOfGameTest, HoldingTheScreenSkipsTheEndSceneButTapsDoNot) {
    SceneManager::StartScene(SceneType::EndScene, 4);
    hold(true);
    run(3.5f);
    EXPECT_FALSE(node("Skip").activeSelf()) << "only the end scene itself is skippable";
    hold(false);
    run(1.0f);
    ASSERT_EQ(director->currentScene, SceneType::EndScene);
    for (int i = 0; i < 3; ++i) {
        tap();
        run(0.1f);
    }
    EXPECT_FALSE(PlayerManager::statics.skipScene);
    EXPECT_FLOAT_EQ(node("Skip/Circle").get<Image>()->fillAmount, 0) << "emptied at each release";
    // The circle fills in 0.5 s, then the hold lasts 1 s more: the end scene ends early.
    hold(true);
    run(0.3f);
    EXPECT_TRUE(node("Skip").activeSelf());
    run(1.3f);
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::CreditsScene);
    EXPECT_LT(anim("End/EndAnim").normalizedTime(), 1) << "ended before it played through";
    EXPECT_FALSE(PlayerManager::statics.skipScene) << "cleared with the end of the screen";
    EXPECT_FALSE(node("Skip").activeSelf());
}

TEST_F(EndOfGameTest, TapsThroughThanksAndCreditsThenAHoldDismissesThePostcard) {
    toThanks();
    EXPECT_TRUE(node("TapNow").activeSelf());
    EXPECT_TRUE(anim("Credits/Companion").isCurrentState("Sway"));
    tap();
    EXPECT_FALSE(node("TapNow").activeSelf());
    EXPECT_FLOAT_EQ(SceneManager::statics.waitTime, 5 - 1.0f / 60);
    run(5);
    ASSERT_TRUE(credits().isCurrentState("ShowCredits"));
    EXPECT_TRUE(node("TapNow").activeSelf());

    tap();
    EXPECT_TRUE(SceneManager::IsPostCardActive());
    EXPECT_TRUE(node("PostCard").activeSelf());
    EXPECT_TRUE(anim("PostCard").isCurrentState("ShowPostCard"));
    EXPECT_FALSE(director->postCardExited);
    // The credits and the postcard both count the 5 s down: over in 2.5 s.
    run(2.4f);
    EXPECT_GT(SceneManager::statics.waitTime, 0);
    EXPECT_FALSE(node("TapNow").activeSelf());
    run(0.1f);
    EXPECT_LE(SceneManager::statics.waitTime, 0);
    EXPECT_TRUE(credits().isCurrentState("ExitCredits"));
    EXPECT_TRUE(node("TapNow").activeSelf()) << "the prompt to dismiss the postcard";

    run(2);
    EXPECT_TRUE(SceneManager::IsPostCardActive()) << "waits for a hold";
    hold(true);
    step();
    EXPECT_TRUE(anim("PostCard").isCurrentState("HidePostCard"));
    // The second after the hide, counted twice over.
    run(0.45f);
    EXPECT_TRUE(node("PostCard").activeSelf());
    run(0.1f);
    hold(false);
    EXPECT_FALSE(node("PostCard").activeSelf());
    EXPECT_FALSE(SceneManager::IsPostCardActive());
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::MainMenu);
    EXPECT_TRUE(director->resetToMainMenu);
    EXPECT_FALSE(node("TapNow").activeSelf());

    // The main menu comes back over the last screen, then the whole scene reloads.
    run(1.7f);
    EXPECT_TRUE(node("Menu").activeSelf());
    EXPECT_FALSE(director->resetToMainMenu);
    SceneNode* oldRoot = &root();
    run(5);
    EXPECT_NE(&root(), oldRoot);
    run(3.2f);
    EXPECT_TRUE(SceneManager::IsStartScene());
    EXPECT_FALSE(node("Credits").activeSelf());
    EXPECT_FALSE(node("PostCard").activeSelf());
}

TEST_F(EndOfGameTest, APostcardDismissedBeforeTheCreditsExitEndsStillLeadsToTheMainMenu) {
    toCredits();
    tap();
    // The exit now lasts 5 s, longer than the postcard's 2.5 s countdown and its hide.
    credits().speed = 0.2f;
    run(2.6f);
    hold(true);
    step();
    hold(false);
    run(0.6f);
    ASSERT_TRUE(director->postCardExited);
    ASSERT_FALSE(node("PostCard").activeSelf());
    ASSERT_LT(credits().normalizedTime(), 1) << "dismissed while the exit still plays";
    run(2.5f);
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::MainMenu);
    EXPECT_TRUE(director->resetToMainMenu);
    EXPECT_FALSE(node("TapNow").activeSelf()) << "no prompt for a postcard already put away";
    SceneNode* oldRoot = &root();
    run(1.7f + 5.1f);
    EXPECT_NE(&root(), oldRoot) << "reloaded from the main menu";
}

TEST_F(EndOfGameTest, APressHeldFromTheLastTapDismissesThePostcardOnceItIsUp) {
    toCredits();
    hold(true);
    step();
    run(2.4f);
    EXPECT_TRUE(anim("PostCard").isCurrentState("ShowPostCard"));
    run(0.2f);
    EXPECT_TRUE(anim("PostCard").isCurrentState("HidePostCard"));
    run(0.5f);
    hold(false);
    EXPECT_FALSE(SceneManager::IsPostCardActive());
    EXPECT_EQ(SceneManager::statics.currentSceneStatic, SceneType::MainMenu);
}

struct MissedPress {
    const char* name;
    const char* state;  // played on the credits before the press; empty: begin the transition
    float settle;       // seconds between that and the press
};

class MissedPressTest : public EndOfGameTest, public ::testing::WithParamInterface<MissedPress> {};

TEST_P(MissedPressTest, DoesNothing) {
    const MissedPress c = GetParam();
    toThanks();
    if (*c.state)
        credits().play(c.state);
    else
        credits().setTrigger("exitThanks");
    run(c.settle);
    ASSERT_EQ(credits().inTransition(), !*c.state);
    tap();
    EXPECT_LE(SceneManager::statics.waitTime, 0) << "no new countdown";
    EXPECT_FALSE(SceneManager::IsPostCardActive());
    EXPECT_FALSE(director->showTapNow);
}

INSTANTIATE_TEST_SUITE_P(Credits, MissedPressTest,
                         ::testing::Values(MissedPress{"duringTheTransitionToTheCredits", "", 0.1f},
                                           MissedPress{"beforeTheCreditsHavePlayedThrough",
                                                       "ShowCredits", 1.0f},
                                           MissedPress{"inAnotherState", "Idle", 1.1f},
                                           MissedPress{"duringTheExit", "ExitCredits", 1.1f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(EndOfGameTest, TheCollectionsButtonOpensThePostcardOnTheMenuAndABypassOpensItAnywhere) {
    director->ShowPostCard(false);
    EXPECT_TRUE(SceneManager::IsPostCardActive());
    EXPECT_FLOAT_EQ(SceneManager::statics.waitTime, 1) << "the shared countdown is left as it was";
    run(2);
    EXPECT_TRUE(anim("PostCard").isCurrentState("ShowPostCard2"));
    director->HidePostCard();
    EXPECT_TRUE(log().contains("Hide postcard now"));
    EXPECT_TRUE(SceneManager::IsPostCardActive()) << "only a hold dismisses it";
    hold(true);
    step();
    hold(false);
    EXPECT_TRUE(anim("PostCard").isCurrentState("HidePostCard2"));
    run(1.1f);
    EXPECT_FALSE(SceneManager::IsPostCardActive());
    EXPECT_TRUE(director->postCardExited);

    director->StartGame();
    ASSERT_FALSE(SceneManager::IsStartScene());
    director->ShowPostCard(false);
    EXPECT_FALSE(SceneManager::IsPostCardActive());
    EXPECT_FALSE(node("PostCard").activeSelf());
    director->ShowPostCard(true);
    EXPECT_TRUE(SceneManager::IsPostCardActive());
    EXPECT_TRUE(node("PostCard").activeSelf());
}

}  // namespace
}  // namespace dv::test
