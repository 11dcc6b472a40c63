/*
 * Checks when trigger areas report that they start or stop overlapping. Each area shares its node
 * with a recorder that writes the hooks it receives to a common journal. The tests move, hide or
 * disable areas, run one fixed step and compare the enter and leave lines. A report depends on the
 * state left by the step before, so the order of the calls within a test matters.
 */
#include "platform/canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/hook_recorder.h"
#include "support/engine_fixture.h"

namespace dv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerContactTest : public EngineTest {
protected:
    void SetUp() override { HookRecorder::journal().clear(); }
    SceneNode* area(const std::string& name, Vec2 position) {
        SceneNode* n = engine.createNode(name);
        n->localPosition = position;
        n->add<TriggerArea>();
        n->add<HookRecorder>();
        return n;
    }
    // Contacts heard during one fixed step.
    std::vector<std::string> contacts() {
        // Drops the lines of creation and earlier steps, so that the result holds this step alone.
        HookRecorder::journal().clear();
        step(1, 0.02f);
        std::vector<std::string> out;
        for (const auto& line : HookRecorder::journal()) {
            if (line.find("enter") != std::string::npos || line.find("leave") != std::string::npos)
                out.push_back(line);
        }
        return out;
    }
};

TEST_F(TriggerContactTest, AreasHearOneEnterWhenTheyStartToOverlapAndOneLeaveWhenTheyPart) {
    SceneNode* a = area("A", {0, 0});
    area("B", {300, 0});
    EXPECT_THAT(contacts(), IsEmpty());
    // Positions 50 apart overlap; 100 apart, as further down, is the limit where the edges just
    // meet.
    a->localPosition = {250, 0};
    EXPECT_THAT(contacts(), ElementsAre("A enter B", "B enter A"));
    a->localPosition = {260, 0};
    EXPECT_THAT(contacts(), IsEmpty()) << "still touching";
    a->localPosition = {200, 0};  // edges meeting are not an overlap
    EXPECT_THAT(contacts(), ElementsAre("A leave B", "B leave A"));
    EXPECT_THAT(contacts(), IsEmpty());
}

TEST_F(TriggerContactTest, OnlyActiveAreasTouch) {
    area("A", {0, 0});
    SceneNode* b = area("B", {50, 0});
    b->setActive(false);
    EXPECT_THAT(contacts(), IsEmpty());
    // Disabled before the node is shown again, so that B's own flag is now what keeps it out.
    b->get<TriggerArea>()->enabled = false;
    b->setActive(true);
    EXPECT_THAT(contacts(), IsEmpty());
    b->get<TriggerArea>()->enabled = true;
    EXPECT_THAT(contacts(), ElementsAre("A enter B", "B enter A"));
}

TEST_F(TriggerContactTest, ContactsAreFoundInEachFixedStep) {
    area("A", {0, 0});
    area("B", {50, 0});
    HookRecorder::journal().clear();
    step(1, 0.02f);
    // Contacts are reported after the fixed-step hooks of both nodes and before the first frame
    // hook.
    EXPECT_THAT(HookRecorder::journal(),
                ElementsAre("A first", "B first", "A fixed", "B fixed", "A enter B", "B enter A",
                            "A frame", "B frame"));
}

}  // namespace
}  // namespace dv::test
