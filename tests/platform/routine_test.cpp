/*
 * Checks when routines start, resume and stop, and how delayed calls behave. The coroutines below
 * write a label and the frame number into a list, so a test can start some on a component, step
 * the engine, and read both the order and the timing from that list. Frame numbers in the
 * expectations count on from the single step made in SetUp.
 */
#include "platform/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/hook_recorder.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using ::testing::ElementsAre;

// Notes "<label> <frame>" at its start and after each of its waits.
Routine frames(std::vector<std::string>& out, const Engine& e, std::string label, int waits) {
    // The label is taken by value so that the coroutine holds its own copy across waits. The list
    // and the engine are held by reference and must outlive the routine.
    out.push_back(label + " " + std::to_string(e.frameCount()));
    for (int i = 0; i < waits; ++i) {
        co_await NextFrame{};
        out.push_back(label + " " + std::to_string(e.frameCount()));
    }
}

Routine waitSeconds(std::vector<long>& resumedAt, const Engine& e, float seconds) {
    co_await Seconds{seconds};
    resumedAt.push_back(e.frameCount());
}

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        node = engine.createNode("Owner");
        owner = node->add<HookRecorder>();
        // This brings the frame count to 1, the number the first entries of the tests carry.
        step();
    }
    SceneNode* node = nullptr;
    HookRecorder* owner = nullptr;
    std::vector<std::string> out;
};

TEST_F(RoutineTest, AStartedRoutineRunsToItsFirstWaitAtOnceAndResumesEachFrame) {
    [[maybe_unused]] auto handle = owner->startRoutine(frames(out, engine, "r", 3));
    EXPECT_THAT(out, ElementsAre("r 1"));
    // Three waits end at frame 4, so the fourth step finds the routine finished and adds nothing.
    step(4);
    EXPECT_THAT(out, ElementsAre("r 1", "r 2", "r 3", "r 4"));
}

TEST_F(RoutineTest, SecondsResumeAtTheFirstFrameWhoseTimeHasReachedTheWait) {
    // Frames of 0.125 s, exact in binary, so a wait of 0.25 s ends exactly at a frame start.
    struct Case {
        float seconds;
        long framesLater;
    };
    // Even a wait of 0 lasts until the next frame. For 0.26 s, two frames reach only 0.25 s, so it
    // takes the third, at 0.375 s; 1 s takes exactly 8, within the 12 frames stepped below.
    for (const Case& c :
         {Case{0, 1}, Case{0.1f, 1}, Case{0.125f, 1}, Case{0.25f, 2}, Case{0.26f, 3}, Case{1, 8}}) {
        std::vector<long> resumedAt;
        auto* waiter = engine.createNode("Waiter")->add<HookRecorder>();
        const long start = engine.frameCount();
        [[maybe_unused]] auto h = waiter->startRoutine(waitSeconds(resumedAt, engine, c.seconds));
        step(12, 0.125f);
        ASSERT_EQ(resumedAt.size(), 1u) << c.seconds;
        EXPECT_EQ(resumedAt[0] - start, c.framesLater) << c.seconds;
    }
}

TEST_F(RoutineTest, StoppingByHandleEndsOnlyThatRoutine) {
    const RoutineHandle a = owner->startRoutine(frames(out, engine, "a", 5));
    [[maybe_unused]] const RoutineHandle b = owner->startRoutine(frames(out, engine, "b", 5));
    EXPECT_NE(a, b);
    step();
    owner->stopRoutine(a);
    owner->stopRoutine(a);  // twice is harmless
    // An empty handle names no routine, so b must carry on undisturbed.
    owner->stopRoutine({});
    step(2);
    EXPECT_THAT(out, ElementsAre("a 1", "b 1", "a 2", "b 2", "b 3", "b 4"));
}

Routine stopsItself(std::vector<std::string>& out, Component& owner, const RoutineHandle& self) {
    co_await NextFrame{};
    // Stopping does not cut off code that is already running: the routine goes on to its next wait
    // and is not resumed from there.
    owner.stopRoutine(self);
    out.push_back("runs on to its next wait");
    co_await NextFrame{};
    out.push_back("never");
}

Routine startsAnother(std::vector<std::string>& out, Component& owner, const Engine& e) {
    out.push_back("outer before");
    // The inner routine runs to its first wait inside this call, so its first entry falls between
    // the two outer ones.
    [[maybe_unused]] auto inner = owner.startRoutine(frames(out, e, "inner", 1));
    out.push_back("outer after");
    co_await NextFrame{};
    out.push_back("outer " + std::to_string(e.frameCount()));
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrStartAnother) {
    RoutineHandle self;
    // The routine holds self by reference, and it is assigned only once startRoutine has returned.
    // That works because the body waits a frame before it reads the handle; read any earlier, it
    // would still be empty.
    self = owner->startRoutine(stopsItself(out, *owner, self));
    step(3);
    EXPECT_THAT(out, ElementsAre("runs on to its next wait"));

    out.clear();
    [[maybe_unused]] auto h = owner->startRoutine(startsAnother(out, *owner, engine));
    EXPECT_THAT(out, ElementsAre("outer before", "inner 4", "outer after"));
    step();
    // Both resume in the order they were started, although the inner one reached its wait first.
    EXPECT_THAT(out, ElementsAre("outer before", "inner 4", "outer after", "outer 5", "inner 5"));
}

