/*
 * Drives ActivateAnim on a real animated node and reads the result from its controller, its tap
 * count and its image's hit test. Each test builds an object with make, which sets the fields
 * before activation, then taps it or lets time run. Tapped objects are checked for when a tap is
 * accepted, which state it plays and when the second set of names takes over. Untapped ones are
 * checked for their timed playback. Most timings rest on states that are one second long.
 */
#include "puzzles/activate_anim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "puzzles/game_scene_fixture.h"
#include "puzzles/puzzle.h"

namespace dv::test {
namespace {

// Every state lasts 1 s, so run times in the tests read directly as plays of a state. Frozen has
// speed 0 and never advances. There are no transitions, so a state changes only when something
// plays another one.
constexpr const char* kStates = R"({
  "default": "Idle",
  "parameters": [{"name": "triggerPuzzle", "type": "trigger"}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "A", "length": 1}, {"name": "B", "length": 1}, {"name": "C", "length": 1},
    {"name": "X", "length": 1}, {"name": "Y", "length": 1}, {"name": "Z", "length": 1},
    {"name": "Frozen", "length": 1, "speed": 0}
  ]
})";

class ActivateAnimTest : public GameSceneTest {
protected:
    // Taps count only in the played game scene, so every test has to enter it first.
    void SetUp() override { enterGameScene(); }

    /// An animated object whose fields `setUp` fills in before its creation hook runs.
    ActivateAnim* make(const std::function<void(ActivateAnim&)>& setUp,
                       const std::string& states = kStates) {
        SceneNode* n = engine.createNode("Animated");
        // The node stays off while its components are added, which holds the creation hook back
        // until setActive(true) below. Adding them to an active node would run the hook on unset
        // fields.
        n->setActive(false);
        ctrl = animate(*n, states);
        img = n->add<Image>();
        auto* a = n->add<ActivateAnim>();
        // Set before setUp runs, so that a test can replace it, as the one with a missing image
        // does.
        a->imgInteractable = img;
        setUp(*a);
        n->setActive(true);
        step();
        return a;
    }
    /// A puzzle for objects that are tied to one.
    Puzzle* puzzle() { return engine.createNode("Puzzle")->add<Puzzle>(); }
    /// Taps and lets the controller take the state up.
    std::string tap(ActivateAnim& a) {
        // The state is read from ctrl, which belongs to the object made last, so tapping an older
        // object would return the wrong controller's state.
        a.Interact();
        step();
        return ctrl->currentStateName();
    }

    AnimationController* ctrl = nullptr;
    Image* img = nullptr;
};

TEST_F(ActivateAnimTest, ATapIsRefusedOnlyWhileAnUninterruptibleStateWithSpeedIsPlaying) {
    struct Case {
        const char* playing;
        bool canInterupt;
        bool accepted;
    };
    // Frozen accepts the tap even with canInterupt off: at speed 0 it would never finish, and
    // waiting for it would block taps for good.
    for (const Case c :
         {Case{"A", false, false}, Case{"A", true, true}, Case{"Frozen", false, true}}) {
        auto* a = make([&](ActivateAnim& x) {
            x.isInteractable = true;
            x.canInterupt = c.canInterupt;
            x.stateName = {"B"};
        });
        // The step lets the controller enter the state before the tap looks at it.
        ctrl->play(c.playing);
        step();
        a->Interact();
        EXPECT_EQ(a->tapCount, c.accepted ? 1 : 0) << c.playing << " " << c.canInterupt;
    }
}

TEST_F(ActivateAnimTest, TapsOutsideThePlayedGameSceneAreNotCounted) {
    auto* a = make([](ActivateAnim& x) {
        x.isInteractable = true;
        x.canInterupt = true;
        x.stateName = {"A"};
    });
    // The object would accept a tap in every other respect, so the scene alone explains the
    // refusal.
    SceneManager::StartScene(SceneManager::SceneType::EndScene, 0);
    a->Interact();
    EXPECT_EQ(a->tapCount, 0);
}

TEST_F(ActivateAnimTest, TheOrderOfTheTappedStates) {
    Puzzle* p = puzzle();
    struct Case {
        const char* name;
        bool sequential;
        bool randomized;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"sequential, tied to a puzzle", true, false, {"A", "B", "C", "A", "B"}},
        {"not sequential, even when random", false, true, {"A", "A", "A", "A", "A"}},
    };
    for (const Case& c : cases) {
        auto* a = make([&](ActivateAnim& x) {
            x.isInteractable = x.canInterupt = true;
            x.isSequential = c.sequential;
            x.isRandomized = c.randomized;
            // Being tied to a puzzle makes the sequence begin at the first name; an untied object
            // begins at a random one. Five taps over three names also show the wrap from C back to
            // A.
            x.isPuzzle = p;
            x.stateName = {"A", "B", "C"};
        });
        std::vector<std::string> played;
        for (std::size_t i = 0; i < c.played.size(); ++i)
            played.push_back(tap(*a));
        EXPECT_EQ(played, c.played) << c.name;
    }
}

