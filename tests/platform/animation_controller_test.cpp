/*
 * Runs AnimationController on a live node inside the engine and checks what it reports after a
 * known number of frames. A fixture parses a JSON controller, attaches it to a node beside a
 * HookRecorder and activates the node; tests then call play or set parameters, step frames, and
 * read the state, the normalised time, the log or the recorder's journal. Requests take effect in
 * the controller's next update, so nearly every check follows a stepped frame. The two JSON
 * machines are shared, and their lengths are chosen to suit quarter-second frames.
 */
#include "platform/animation_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/graphic.h"
#include "platform/hook_recorder.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using ::testing::ElementsAre;

// Frames of a quarter second keep every normalised time exact.
constexpr float quarter = 0.25f;

// Still and Slow have no transitions of their own, so they run undisturbed unless "hit" is set.
// Walk and Hit leave by exit time alone, Idle and Open by conditions alone. Only Idle to Open has
// a duration; the other transitions switch within one update.
constexpr const char* machine = R"({
  "default": "Idle",
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "open", "type": "bool"},
                 {"name": "hit", "type": "trigger"}, {"name": "level", "type": "float", "default": 2}],
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Walk", "length": 0.5},
    {"name": "Open", "length": 1},
    {"name": "Hit", "length": 0.25},
    {"name": "Slow", "length": 1, "speed": 0.5, "loop": true},
    {"name": "Still", "length": 0.5}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"param": "go"}]},
    {"from": "Walk", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Open", "conditions": [{"param": "open", "equals": true}], "duration": 0.5},
    {"from": "Open", "to": "Idle", "conditions": [{"param": "open", "equals": false}]},
    {"from": "any", "to": "Hit", "conditions": [{"param": "hit"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1}]})";

class AnimationTest : public EngineTest {
protected:
    // The journal is static and outlives a test, so lines left by an earlier one would otherwise
    // be heard here.
    void SetUp() override { HookRecorder::journal().clear(); }

    // A node whose controller runs `json`, shown the way a scene shows it.
    AnimationController& animated(const std::string& json) {
        node = engine.createNode("Anim");
        // The node stays inactive until the controller data is in place, because activation is
        // what puts the controller into its default state.
        node->setActive(false);
        node->add<HookRecorder>();
        anim = node->add<AnimationController>();
        std::string error;
        auto data = AnimationControllerData::parse(nlohmann::json::parse(json), "test", error);
        EXPECT_TRUE(data) << error;
        anim->controller = std::make_shared<const AnimationControllerData>(std::move(*data));
        node->setActive(true);
        return *anim;
    }
    void frames(int n) { step(n, quarter); }
    [[nodiscard]] std::string state() const { return anim->currentStateName(); }
    // Keeps just the journal lines written by the Say and Ping event receivers, in the order they
    // were called.
    [[nodiscard]] std::vector<std::string> heard() const {
        std::vector<std::string> out;
        for (const auto& line : HookRecorder::journal()) {
            if (line.starts_with("Anim say") || line.starts_with("Anim ping"))
                out.push_back(line);
        }
        return out;
    }

    SceneNode* node = nullptr;
    AnimationController* anim = nullptr;
};

// Normalised time is elapsed time over the state's length, and it is not wrapped by looping: Idle,
// one second long, reads 1.25 after five quarter-second frames.
TEST_F(AnimationTest, NormalisedTimeCountsCompletedPlaysLoopingOrNot) {
    animated(machine);
    std::vector<float> idle;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        idle.push_back(anim->normalizedTime());
    }
    EXPECT_THAT(idle, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f, 1.25f));
    anim->play("Still");
    // Three frames are 0.75 s, and 0.75 / 0.5 = 1.5. Still has no exit, so nothing takes it away
    // after its first play.
    frames(3);
    EXPECT_EQ(state(), "Still");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.5f) << "a state that does not loop keeps counting";
    EXPECT_FLOAT_EQ(anim->currentLength(), 0.5f);
}

TEST_F(AnimationTest, APlayedStateBecomesCurrentAtTheNextUpdate) {
    animated(machine);
    frames(1);
    anim->play("Walk");
    // play only records the request; the current state and its time stay as they were until the
    // controller updates.
    EXPECT_EQ(state(), "Idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    frames(1);
    EXPECT_EQ(state(), "Walk");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f) << "played from 0 and advanced once";

    // From a frame hook, which runs before the controllers advance in the same frame.
    std::string seenInHook;
    node->get<HookRecorder>()->whenFrame = [&](HookRecorder& self) {
        self.whenFrame = nullptr;
        // The second argument is the normalised time to start from. The hook still sees Walk, yet
        // the same frame's update carries the request out.
        anim->play("Idle", 0.5f);
        seenInHook = state();
    };
    frames(1);
    EXPECT_EQ(seenInHook, "Walk");
    EXPECT_EQ(state(), "Idle");
    // Started at 0.5 and advanced by 0.25 s of a one-second state.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.75f);

    // An unknown name leaves the current state alone and produces a warning instead of a failure.
    anim->play("Nowhere");
    frames(1);
    EXPECT_EQ(state(), "Idle");
    EXPECT_TRUE(log().contains("Animator on Anim: state \"Nowhere\" does not exist"));
}

