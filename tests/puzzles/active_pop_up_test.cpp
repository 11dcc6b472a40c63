/*
 * Runs a pop-up frame by frame, once without and once with the exit, and records its phases, its
 * largest scale and the hint indicator it leaves showing.
 */
#include "puzzles/active_pop_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

class ActivePopUpTest : public GameSceneTest {
protected:
    void SetUp() override { addHintPool(); }
};

TEST_F(ActivePopUpTest, APopGrowsPastItsSizeSettlesAndOnlyWithExitVanishesWithAShine) {
    for (const bool willExit : {false, true}) {
        SceneNode* n = engine.createNode(willExit ? "Leaving" : "Staying");
        n->localScale = {2, 2};
        n->setActive(false);
        SceneNode* popper = engine.createNode("Popper");
        // The component sits on an inactive node until its target and exit flag are set, so it
        // first becomes active fully wired.
        popper->setActive(false);
        auto* pop = popper->add<ActivePopUp>();
        pop->tr = n;
        pop->willExit = willExit;
        popper->setActive(true);
        pop->PopUp();
        EXPECT_TRUE(n->activeSelf());
        EXPECT_EQ(n->localScale, (Vec2{0, 0}));
        std::vector<ActivePopUp::State> phases{pop->currentState};
        float largest = 0;
        // The limit of 600 frames, about 10 s, ends the test with a failed comparison instead of a
        // hang if the phase None is never reached.
        for (int i = 0; i < 600 && pop->currentState != ActivePopUp::State::None; ++i) {
            step();
            largest = std::max(largest, n->localScale.x);
            if (phases.back() != pop->currentState)
                phases.push_back(pop->currentState);
        }
        using S = ActivePopUp::State;
        const std::vector<S> expected =
            willExit ? std::vector<S>{S::Enlarge, S::Retract, S::Reset, S::Exit, S::None}
                     : std::vector<S>{S::Enlarge, S::Retract, S::Reset, S::None};
        EXPECT_EQ(phases, expected);
        // The node starts at scale 2, so 1.2 times its size is 2.4; the bound of 2.3 leaves room
        // for sampling once a frame.
        EXPECT_GT(largest, 2.3f) << "past 1.2 times its size";
        EXPECT_EQ(n->localScale, willExit ? (Vec2{0, 0}) : (Vec2{2, 2}));
        EXPECT_EQ(showing(UXManager::Type::shine), willExit);
    }
}

}  // namespace
}  // namespace dv::test