TEST_F(RoutineTest, RoutinesStopWhenTheirNodeIsHiddenAndDoNotComeBack) {
    [[maybe_unused]] auto h = owner->startRoutine(frames(out, engine, "r", 5));
    step();
    node->setActive(false);
    step();
    node->setActive(true);
    step(2);
    // Frame 2 is the last entry: showing the node again does not pick the routine up where it was.
    EXPECT_THAT(out, ElementsAre("r 1", "r 2"));
}

TEST_F(RoutineTest, RoutinesStopWithTheirComponent) {
    auto* other = node->add<HookRecorder>();
    [[maybe_unused]] auto mine = owner->startRoutine(frames(out, engine, "mine", 5));
    [[maybe_unused]] auto theirs = other->startRoutine(frames(out, engine, "theirs", 5));
    // Only the component goes, not the node, so the routine of the other component on the same
    // node continues.
    engine.destroy(owner);
    step(2);
    EXPECT_THAT(out, ElementsAre("mine 1", "theirs 1", "theirs 2", "theirs 3"));
}

TEST_F(RoutineTest, StoppingAllOfAnOwnerReachesItsRoutinesLeftAfterManyHaveComeAndGone) {
    auto* other = node->add<HookRecorder>();
    std::vector<std::string> gone;
    [[maybe_unused]] auto first = owner->startRoutine(frames(out, engine, "first", 50));
    for (int i = 0; i < 60; ++i) {
        // Lasts 0, 1 or 2 waits, so some routines end within startRoutine itself and others
        // several at a time in a later step. This leaves gaps among the owner's routines, between
        // "first" and "last".
        [[maybe_unused]] auto h = owner->startRoutine(frames(gone, engine, "short", i % 3));
        if (i % 10 == 0)
            step();
    }
    [[maybe_unused]] auto theirs = other->startRoutine(frames(out, engine, "theirs", 50));
    [[maybe_unused]] auto last = owner->startRoutine(frames(out, engine, "last", 50));
    // The loop stepped 6 times, from frame 1 to 7, and these 3 make it 10. Two waits at most means
    // that the short routines are all over by now.
    step(3);
    out.clear();
    owner->stopAllRoutines();
    step(2);
    EXPECT_THAT(out, ElementsAre("theirs 11", "theirs 12"));
    // Stopping everything does not bar the owner from starting new routines.
    [[maybe_unused]] auto again = owner->startRoutine(frames(out, engine, "again", 1));
    step();
    EXPECT_THAT(out, ElementsAre("theirs 11", "theirs 12", "again 12", "theirs 13", "again 13"));
}

TEST_F(RoutineTest, ARoutineIsRefusedOnAnInactiveNode) {
    node->setActive(false);
    const RoutineHandle h = owner->startRoutine(frames(out, engine, "r", 1));
    EXPECT_FALSE(h);
    // Creating the coroutine runs none of its body; that waits for startRoutine to accept it.
    EXPECT_TRUE(out.empty()) << "a refused routine does not run at all";
    EXPECT_TRUE(log().contains("Routine not started: node Owner is inactive"));
}

TEST_F(RoutineTest, DelayedCallsRunTheNamedEntryPointOnceItsTimeHasCome) {
    const long start = engine.frameCount();
    owner->invokeLater("Ping", 0.25f);
    owner->invokeLater("Nope", 0);
    owner->invokeLater("Say", 0);  // needs an argument, which a delayed call cannot give
    std::vector<long> pingedAt;
    for (int i = 0; i < 4; ++i) {
        // The journal is shared by all recorders, so it is emptied before each frame to tie a ping
        // to the frame that made it. Two frames of 0.125 s reach the 0.25 s delay, and the two
        // further frames show that the call is not repeated.
        HookRecorder::journal().clear();
        step(1, 0.125f);
        if (std::count(HookRecorder::journal().begin(), HookRecorder::journal().end(),
                       "Owner ping"))
            pingedAt.push_back(engine.frameCount() - start);
    }
    EXPECT_THAT(pingedAt, ElementsAre(2));
    EXPECT_TRUE(log().contains("Delayed call HookRecorder.Nope could not be made"));
    EXPECT_TRUE(log().contains("Delayed call HookRecorder.Say could not be made"));
}

TEST_F(RoutineTest, ADelayedCallOfADestroyedComponentIsDropped) {
    HookRecorder::journal().clear();
    owner->invokeLater("Ping", 0);
    // Destroys the whole node before the call falls due, so owner must not be used after this.
    engine.destroy(&owner->node());
    step();
    EXPECT_TRUE(HookRecorder::journal().empty());
}

}  // namespace
}  // namespace dv::test