TEST_F(AnimationTest, ATriggerTakesItsTransitionOnceAndIsConsumed) {
    animated(machine);
    anim->setTrigger("go");
    anim->resetTrigger("go");
    frames(1);
    EXPECT_EQ(state(), "Idle") << "a reset trigger takes nothing";
    anim->setTrigger("go");
    frames(1);
    EXPECT_EQ(state(), "Walk");
    // A state entered through an untimed transition begins at 0 and is not advanced in that
    // update, unlike one entered through play.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    // getBool also reads triggers, and shows whether one is still waiting.
    EXPECT_FALSE(anim->getBool("go")) << "consumed by the transition";

    // Set where no transition uses it, a trigger waits until one does.
    anim->setTrigger("go");
    frames(2);  // Walk's exit time of 1 is reached: back to Idle
    EXPECT_EQ(state(), "Idle");
    // The update that left Walk took one transition and stopped there, so the trigger is still set
    // and moves Idle to Walk in the next frame.
    EXPECT_TRUE(anim->getBool("go"));
    frames(1);
    EXPECT_EQ(state(), "Walk");
    EXPECT_FALSE(anim->getBool("go"));
}

TEST_F(AnimationTest, ABoolConditionHoldsUntilTheBoolChanges) {
    animated(machine);
    anim->setBool("open", true);
    frames(1);
    // A half-second transition: the source stays current while it runs.
    EXPECT_TRUE(anim->inTransition());
    // The update that starts the transition leaves its progress at 0; the next adds 0.25 s of 0.5
    // s, which gives 0.5.
    EXPECT_FLOAT_EQ(anim->transitionNormalizedTime(), 0);
    frames(1);
    EXPECT_TRUE(anim->inTransition());
    EXPECT_FLOAT_EQ(anim->transitionNormalizedTime(), 0.5f);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    frames(1);
    EXPECT_FALSE(anim->inTransition());
    // With no transition running, the progress reads 0 rather than 1.
    EXPECT_FLOAT_EQ(anim->transitionNormalizedTime(), 0);
    EXPECT_EQ(state(), "Open");
    // Two frames of 0.25 s have passed in the one-second Open since the transition began.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f) << "the target played on during the transition";
    frames(4);
    EXPECT_EQ(state(), "Open") << "bools are not consumed, and Open leaves only on false";
    anim->setBool("open", false);
    frames(1);
    EXPECT_EQ(state(), "Idle");
}

// The Walk round also settles a priority. Walk stands at 0.5 when "hit" is set, so the next update
// brings it to its exit time as well, and the any-state transition wins over the exit to Idle.
TEST_F(AnimationTest, AnyStateTransitionsLeaveWhicheverStateIsCurrent) {
    animated(machine);
    for (const char* from : {"Idle", "Walk", "Slow"}) {
        anim->play(from);
        frames(1);
        anim->setTrigger("hit");
        frames(1);
        EXPECT_EQ(state(), "Hit") << from;
        frames(1);
        EXPECT_EQ(state(), "Idle") << "Hit plays out in one frame and leaves at its exit time";
    }
}

TEST_F(AnimationTest, PlaybackSpeedAndStateSpeedScaleTime) {
    animated(machine);
    anim->speed = 2;
    frames(1);
    // 0.25 s at speed 2 covers half of the one-second Idle.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    anim->speed = 1;
    anim->play("Slow");
    frames(1);
    // The two speeds multiply: 0.25 s x 1 x 0.5 = 0.125.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.125f);
    EXPECT_FLOAT_EQ(anim->currentSpeed(), 0.5f);
    anim->speed = -1;
    // Goes back by 0.25 x 0.5 = 0.125, which lands exactly on 0.
    frames(1);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0) << "a negative speed plays backwards";
}

