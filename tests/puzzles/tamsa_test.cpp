/*
 * Checks the companion component Tamsa: its animator triggers and states, its moves between parent
 * nodes, and the clue it repeats on request. The fixture adds it to the dialogue scene, wires it
 * while its node is inactive, gives it a clue and runs frames until a dialogue may start. The
 * tests then call Tamsa directly and read the animator, the dialogue runner, the camera state or
 * the log.
 */
#include "puzzles/tamsa.h"

#include <gtest/gtest.h>

#include <functional>

#include "camera/camera_control.h"
#include "dialogue/dialogue_fixture.h"
#include "flow/player_manager.h"

namespace dv::test {
namespace {

// Only "hello" drives a transition, from any state and lasting 0.5. "think" has none, so a test
// that needs the Think state plays it by name.
constexpr const char* kCompanion = R"({
  "default": "Idle",
  "parameters": [{"name": "hello", "type": "trigger"}, {"name": "think", "type": "trigger"},
                 {"name": "happy", "type": "bool"}, {"name": "pace", "type": "float"}],
  "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Hello", "length": 1},
             {"name": "Think", "length": 1}],
  "transitions": [{"from": "any", "to": "Hello", "conditions": [{"param": "hello"}],
                   "duration": 0.5}]
})";

/// The companion in the dialogue layout, holding a clue.
class TamsaTest : public DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        SceneNode* her = engine.createNode("Tamsa");
        her->setActive(false);
        anim = animate(*her, kCompanion);
        tamsa = her->add<Tamsa>();
        tamsa->tamseyTR = her;
        tamsa->tamseyAnim = anim;
        SceneNode* tap = engine.createNode("Tap", her);
        tamsa->interactRegion = tap->add<Image>();
        her->setActive(true);
        frame();
        tamsa->SetClue(lines({"x"}, "Clue"));
        // Waits until the camera allows a dialogue, since RepeatClue would otherwise be refused.
        // The cap of 600 frames keeps a test from hanging if that never comes.
        for (int i = 0; i < 600 && !CameraControl::IsCanRunDialogue(); ++i)
            frame();
    }
    AnimationController* anim = nullptr;
    Tamsa* tamsa = nullptr;
};

TEST_F(TamsaTest, AnimateMovesHerAndFiresOnlyTheTriggersGiven) {
    SceneNode* spot = engine.createNode("Spot");
    spot->localPosition = {300, 200};
    // A scale other than 1 shows that the move resets the scale along with the position.
    tamsa->node().localScale = {2, 2};
    tamsa->Animate(Tamsa::AnimTrigger::None, Tamsa::AnimTrigger::None, spot);
    EXPECT_EQ(tamsa->node().parent(), spot);
    EXPECT_EQ(tamsa->node().localPosition, (Vec2{0, 0}));
    EXPECT_EQ(tamsa->node().localScale, (Vec2{1, 1}));
    EXPECT_EQ(anim->getFloat("hello") + anim->getFloat("think"), 0.0f);
    // No frame runs between this call and the checks, so the transition has not yet had a chance
    // to consume "hello".
    tamsa->Animate(Tamsa::AnimTrigger::hello, Tamsa::AnimTrigger::None);
    EXPECT_EQ(tamsa->node().parent(), spot) << "without a position she stays";
    EXPECT_EQ(anim->getFloat("hello"), 1.0f);
    EXPECT_EQ(anim->getFloat("think"), 0.0f);
}

TEST_F(TamsaTest, ResettingTriggersLeavesBoolsAndFloatsAlone) {
    tamsa->SetTrigger(Tamsa::AnimTrigger::think);
    anim->setBool("happy", true);
    anim->setFloat("pace", 0.5f);
    tamsa->ResetAllTriggers();
    EXPECT_EQ(anim->getFloat("think"), 0.0f);
    EXPECT_TRUE(anim->getBool("happy"));
    EXPECT_EQ(anim->getFloat("pace"), 0.5f);
}

