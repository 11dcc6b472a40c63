/*
 * Checks how long an ActiveAnim event keeps its caller waiting after ShareActivate starts a state
 * or fires a trigger. Each case samples the event just before and just after the moment it should
 * end.
 */
#include "puzzles/active_anim.h"

#include <gtest/gtest.h>

#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

constexpr const char* kStates = R"({
  "default": "Idle",
  "parameters": [{"name": "go", "type": "trigger"}],
  "states": [{"name": "Idle", "length": 0.5, "loop": true}, {"name": "Short", "length": 0.5},
             {"name": "Long", "length": 2}],
  "transitions": [{"from": "any", "to": "Short", "conditions": [{"param": "go"}], "duration": 1.5}]
})";

using ActiveAnimTest = GameSceneTest;

TEST_F(ActiveAnimTest, TheEventEndsNoSoonerThanASecondAfterItsFirstShareAndOutsideTransitions) {
    struct Case {
        const char* name;
        const char* trigger;
        bool isTrigger;
        float stillWaitingAt;
        float doneAt;
    };
    // Both times count from ShareActivate. Short lasts 0.5 s but is held to the 1 s minimum, and
    // Long needs its full 2 s. The trigger also leads to Short, yet the 1.5 s transition outlasts
    // both and sets the end.
    const Case cases[] = {
        {"a short state waits out the first second", "Short", false, 0.95f, 1.1f},
        {"a long state waits until it has played", "Long", false, 1.9f, 2.1f},
        {"a trigger waits for its transition", "go", true, 1.45f, 1.6f},
    };
    for (const Case& c : cases) {
        SceneNode* n = engine.createNode(c.name);
        // Switched off so that the check after ShareActivate can show that the event turns it on.
        n->setActive(false);
        auto* anim = animate(*n, kStates);
        auto* event = engine.createNode("Event")->add<ActiveAnim>();
        event->anim = anim;
        event->trigger = c.trigger;
        event->isTrigger = c.isTrigger;
        event->ShareActivate();
        EXPECT_TRUE(n->activeSelf()) << c.name << ": its node is switched on";
        run(c.stillWaitingAt);
        EXPECT_TRUE(event->IsWaitingForEvent()) << c.name;
        // Runs only the remainder, such as 0.15 s for the first case.
        run(c.doneAt - c.stillWaitingAt);
        EXPECT_FALSE(event->IsWaitingForEvent()) << c.name;
    }
}

}  // namespace
}  // namespace dv::test