TEST_F(AnimationTest, StopFreezesPlaybackUntilTheNextPlay) {
    animated(machine);
    frames(1);
    anim->stop();
    frames(3);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    // play also lifts the stop, so no separate call is needed to resume.
    anim->play("Walk");
    frames(1);
    EXPECT_EQ(state(), "Walk");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

TEST_F(AnimationTest, ShowingTheNodeAgainRewindsToTheDefaultState) {
    animated(machine);
    anim->setFloat("level", 7);
    anim->setBool("open", true);
    // Three frames start and finish the half-second transition; the fourth plays Open on.
    frames(4);
    EXPECT_EQ(state(), "Open");
    node->setActive(false);
    frames(2);
    EXPECT_EQ(state(), "Open") << "a hidden controller does not advance";
    node->setActive(true);
    // The rewind happens inside setActive, before any frame is stepped, and it covers both the
    // state and the parameters.
    EXPECT_EQ(state(), "Idle");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    EXPECT_FALSE(anim->getBool("open"));
    EXPECT_FLOAT_EQ(anim->getFloat("level"), 2) << "parameters go back to their defaults";
}

TEST_F(AnimationTest, ParametersAreListedAndUnknownOnesWarn) {
    animated(machine);
    std::vector<std::string> names;
    for (const auto& p : anim->parameters())
        names.push_back(p.name);
    // Parameters keep their declaration order, which the index below relies on.
    EXPECT_THAT(names, ElementsAre("go", "open", "hit", "level"));
    EXPECT_EQ(anim->parameters()[1].type, AnimParamType::Bool);
    // The warning appears during the call itself; no frame is stepped before the log is checked.
    anim->setTrigger("jump");
    EXPECT_TRUE(
        log().contains("Animator on Anim: parameter \"jump\" does not exist (set trigger)"));
}

// No "default" is given, so the first state, Once, is where playback begins.
constexpr const char* withEvents = R"({
  "parameters": [{"name": "go", "type": "trigger"}],
  "states": [
    {"name": "Once", "length": 1,
     "events": [{"time": 0, "call": "Say", "arg": "start"}, {"time": 0.5, "call": "Ping"}]},
    {"name": "Loop", "length": 0.5, "loop": true, "events": [{"time": 0.25, "call": "Say", "arg": "tick"}]},
    {"name": "Faded", "length": 1, "events": [{"time": 0, "call": "Say", "arg": "faded in"}]},
    {"name": "Lonely", "length": 1, "events": [{"time": 0, "call": "Nobody"}]}],
  "transitions": [{"from": "Once", "to": "Faded", "conditions": [{"param": "go"}], "duration": 0.5}]})";

TEST_F(AnimationTest, EventsFireOncePerPlay) {
    animated(withEvents);
    // Eight frames are two seconds, twice the length of Once. Its time goes on counting, but the
    // events do not repeat because the state does not loop.
    frames(8);
    EXPECT_THAT(heard(), ElementsAre("Anim say start", "Anim ping"));
    HookRecorder::journal().clear();
    anim->play("Once");
    frames(3);
    EXPECT_THAT(heard(), ElementsAre("Anim say start", "Anim ping")) << "each play fires again";
}

TEST_F(AnimationTest, LoopingEventsFireEachLoopEvenWhenALongFramePassesSeveral) {
    animated(withEvents);
    // Requested before the first frame, so Once never gets an update and its "start" is not heard.
    anim->play("Loop");
    frames(4);  // two loops of half a second
    EXPECT_THAT(heard(), ElementsAre("Anim say tick", "Anim say tick"));
    HookRecorder::journal().clear();
    // One frame of 1.5 s spans three loops of 0.5 s, and the event fires for each of them rather
    // than once per frame.
    step(1, 1.5f);  // three loops at once
    EXPECT_THAT(heard(), ElementsAre("Anim say tick", "Anim say tick", "Anim say tick"));
}

TEST_F(AnimationTest, TheEventsOfAStateEnteredThroughATimedTransitionFire) {
    animated(withEvents);
    // Lets the "start" event of Once pass, so that clearing the journal leaves just what happens
    // from the trigger on.
    frames(1);
    HookRecorder::journal().clear();
    anim->setTrigger("go");
    frames(4);
    EXPECT_EQ(state(), "Faded");
    // Both states play while the transition runs, so both fire.
    auto events = heard();
    // Sorted so that the check does not depend on which of the two states fires first.
    std::sort(events.begin(), events.end());
    EXPECT_THAT(events, ElementsAre("Anim ping", "Anim say faded in"));
}

TEST_F(AnimationTest, AnEventWithoutAReceiverWarns) {
    animated(withEvents);
    anim->play("Lonely");
    frames(1);
    EXPECT_TRUE(
        log().contains("Animation event \"Nobody\" of state \"Lonely\" on Anim has no receiver"));
}

// A track without a target drives the controller's own node, and one with a target drives the
// child of that name. The track aimed at "Missing" finds no node and must not keep the others from
// being applied.
TEST_F(AnimationTest, TracksMoveTheNodeAndItsChildren) {
    constexpr const char* sliding = R"({"states": [{"name": "Slide", "length": 1, "tracks": [
        {"property": "x", "keys": [[0, 0], [1, 100]]},
        {"target": "Child", "property": "alpha", "keys": [[0, 1], [0.5, 0]]},
        {"target": "Missing", "property": "y", "keys": [[0, 5]]}]}]})";
    animated(sliding);
    // The child is made after the controller was activated, so its track has to find a target that
    // did not exist at that moment.
    auto* image = engine.createNode("Child", node)->add<Image>();
    frames(1);
    // At 0.25 s, x is a quarter of the way to 100, and alpha is halfway from 1 to 0 because its
    // last key is at 0.5.
    EXPECT_FLOAT_EQ(node->localPosition.x, 25);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    frames(5);
    EXPECT_FLOAT_EQ(node->localPosition.x, 100) << "a state that does not loop holds its end";
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

}  // namespace
}  // namespace dv::test