TEST_F(TamsaTest, HerAnimationIsCompleteOnlyWellPastItsEndAndNeverInATransition) {
    anim->play("Think");
    frame();
    run(1.1f);
    EXPECT_FALSE(tamsa->IsAnimatedComplete()) << "1.1 plays of the state";
    // About 1.3 plays in total. The state has length 1, so the checks place the point of
    // completion somewhere between 1.1 and 1.3 plays, not at the end itself.
    run(0.2f);
    EXPECT_TRUE(tamsa->IsAnimatedComplete());
    // Think counts as complete at this moment, so a false answer in the loop must come from the
    // transition. The 20 frames have to fit within its 0.5 duration, which the ASSERT guards.
    tamsa->SetTrigger(Tamsa::AnimTrigger::hello);
    for (int i = 0; i < 20; ++i) {
        frame();
        ASSERT_TRUE(anim->inTransition());
        EXPECT_FALSE(tamsa->IsAnimatedComplete());
    }
}

TEST_F(TamsaTest, AStateAskedForByTheContentPlaysOnceOnTheNextFrame) {
    // The request is a field, not a call: a frame picks it up and sets it back to None, so the
    // state is not started again on later frames.
    tamsa->showAnim = Tamsa::Anim::Hello;
    frame();
    frame();
    EXPECT_TRUE(anim->isCurrentState("Hello"));
    EXPECT_EQ(tamsa->showAnim, Tamsa::Anim::None);
}

TEST_F(TamsaTest, ATapRepeatsHerClueUnlessThePlayerIsBusyElsewhere) {
    struct Case {
        const char* name;
        std::function<void()> hold;
    };
    // Each entry sets up one obstacle on its own, so a refusal can be traced to it. The zoom needs
    // the button held for 8 frames of 0.02 seconds before IsZooming is checked.
    const Case refusals[] = {
        {"in a dialogue", [] { DialogueManager::SetTutorial(true); }},
        {"in cinematic mode", [] { CameraControl::CineMode(true, false); }},
        {"zooming",
         [this] {
             engine.input().movePointer({1500, 800});
             engine.input().setButton(0, true);
             step(8, 0.02f);
             ASSERT_TRUE(CameraControl::IsZooming());
         }},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        c.hold();
        tamsa->RepeatClue();
        EXPECT_EQ(runner->currentDialogue.get(), nullptr);
        // Undoes the three obstacles whichever one was set, then waits until a dialogue may run,
        // so that the next case starts free of the last one.
        engine.input().setButton(0, false);
        DialogueManager::SetTutorial(false);
        CameraControl::CineMode(false, false);
        step(5, 0.02f);
        for (int i = 0; i < 600 && !CameraControl::IsCanRunDialogue(); ++i)
            frame();
    }
    // The same call now succeeds with nothing in the way, which shows that the refusals above were
    // not due to a missing clue.
    tamsa->RepeatClue();
    EXPECT_EQ(runner->currentDialogue.get(), tamsa->repeatClue.get());
    EXPECT_TRUE(CameraControl::isCineMode()) << "the camera zooms onto the clue";
    EXPECT_FALSE(runner->hasPuzzleAtEnd);
}

TEST_F(TamsaTest, HerTapAreaShowsExactlyWhileSheHoldsAClue) {
    EXPECT_TRUE(tamsa->interactRegion->node().activeSelf());
    tamsa->RemoveClue();
    EXPECT_FALSE(tamsa->interactRegion->node().activeSelf());
    // With the clue gone the call must stop before it touches the camera, leaving just a log
    // entry.
    tamsa->RepeatClue();
    EXPECT_TRUE(log().contains("Tamsa on Tamsa: no clue to repeat"));
    EXPECT_FALSE(CameraControl::isCineMode()) << "no zoom with nothing to say";
}

}  // namespace
}  // namespace dv::test
