/*
 * An ActiveDialogue picks which dialogue a scene object speaks next and starts it through the
 * dialogue runner. The tests run it, wait for the camera, read the text box and tap to end the
 * line. A run is refused while cinematic mode, a tutorial or the outgoing bars hold dialogues
 * back, so the helpers wait for the bars between runs.
 */
#include "dialogue/active_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/dialogue_fixture.h"

namespace dv::test {
namespace {

/// A speaking object with three one-line dialogues in its first set and two in its second.
class ActiveDialogueTest : public DialogueTest {
protected:
    // The sets are filled while the node is inactive, so the component finds them complete when it
    // is activated. Each line equals its dialogue's name, so the shown text tells which one ran.
    void SetUp() override {
        DialogueTest::SetUp();
        SceneNode* talker = engine.createNode("Talker");
        talker->setActive(false);
        object = talker->add<ActiveDialogue>();
        for (const char* name : {"A", "B", "C"})
            object->dialogue.emplace_back(lines({name}, name));
        for (const char* name : {"X", "Y"})
            object->dialogueSetTwo.emplace_back(lines({name}, name));
        talker->setActive(true);
        barsOut();
    }
    /// Frames until the bars of the last cinematic have gone far enough out for a dialogue.
    void barsOut() {
        // The limit of 600 frames, 12 seconds at 0.02 each, turns bars that never leave into a
        // failed check instead of a hang.
        for (int i = 0; i < 600 && !CameraControl::IsCanRunDialogue(); ++i)
            frame();
    }

    /// One accepted run spoken to its end; the name of the line spoken, or "" when refused.
    std::string talk() {
        // An accepted run sets the runner's `currentDialogue` at once, so a null right after the
        // call means it was refused.
        object->RunDialogue();
        if (!runner->currentDialogue)
            return "";
        settleCamera();
        // Copied before the tap, which ends a one-line dialogue. Waiting for the bars afterwards
        // lets the next run be accepted.
        const std::string spoken = box->shownText();
        tap();
        barsOut();
        return spoken;
    }
    std::vector<std::string> talks(int n) {
        std::vector<std::string> spoken;
        for (int i = 0; i < n; ++i)
            spoken.push_back(talk());
        return spoken;
    }

