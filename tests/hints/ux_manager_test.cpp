/*
 * Shows indicators through the static UXManager calls in a scene built from JSON, then checks
 * where they land, at what scale, when their animation restarts and when they are hidden. A test
 * calls ShowUX or starts a tutorial through PlayerManager, advances frames with step or run, and
 * reads the indicator nodes together with CurrentUX and CheckWaitToDisable. The tutorial tests
 * also read DialogueManager and SceneManager state, because one gesture has to end the hint, the
 * dialogue and the blank together. Pinning changes an indicator's parent, so indicators are found
 * through a lookup that knows the possible parents.
 */
#include "hints/ux_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/dialogue_manager.h"
#include "flow/player_manager.h"
#include "flow/scene_manager.h"
#include "menu/menu_manager.h"
#include "progress/save_fixture.h"
#include "progress/save_load_manager.h"

namespace dv::test {
namespace {

using Type = UXManager::Type;

// A pool with the bundled indicator controllers; every indicator starts at scale 0.5 so that
// the scale it was created with can be told from (1, 1). Kinds 6 to 8 share the tutorial node.
const char* const hintScene = R"({"nodes": [
  {"name": "Canvas", "size": [1920, 1080],
   "components": [{"type": "Canvas", "fields": {"mode": "Overlay"}}],
   "children": [
     {"name": "A", "position": [300, 200], "size": [50, 50]},
     {"name": "B", "position": [-400, -100], "size": [50, 50]},
     {"name": "Hints", "children": [
       {"name": "Star", "active": false, "scale": [0.5, 0.5],
        "animator": "controllers/hint_indicator.json", "children": [{"name": "Icon"}]},
       {"name": "Shine", "active": false, "scale": [0.5, 0.5],
        "animator": "controllers/hint_indicator.json", "children": [{"name": "Icon"}]},
       {"name": "Smoke", "active": false, "scale": [0.5, 0.5],
        "animator": "controllers/hint_indicator.json", "children": [{"name": "Icon"}]},
       {"name": "Cloud", "active": false, "scale": [0.5, 0.5],
        "animator": "controllers/hint_indicator.json", "children": [{"name": "Icon"}]},
       {"name": "Tutorial", "active": false, "scale": [0.5, 0.5],
        "animator": "controllers/hint_tutorial.json",
        "children": [{"name": "TapIcon"}, {"name": "TwoIcon"}, {"name": "MoveIcon"},
                     {"name": "Caption", "text": {"text": ""}}]}]}]},
  {"name": "Overlay", "size": [1920, 1080],
   "components": [
     {"type": "Canvas", "fields": {"mode": "Overlay", "sortOrder": 10}},
     {"type": "PlayerManager", "fields": {"tutPos": "@Overlay/TutPos",
       "tapNowGO": "@Overlay/TapNow"}}],
   "children": [{"name": "TutPos", "position": [0, -40]}, {"name": "TapNow"}]},
  {"name": "Director", "components": [
     {"type": "DialogueManager"},
     {"type": "UXManager", "fields": {
       "uxGO": "@Canvas/Hints",
       "uxAnims": [null, "@Canvas/Hints/Star#AnimationController",
         "@Canvas/Hints/Shine#AnimationController", "@Canvas/Hints/Smoke#AnimationController",
         null, null,
         "@Canvas/Hints/Tutorial#AnimationController", "@Canvas/Hints/Tutorial#AnimationController",
         "@Canvas/Hints/Tutorial#AnimationController", null,
         "@Canvas/Hints/Cloud#AnimationController"],
       "tutTxt": "@Canvas/Hints/Tutorial/Caption#TextLabel"}}]}
]})";

// Loads the hint scene afresh for each test, so a test starts with the indicators inactive and
// still under Hints.
class UXManagerTest : public SaveTest {
protected:
    void SetUp() override {
        // The scene has no MenuManager, so the captions are set by hand. They are in place before
        // the load, and the tutorial tests compare the caption label with these exact texts.
        MenuManager::statics.tutTapDescription = "Tap on objects to interact.";
        MenuManager::statics.tutZoomDescription = "Hold two fingers to zoom out.";
        ASSERT_EQ(loadScene(hintScene), "");
    }
    /// The indicator node of a kind, wherever it was placed.
    SceneNode& indicator(const std::string& name) {
        // Hints comes first, then the nodes that these tests pin to or run a tutorial at. A test
        // that pins somewhere else has to add its parent here.
        for (const char* parent : {"Canvas/Hints/", "Canvas/A/", "Canvas/B/", "Overlay/TutPos/"}) {
            if (SceneNode* n = findNode(parent + name))
                return *n;
        }
        // With no match the pool path goes to node(), so a failed lookup is handled there under
        // the place where the indicator started.
        return node("Canvas/Hints/" + name);
    }
    // Goes through indicator() to get the current path, so it also works after pinning has moved
    // the node.
    AnimationController& anim(const std::string& name) {
        return component<AnimationController>(indicator(name).path());
    }
    // Buttons 0 and 1 play the first and second finger. A button stays down over the following
    // frames until it is released with false.
    void hold(int button, bool down) { engine.input().setButton(button, down); }
};