TEST_F(ActivateAnimTest, WithoutAPuzzleTheFirstTapPlaysTheRandomStartAndTheNextGoOnInOrder) {
    const std::vector<std::string> names = {"A", "B", "C"};
    auto* a = make([&](ActivateAnim& x) {
        x.isInteractable = x.canInterupt = x.isSequential = true;
        x.stateName = names;
    });
    const int start = a->currentStateInt;
    ASSERT_GE(start, 0);
    ASSERT_LT(start, 3);
    // The first tap plays the start itself, not the name after it. With start 2 the four taps give
    // C, A, B, C.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tap(*a), names[static_cast<std::size_t>((start + i) % 3)]) << i;
}

TEST_F(ActivateAnimTest, RandomSequencesOnlyMoveForwardAndStayOnTheLastName) {
    auto* a = make([&](ActivateAnim& x) {
        x.isInteractable = x.canInterupt = x.isSequential = x.isRandomized = true;
        x.isPuzzle = puzzle();
        x.stateName = {"A", "B", "C"};
    });
    // The names are in alphabetical order, so comparing the strings compares their positions. "A"
    // is the lowest, which lets the first tap land on any of them.
    std::string previous = "A";
    // Forty taps over three names give the random steps ample room to reach C, and the check after
    // the loop requires that they did.
    for (int i = 0; i < 40; ++i) {
        const std::string now = tap(*a);
        EXPECT_GE(now, previous) << "tap " << i;
        previous = now;
    }
    EXPECT_EQ(previous, "C");
}

TEST_F(ActivateAnimTest, TheSecondSetTakesOverAfterTheGivenNumberOfTaps) {
    Puzzle* p = puzzle();
    // The inner function outlives this call, so it must copy after; p can be held by reference
    // because it lives until the test ends.
    auto setUp = [&](int after) {
        return [&, after](ActivateAnim& x) {
            x.isInteractable = x.canInterupt = x.isSequential = true;
            x.isPuzzle = p;
            x.stateName = {"A", "B", "C"};
            x.secondStateName = {"X", "Y", "Z"};
            x.switchAnimAfter = after;
        };
    };
    auto* three = make(setUp(3));
    std::vector<std::string> played;
    for (int i = 0; i < 5; ++i)
        played.push_back(tap(*three));
    EXPECT_EQ(played, (std::vector<std::string>{"A", "B", "C", "X", "Y"}));

    // A count of 0 turns the automatic switch off: the four taps play A, B, C, A.
    auto* never = make(setUp(0));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(tap(*never), "X");
    // Switching by hand also restarts the order. After four taps the next index would have been 1,
    // which is Y, yet X plays.
    never->SwitchStateNames(2);
    EXPECT_EQ(tap(*never), "X");
    never->SwitchStateNames(1);
    EXPECT_EQ(tap(*never), "A");
}

TEST_F(ActivateAnimTest, AShorterSecondSetIsReportedAndPlaysPastItsEndAreSkipped) {
    auto* a = make([&](ActivateAnim& x) {
        x.isInteractable = x.canInterupt = x.isSequential = true;
        x.isPuzzle = puzzle();
        x.stateName = {"A", "B", "C"};
        x.secondStateName = {"X", "Y"};
        x.switchAnimAfter = 1;
    });
    EXPECT_TRUE(
        log().contains("ActivateAnim on Animated: secondStateName has 2 names, fewer "
                       "than the 3 of stateName; plays past its end are skipped"));
    EXPECT_EQ(tap(*a), "A");
    EXPECT_EQ(tap(*a), "X");
    EXPECT_EQ(tap(*a), "Y");
    EXPECT_EQ(tap(*a), "Y");  // index 2 has no name in the second set
    // The index wraps at the three names of stateName, not at the two of the second set. After the
    // switch it runs 0, 1, 2, 0: X, Y, nothing new, X.
    EXPECT_EQ(tap(*a), "X");
    // The skipped play still counts as a tap.
    EXPECT_EQ(a->tapCount, 5);
}

TEST_F(ActivateAnimTest, AMissingTapImageIsReportedAndTapsStillWork) {
    auto* a = make([](ActivateAnim& x) {
        x.imgInteractable = nullptr;
        x.isInteractable = true;
        x.stateName = {"A"};
    });
    EXPECT_TRUE(
        log().contains("ActivateAnim on Animated: imgInteractable is not set, so taps are "
                       "not blocked by the hit test while a state plays"));
    // canInterupt is not switched on here, so the tap waits until Idle has played its first
    // second.
    run(1.1f);
    EXPECT_EQ(tap(*a), "A");
    // Long enough for A to end, which is when the hit test would be switched back on if there were
    // an image.
    run(1.2f);
    EXPECT_EQ(a->tapCount, 1);
}

