/*
 * Drags an item across a canvas with a simulated pointer and checks what a drop does on the
 * target, elsewhere, and while interaction is blocked. The fixture wires a target, a reward, a
 * node to hide and an event group to the item, so each effect of a successful drop can be read
 * from a node's active flag or from the saved stamps. The tests go through IsDragged for the start
 * and end of a drag, and frames in between let the item follow the pointer and the contact be
 * noticed.
 */
#include "puzzles/pick_up.h"

#include <gtest/gtest.h>

#include "camera/camera_control.h"
#include "platform/canvas.h"
#include "progress/save_load_manager.h"
#include "puzzles/active_go.h"
#include "puzzles/game_scene_fixture.h"

namespace dv::test {
namespace {

/// On an overlay canvas (screen point = canvas position + (960, 540)): an item at home at
/// (-400, 0), a target at (300, 0), the node it reveals, a node it hides and a group it
/// triggers.
class PickUpTest : public GameSceneTest {
protected:
    void SetUp() override {
        addHintPool();
        enterGameScene();
        SceneNode* canvas = engine.createNode("Canvas");
        canvas->size = {1920, 1080};
        canvas->add<Canvas>();
        // The canvas stays inactive until the item has all its references, so the components start
        // with their final setup.
        canvas->setActive(false);
        target = engine.createNode("Target", canvas);
        target->localPosition = {300, 0};
        target->add<TriggerArea>();
        reward = engine.createNode("Reward", canvas);
        reward->localPosition = {300, 200};
        reward->setActive(false);
        hidden = engine.createNode("Hidden", canvas);
        SceneNode* group = engine.createNode("Group", canvas);
        go = group->add<ActiveGO>();
        member = engine.createNode("Member", group);
        member->setActive(false);
        go->activateGO = {member};
        item = engine.createNode("Item", canvas);
        item->localPosition = home;
        item->add<TriggerArea>();
        pickUp = item->add<PickUp>();
        pickUp->rt = item;
        pickUp->dropPos = target;
        pickUp->enableGO = reward;
        pickUp->disableGO = {hidden};
        pickUp->relocate = true;
        pickUp->stampReward = Puzzle::StampReward::RowingBoat;
        pickUp->activeScripts = {go};
        canvas->setActive(true);
        step();
    }
    /// Drags the item so that it hovers over `to` (canvas position), then drops it there.
    void dragTo(Vec2 to, bool drop = true) {
        pickUp->IsDragged(true);
        // The item hovers 150 above the pointer, so the pointer goes that much lower. For the
        // target at (300, 0) it moves to (1260, 390), and the item ends up at exactly (300, 0).
        engine.input().movePointer(to + Vec2{960, 540} - Vec2{0, 150});
        // The frames must run before the release, since a drop counts by the contact noticed while
        // dragging.
        step(3);
        if (drop)
            pickUp->IsDragged(false);
    }
    [[nodiscard]] static bool stamp(Puzzle::StampReward s) {
        // Before any progress is loaded there is no data to read, and the answer is false.
        return SaveLoadManager::statics.latestData &&
               SaveLoadManager::statics.latestData->collectedStamps[static_cast<std::size_t>(s)];
    }