using UXIndicatorContent = SaveTest;

// Works on the controller file alone, without UXManager, so a failure here points at the content
// and not at the code that shows it.
TEST_F(UXIndicatorContent, AFlashOfAMomentFadesAwayAndAStandingMarkStays) {
    // The bundled indicator controller: a found star, a shine, a puff and the companion's paw
    // print on a solved puzzle are gone a moment later; a notification stays until stopped.
    struct Case {
        const char* trigger;
        float alphaAfterTwoSeconds;
    };
    const Case cases[] = {{"star", 0},   {"shine", 0}, {"smoke", 0},
                          {"tamsey", 0}, {"notif", 1}, {"thoughtCloud", 1}};
    // Each node is named after its trigger, so one string serves to find the node and to fire it.
    std::string nodes;
    for (const Case& c : cases) {
        // The comma goes before each node except the first, which keeps the joined list valid
        // JSON.
        nodes += std::string(nodes.empty() ? "" : ",") + R"({"name": ")" + c.trigger +
                 R"(", "animator": "controllers/hint_indicator.json",
                 "children": [{"name": "Icon", "image": {}}]})";
    }
    ASSERT_EQ(loadScene(R"({"nodes": [{"name": "Canvas", "size": [1920, 1080],
        "components": [{"type": "Canvas"}], "children": [)" +
                        nodes + "]}]}"),
              "");
    SceneNode& canvas = *engine.activeScene()->roots.front();
    // All triggers are set before time moves, so a single two-second run covers every case.
    for (const Case& c : cases)
        canvas.find(c.trigger)->get<AnimationController>()->setTrigger(c.trigger);
    run(2);
    for (const Case& c : cases) {
        // The fade is read from the image of the Icon child, not from the node that carries the
        // controller.
        EXPECT_FLOAT_EQ(canvas.find(std::string(c.trigger) + "/Icon")->get<Image>()->color.a,
                        c.alphaAfterTwoSeconds)
            << c.trigger;
    }
}

TEST_F(UXManagerTest, AKindShownAgainMovesItsOneIndicatorAndPlaysItsTriggerAgain) {
    UXManager::ShowUX(&node("Canvas/A"), Type::star);
    // This reference can be kept through the test, since an unpinned indicator is moved by
    // position only and keeps its parent.
    SceneNode& star = indicator("Star");
    EXPECT_TRUE(star.activeSelf());
    EXPECT_EQ(star.parent(), &node("Canvas/Hints"));
    EXPECT_EQ(star.worldPosition(), node("Canvas/A").worldPosition());
    run(2);
    EXPECT_TRUE(anim("Star").isCurrentState("star"));
    // Past 1 means that the state has already played through once. That gives the restart below
    // something to differ from.
    EXPECT_GT(anim("Star").normalizedTime(), 1);

    UXManager::ShowUX(&node("Canvas/B"), Type::star);
    // The frame lets the controller act on the trigger that was set again.
    step();
    EXPECT_EQ(star.worldPosition(), node("Canvas/B").worldPosition());
    EXPECT_LT(anim("Star").normalizedTime(), 0.5f) << "the star plays from its start again";
    // The position is taken once, when the indicator is shown. B moves from (-400, -100) to (0, 0)
    // and the star remains at (-400, -100).
    node("Canvas/B").localPosition = {0, 0};
    step();
    EXPECT_EQ(star.worldPosition(), (Vec2{-400, -100})) << "a placed indicator stays put";
    EXPECT_EQ(UXManager::CurrentUX(), Type::star);
    EXPECT_FALSE(UXManager::CheckWaitToDisable());
}

