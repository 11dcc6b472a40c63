/*
 * Checks which members of an ActiveGO group are showing after each call, in sequential and random
 * mode. The tests build numbered nodes and compare the indices of the active ones.
 */
#include "puzzles/active_go.h"

#include <gtest/gtest.h>

#include <vector>

#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

class ActiveGOTest : public GameSceneTest {
protected:
    // The first nodes go to activateGO and the rest to puzzleGO, with indices running on across
    // both. Only M0 starts active. The nodes pile up over calls, so shown() suits one group per
    // test.
    ActiveGO* group(int members, int puzzleMembers, bool sequential) {
        SceneNode* root = engine.createNode("Group");
        root->setActive(false);
        auto* go = root->add<ActiveGO>();
        go->isSequential = sequential;
        for (int i = 0; i < members + puzzleMembers; ++i) {
            SceneNode* n = engine.createNode("M" + std::to_string(i), root);
            n->setActive(i == 0);
            nodes.push_back(n);
            (i < members ? go->activateGO : go->puzzleGO).emplace_back(n);
        }
        root->setActive(true);
        return go;
    }
    /// The indices of the members showing.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i]->activeSelf())
                out.push_back(static_cast<int>(i));
        return out;
    }
    std::vector<SceneNode*> nodes;
};

TEST_F(ActiveGOTest, ASequentialGroupShowsOneMemberAtATimeOverThePuzzleMembersToo) {
    ActiveGO* go = group(3, 2, true);
    std::vector<int> order;
    auto next = [&] {
        go->ActivateGO();
        const auto now = shown();
        // ASSERT_EQ leaves only this lambda, which is enough to protect now[0].
        ASSERT_EQ(now.size(), 1u);
        order.push_back(now[0]);
    };
    for (int i = 0; i < 4; ++i)
        next();
    // Member 0 is already showing, so the first call moves on to 1.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
    // From here the puzzle members 3 and 4 join the round, and it continues from member 1 instead
    // of starting over.
    go->ActiveState();
    order.clear();
    for (int i = 0; i < 5; ++i)
        next();
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 0, 1}));
    go->ReseState();
    EXPECT_TRUE(shown().empty()) << "the reset shows none";
    go->BulkActivate();
    // Member 1 was the last one shown before the reset, and 2 follows it.
    EXPECT_EQ(shown(), (std::vector<int>{2}));
}

TEST_F(ActiveGOTest, ARandomGroupShowsExactlyOneMemberAndAnEmptyGroupNothing) {
    ActiveGO* go = group(4, 0, false);
    for (int i = 0; i < 10; ++i) {
        go->ActivateGO();
        EXPECT_EQ(shown().size(), 1u);
        step();
    }
    // With no members there is no index to pick, so both calls must leave the sequence at 0.
    auto* empty = engine.createNode("Empty")->add<ActiveGO>();
    empty->ActivateGO();
    empty->ReseState();
    EXPECT_EQ(empty->activeSequence, 0);
}

}  // namespace
}  // namespace dv::test