    const Vec2 home{-400, 0};
    SceneNode* target = nullptr;
    SceneNode* reward = nullptr;
    SceneNode* hidden = nullptr;
    SceneNode* member = nullptr;
    SceneNode* item = nullptr;
    ActiveGO* go = nullptr;
    PickUp* pickUp = nullptr;
};

TEST_F(PickUpTest, WhileDraggedTheItemHoversAboveTheFinger) {
    dragTo({0, 0}, false);
    EXPECT_EQ(item->localPosition, (Vec2{0, 0}));
    engine.input().movePointer({100, 100});
    step();
    EXPECT_EQ(item->localPosition, (Vec2{100 - 960, 250 - 540}));
}

TEST_F(PickUpTest, ADropOnTheTargetPaysOutOnceAndTheItemStaysSolved) {
    dragTo({300, 0});
    EXPECT_TRUE(pickUp->isSolved);
    EXPECT_TRUE(stamp(Puzzle::StampReward::RowingBoat));
    EXPECT_TRUE(reward->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(member->activeSelf()) << "its event components were triggered";
    EXPECT_EQ(item->parent(), reward);
    EXPECT_EQ(item->localPosition, (Vec2{0, 0}));
    EXPECT_TRUE(showing(UXManager::Type::star));

    // Hiding the member again makes a second payout visible, as that would switch it back on.
    member->setActive(false);
    dragTo({-400, 0});
    EXPECT_FALSE(pickUp->isDragged) << "a solved item no longer reacts";
    EXPECT_FALSE(member->activeSelf());
    EXPECT_EQ(item->parent(), reward);
}

TEST_F(PickUpTest, ADropElsewherePuffsAtOnceAndJumpsHomeAQuarterSecondLater) {
    dragTo({0, 300});
    EXPECT_FALSE(pickUp->isSolved);
    step();
    EXPECT_TRUE(showing(UXManager::Type::smoke));
    EXPECT_EQ(item->localPosition, (Vec2{0, 300}));
    // With the frame before it this makes about 0.22 s, short of the quarter second; the next run
    // passes it.
    run(0.2f);
    EXPECT_EQ(item->localPosition, (Vec2{0, 300}));
    run(0.1f);
    EXPECT_EQ(item->localPosition, home);
    EXPECT_FALSE(stamp(Puzzle::StampReward::RowingBoat));
}

TEST_F(PickUpTest, LeavingTheTargetInTheFrameOfTheDropStillCounts) {
    dragTo({300, 0}, false);
    // The contact outlasts the leave call within the same frame, so a release that follows at once
    // still succeeds. In the next test a frame runs in between, and the same release fails.
    pickUp->onTriggerLeave(*target);
    pickUp->IsDragged(false);
    EXPECT_TRUE(pickUp->isSolved);
}

TEST_F(PickUpTest, LeavingAnyOverlappingAreaClearsTheContact) {
    // This node is not the target, yet leaving it drops the contact with the target too.
    SceneNode* other = engine.createNode("Other");
    dragTo({300, 0}, false);
    pickUp->onTriggerEnter(*other);
    pickUp->onTriggerLeave(*other);
    step();
    pickUp->IsDragged(false);
    EXPECT_FALSE(pickUp->isSolved) << "still over the target, but the contact was cleared";
}

TEST_F(PickUpTest, WithoutAStampTheDropStillRecordsSlotZero) {
    // None is recorded like a real reward, so its entry in the saved stamps is set as well.
    pickUp->stampReward = Puzzle::StampReward::None;
    dragTo({300, 0});
    EXPECT_TRUE(stamp(Puzzle::StampReward::None));
}

TEST_F(PickUpTest, DragsAreIgnoredWhileTheGuardFailsAndAnIgnoredEndLeavesTheDragOn) {
    dragTo({0, 0}, false);
    CameraControl::CineMode(true, false);
    // The end of the drag is dropped by the guard, not postponed, so isDragged stays true until an
    // end arrives while the guard passes.
    pickUp->IsDragged(false);
    EXPECT_TRUE(pickUp->isDragged);
    engine.input().movePointer({500, 500});
    step();
    EXPECT_EQ(item->localPosition, (Vec2{0, 0})) << "no follow while the guard fails";
    CameraControl::CineMode(false, false);
    step();
    EXPECT_EQ(item->localPosition, (Vec2{500 - 960, 650 - 540})) << "following again";
    CameraControl::CineMode(true, false);
    pickUp->IsDragged(true);
    // Once the guard passes again, a normal release ends the drag that was left on.
    CameraControl::CineMode(false, false);
    pickUp->IsDragged(false);
    EXPECT_FALSE(pickUp->isDragged);
}

TEST_F(PickUpTest, ADropWithoutATargetNeverSucceeds) {
    // The item still lands on the target's area, but with no drop position to compare with, the
    // overlap means nothing.
    pickUp->dropPos = nullptr;
    dragTo({300, 0});
    EXPECT_FALSE(pickUp->isSolved);
}

}  // namespace
}  // namespace dv::test