// The third argument pins. The local position becomes (0, 0), so moving A to (-50, 60) carries the
// indicator to the same world position with no further call.
TEST_F(UXManagerTest, APinnedIndicatorBecomesAChildAtTheNodesOriginAndFollowsIt) {
    UXManager::ShowUX(&node("Canvas/A"), Type::thoughtCloud, true);
    SceneNode& cloud = indicator("Cloud");
    EXPECT_EQ(cloud.parent(), &node("Canvas/A"));
    EXPECT_EQ(cloud.localPosition, (Vec2{0, 0}));
    EXPECT_EQ(cloud.localScale, (Vec2{1, 1}));
    node("Canvas/A").localPosition = {-50, 60};
    EXPECT_EQ(cloud.worldPosition(), (Vec2{-50, 60}));
    UXManager::StopUX(Type::thoughtCloud);
    EXPECT_FALSE(cloud.activeSelf());
    EXPECT_EQ(UXManager::CurrentUX(), Type::None);
}

// keepScale works differently in the two modes. Placed, it leaves the current scale of 2 alone,
// and without it the creation scale of 0.5 returns. Pinned, it gives the creation scale of 0.5,
// and without it the scale becomes 1.
TEST_F(UXManagerTest, TheScaleComesFromCreationUnlessKeptOrPinned) {
    struct Case {
        const char* name;
        bool pinned;
        bool keepScale;
        Vec2 expected;
    };
    for (const Case c :
         {Case{"placed", false, false, {0.5f, 0.5f}},
          Case{"placed, scale kept", false, true, {2, 2}}, Case{"pinned", true, false, {1, 1}},
          Case{"pinned, creation scale", true, true, {0.5f, 0.5f}}}) {
        SCOPED_TRACE(c.name);
        // A scale of 2 matches neither the creation scale nor (1, 1), so each of the three
        // possible outcomes can be told apart.
        indicator("Shine").localScale = {2, 2};
        UXManager::ShowUX(&node("Canvas/A"), Type::shine, c.pinned, c.keepScale);
        EXPECT_EQ(indicator("Shine").localScale, c.expected);
        // Ends the indicator before the next case shows the same kind with other flags.
        UXManager::StopUX(Type::None, true);
    }
}

TEST_F(UXManagerTest, ATimedIndicatorHidesAfterItsTimeOrAtOnceWhenAnotherKindIsShown) {
    UXManager::ShowUX(&node("Canvas/A"), Type::smoke, false, false, 2);
    EXPECT_TRUE(UXManager::CheckWaitToDisable());
    // The two checks lie on either side of the two-second limit, at 1.9 and 2.1 seconds.
    run(1.9f);
    EXPECT_TRUE(indicator("Smoke").activeSelf());
    run(0.2f);
    EXPECT_FALSE(indicator("Smoke").activeSelf());
    EXPECT_FALSE(UXManager::CheckWaitToDisable());

    UXManager::ShowUX(&node("Canvas/A"), Type::smoke, false, false, 2);
    // Only 0.5 of the 2 seconds have passed, so the smoke can disappear below only because another
    // kind was shown.
    run(0.5f);
    UXManager::ShowUX(&node("Canvas/B"), Type::star);
    step();
    EXPECT_FALSE(indicator("Smoke").activeSelf()) << "hidden at the next frame";
    EXPECT_TRUE(indicator("Star").activeSelf());
    EXPECT_FALSE(UXManager::CheckWaitToDisable());
}

TEST_F(UXManagerTest, TheTapTutorialEndsAtTheFirstHoldAfterItsAnimationHasPlayed) {
    PlayerManager::Instance()->RunTutorial(PlayerManager::Tutorial::Tap);
    SceneNode& hint = indicator("Tutorial");
    EXPECT_EQ(hint.parent(), &node("Overlay/TutPos"));
    EXPECT_EQ(hint.find("Caption")->get<TextLabel>()->text, "Tap on objects to interact.");
    // The blank stays at 0.25 while the tutorial waits and has to be back at 0 once it ends.
    EXPECT_FLOAT_EQ(SceneManager::statics.blankFloat, 0.25f);
    EXPECT_TRUE(DialogueManager::InDialogue());

    // Holding while the hint still plays is not an answer.
    hold(0, true);
    run(0.5f);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_FALSE(node("Overlay/TapNow").activeSelf());
    // The early hold is released first, so that the later one counts as a new press. With the next
    // run, 1.5 seconds have passed since the tutorial began.
    hold(0, false);
    run(1);
    EXPECT_TRUE(node("Overlay/TapNow").activeSelf()) << "the prompt shows once it has played";
    EXPECT_TRUE(DialogueManager::InDialogue());

    hold(0, true);
    // One frame is enough: the press ends the dialogue, hides the hint and the prompt, and clears
    // the blank together.
    step();
    EXPECT_FALSE(DialogueManager::InDialogue());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_FALSE(node("Overlay/TapNow").activeSelf());
    EXPECT_FLOAT_EQ(SceneManager::statics.blankFloat, 0);
    EXPECT_FALSE(UXManager::CheckWaitToDisable());
}