TEST_F(ActivateAnimTest, AnUninterruptibleTapSwitchesTheHitTestOffUntilTheStateHasPlayedOut) {
    const std::string withTransition = R"({
      "default": "Idle",
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "A", "length": 1},
                 {"name": "B", "length": 1}],
      "transitions": [{"from": "A", "to": "B", "exitTime": 1, "duration": 0.5}]
    })";
    // The transition from A to B runs in both rounds. The flag decides only whether the object
    // waits for it and for B before taking taps again.
    for (const bool endTransition : {false, true}) {
        auto* a = make(
            [&](ActivateAnim& x) {
                x.isInteractable = true;
                x.hasEndTransition = endTransition;
                x.stateName = {"A"};
            },
            withTransition);
        run(1.1f);
        a->Interact();
        EXPECT_FALSE(img->hitTest);
        run(0.9f);
        EXPECT_FALSE(img->hitTest) << "A still plays";
        // Now 1.3 s after the tap: A ended at 1.0 and the blend into B lasts until 1.5.
        run(0.4f);
        EXPECT_EQ(img->hitTest, !endTransition) << "A has played; the transition to B runs";
        run(1.4f);
        EXPECT_TRUE(img->hitTest) << "B has played too";
    }
}

TEST_F(ActivateAnimTest, WaitForTimeIsLengthenedOnceByALongerFirstState) {
    struct Case {
        float stateLength;
        float expected;
    };
    // A 12 s state outlasts the 10 s wait, so its length is added: 10 + 12 = 22. A 2 s state fits,
    // and the wait stays 10.
    for (const Case c : {Case{12, 22}, Case{2, 10}}) {
        const std::string states = R"({"default": "S", "states": [{"name": "S", "length": )" +
                                   std::to_string(c.stateLength) + "}]}";
        auto* a = make(
            [](ActivateAnim& x) {
                x.waitForTime = 10;
                x.stateName = {"S"};
            },
            states);
        EXPECT_FLOAT_EQ(a->waitForTime, c.expected) << c.stateLength;
    }
}

TEST_F(ActivateAnimTest, AnAmbientObjectPlaysItsStartStateTwiceThenGoesOnInOrder) {
    const std::vector<std::string> names = {"A", "B"};
    auto* a = make([&](ActivateAnim& x) {
        x.waitForTime = 2;
        x.stateName = names;
    });
    step();
    const std::string first = ctrl->currentStateName();
    // The start is random, so the expected second name is worked out from whichever came first.
    ASSERT_TRUE(first == "A" || first == "B");
    const std::string second = first == "A" ? "B" : "A";
    run(1.8f);
    EXPECT_EQ(ctrl->currentStateName(), first);
    // Past 1.0 the 1 s state has played out and is waiting for the 2 s interval to end.
    EXPECT_GT(ctrl->normalizedTime(), 1.0f);
    run(0.4f);
    EXPECT_EQ(ctrl->currentStateName(), first) << "replayed";
    // The name alone can't show a replay, so the time falling back below 1.0 is the proof.
    EXPECT_LT(ctrl->normalizedTime(), 1.0f);
    run(2.1f);
    EXPECT_EQ(ctrl->currentStateName(), second);
    EXPECT_EQ(a->tapCount, 0);
}

TEST_F(ActivateAnimTest, ThePuzzleTriggerAndTheStateSetsThatPuzzlesAndDialoguesSwitch) {
    auto* a = make([](ActivateAnim& x) {
        x.isInteractable = x.canInterupt = x.isSequential = true;
        x.stateName = {"A", "B"};
        x.secondStateName = {"X", "Y"};
    });
    a->SetAnim(std::string(Puzzle::triggerAnim));
    // A trigger that is set reads as 1, and kStates has no transition that could use it up.
    EXPECT_EQ(ctrl->getFloat("triggerPuzzle"), 1.0f);
    a->currentStateInt = 1;
    a->SwitchStateNames(2);
    EXPECT_EQ(a->currentStateInt, 0);
    EXPECT_EQ(a->currentStateName, (std::vector<std::string>{"X", "Y"}));
    a->currentStateInt = 1;
    // A number that matches no set keeps the current names but still resets the index.
    a->SwitchStateNames(7);
    EXPECT_EQ(a->currentStateInt, 0);
    EXPECT_EQ(a->currentStateName, (std::vector<std::string>{"X", "Y"}));
}

}  // namespace
}  // namespace dv::test