    ActiveDialogue* object = nullptr;
};

TEST_F(ActiveDialogueTest, RunsGoThroughTheSetAndStartOverUnlessTheyMayNotRepeat) {
    EXPECT_EQ(talks(5), (std::vector<std::string>{"A", "B", "C", "A", "B"}));
    // Five runs leave the position in the middle of the set; zero makes the second round start at
    // A again.
    object->dialogueInt = 0;
    object->noRepeat = true;
    EXPECT_EQ(talks(5), (std::vector<std::string>{"A", "B", "C", "C", "C"}));
}

TEST_F(ActiveDialogueTest, OneLineModeSpeaksTheNextLineEachRunAndStaysOnTheLast) {
    Dialogue* three = lines({"a", "b", "c"}, "Three");
    object->dialogue = {three};
    object->dialogueList = {three};
    object->isOnceOnInteract = true;
    EXPECT_EQ(talks(4), (std::vector<std::string>{"a", "b", "c", "c"}));
    EXPECT_NE(object->localDialogue.get(), three) << "each run is a dialogue of its own";
    // Speaking single lines must not shorten the dialogue they are taken from.
    EXPECT_EQ(three->current.size(), 3u);
    // Past the end of a shorter dialogue after a switch: its last line.
    object->dialogueSetTwo = {lines({"z"}, "Short")};
    object->SwitchDialogue();
    EXPECT_EQ(talk(), "z");
}

TEST_F(ActiveDialogueTest, SwitchingChangesTheSetAndTheClueSoundFollowsTheSecondSetOnly) {
    object->isClue = true;
    EXPECT_EQ(talk(), "A");
    EXPECT_FALSE(object->willActiveClueSound) << "isClue without a switch plays no clue sound";
    object->SwitchDialogue();
    EXPECT_TRUE(object->willActiveClueSound);
    // Run by hand instead of through `talk`, because the runner has to be looked at before the
    // dialogue ends.
    object->RunDialogue();
    EXPECT_TRUE(runner->activeClueSFX) << "handed to the runner with the run";
    settleCamera();
    EXPECT_EQ(box->shownText(), "X");
    tap();
    EXPECT_FALSE(runner->activeClueSFX) << "played and cleared at the end";
    barsOut();
    object->BulkActivate();
    EXPECT_FALSE(object->willActiveClueSound);
    EXPECT_EQ(talks(2), (std::vector<std::string>{"A", "B"}));
    // The next line of the first set would have been C, so hearing A proves that switching resets
    // the position.
    object->SwitchDialogue();
    object->SwitchDialogue();
    EXPECT_EQ(talk(), "A") << "two switches: the first set from its start";
}

TEST_F(ActiveDialogueTest, ARefusedRunStartsNothingAndAdvancesNothing) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so a case can hold its own
        // setup and undo.
        void (*hold)();
        void (*release)();
    };
    const Case cases[] = {
        {"cinematic mode", [] { CameraControl::CineMode(true, false); },
         [] { CameraControl::CineMode(false, false); }},
        {"a tutorial", [] { DialogueManager::SetTutorial(true); },
         [] { DialogueManager::SetTutorial(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hold();
        EXPECT_EQ(talk(), "");
        EXPECT_EQ(object->dialogueInt, 0);
        c.release();
        barsOut();
    }
    // `talk` would wait for the bars at its end; done by hand, the next run meets them still
    // moving.
    object->RunDialogue();
    settleCamera();
    tap();
    EXPECT_FALSE(DialogueManager::InDialogue());
    // A counted as a run, the refused one did not, so B comes next.
    EXPECT_EQ(talk(), "") << "the bars of the last cinematic are still going out";
    EXPECT_EQ(object->dialogueInt, 1);
    barsOut();
    EXPECT_EQ(talk(), "B");
}

TEST_F(ActiveDialogueTest, TheObjectsAchievementIsHandedOverAtEveryRunAndClearedAtTheEnd) {
    object->isAchievement = AchievementScript::AchievementName::Bridge;
    object->RunDialogue();
    // Checked before the camera settles: the handover belongs to the run itself.
    EXPECT_EQ(runner->hasAchievement, AchievementScript::AchievementName::Bridge);
    settleCamera();
    tap();
    EXPECT_EQ(runner->hasAchievement, AchievementScript::AchievementName::None);
}

TEST_F(ActiveDialogueTest, ADelayedRunMakesItsChecksWhenItFires) {
    object->RunDialogueDelayed(2);
    // 99 frames of 0.02 make 1.98 seconds, just short of the delay; two more reach 2.02.
    step(99, 0.02f);
    EXPECT_FALSE(DialogueManager::InDialogue());
    step(2, 0.02f);
    EXPECT_TRUE(DialogueManager::InDialogue());
    settleCamera();
    tap();
    barsOut();
    object->RunDialogueDelayed(2);
    // Set after the delayed call but before it fires, so only a check made at firing time can
    // refuse it.
    DialogueManager::SetTutorial(true);
    step(110, 0.02f);
    EXPECT_FALSE(CameraControl::isCineMode()) << "refused when it fired";
    EXPECT_EQ(object->dialogueInt, 1);
}

TEST_F(ActiveDialogueTest, AnEmptySetIsReportedInsteadOfStartingNothing) {
    object->dialogueSetTwo.clear();
    object->SwitchDialogue();
    object->RunDialogue();
    EXPECT_TRUE(log().contains(
        "ActiveDialogue on Talker: no dialogue at 0 of the second set, which has 0"));
    // The missing dialogue is noticed without leaving cinematic mode on.
    EXPECT_FALSE(CameraControl::isCineMode());
}

}  // namespace
}  // namespace dv::test