TEST_F(UXManagerTest, TheTwoFingerTutorialIgnoresOneFingerAndEndsWhenTwoGoDown) {
    PlayerManager::Instance()->RunTutorial(PlayerManager::Tutorial::ZoomOut);
    EXPECT_EQ(indicator("Tutorial").find("Caption")->get<TextLabel>()->text,
              "Hold two fingers to zoom out.");
    // Waits as long as the tap test does before its answer, so the single finger below is refused
    // for the number of fingers and not for coming too early.
    run(1.5f);
    hold(0, true);
    run(0.5f);
    EXPECT_TRUE(DialogueManager::InDialogue()) << "one finger is not the answer";
    // Button 0 is still down, so this press completes the pair.
    hold(1, true);
    step();
    EXPECT_FALSE(DialogueManager::InDialogue());
    EXPECT_FALSE(indicator("Tutorial").activeSelf());
    EXPECT_FLOAT_EQ(SceneManager::statics.blankFloat, 0);
}

// Another kind shown while a tutorial waits for its gesture takes over as the kind shown last;
// the tutorial still ends on its own gesture and clears the tutorial flag.
TEST_F(UXManagerTest, ATutorialKeepsItsDismissalWhenAnotherKindIsShownMeanwhile) {
    struct Case {
        const char* name;
        float waitForTime;
    };
    for (const Case c : {Case{"untimed", 0}, Case{"timed", 0.5f}}) {
        SCOPED_TRACE(c.name);
        PlayerManager::Instance()->RunTutorial(PlayerManager::Tutorial::Tap);
        run(0.2f);
        UXManager::ShowUX(&node("Canvas/A"), Type::star, false, false, c.waitForTime);
        EXPECT_EQ(UXManager::CurrentUX(), Type::star);
        // The star has now been up for 1.5 seconds, well past its limit of 0.5 in the timed case,
        // while the tutorial has run for 1.7 and can accept a tap.
        run(1.5f);
        EXPECT_TRUE(UXManager::CheckWaitToDisable()) << "the tutorial still waits";
        EXPECT_TRUE(indicator("Tutorial").activeSelf());
        EXPECT_EQ(indicator("Star").activeSelf(), c.waitForTime == 0)
            << "a timed one still hides on time";
        hold(0, true);
        step();
        // Released so that the next case does not begin with a finger already down.
        hold(0, false);
        EXPECT_FALSE(DialogueManager::InDialogue());
        EXPECT_FALSE(indicator("Tutorial").activeSelf());
        EXPECT_FALSE(UXManager::CheckWaitToDisable());
        UXManager::StopUX(Type::None, true);
        // Puts the save back to a first run for the next case. The flush comes first, so that no
        // pending write can bring the file back after it is removed.
        SaveLoadManager::Flush();
        std::filesystem::remove(savePath());
        SaveLoadManager::statics.latestData = nullptr;
        step();
    }
}

TEST_F(UXManagerTest, StoppingTheTutorialsIndicatorEndsTheWaitForItsGesture) {
    PlayerManager::Instance()->RunTutorial(PlayerManager::Tutorial::Tap);
    // Gives the tutorial a frame to start waiting before it is stopped.
    step();
    // oneTap is the kind that the tap tutorial shows. Stopping it has to end the wait as well,
    // though no finger ever goes down.
    UXManager::StopUX(Type::oneTap);
    step();
    EXPECT_FALSE(UXManager::CheckWaitToDisable());
    EXPECT_FALSE(indicator("Tutorial").activeSelf());
}

TEST_F(UXManagerTest, AKindWithoutAnIndicatorOrANodeIsReportedAndShowsNothing) {
    // This scene's pool holds no indicator for tamsey, so the call is logged and dropped.
    UXManager::ShowUX(&node("Canvas/A"), Type::tamsey);
    EXPECT_TRUE(
        log().contains("UXManager: cannot show \"tamsey\": the pool has no indicator of "
                       "that kind"));
    UXManager::ShowUX(nullptr, Type::star);
    EXPECT_TRUE(log().contains("UXManager: cannot show \"star\": no node to show it at"));
    EXPECT_FALSE(indicator("Star").activeSelf());
    // Neither refused call may be recorded as the kind shown last.
    EXPECT_EQ(UXManager::CurrentUX(), Type::None);
}

}  // namespace
}  // namespace dv::test
