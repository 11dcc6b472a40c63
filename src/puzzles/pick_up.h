#pragma once

#include <vector>

#include "hints/ux_manager.h"
#include "platform/component_type.h"
#include "platform/math.h"
#include "platform/scene_node.h"
#include "puzzles/active.h"
#include "puzzles/puzzle.h"

namespace dv {

class ActiveDialogue;

/// A draggable item: it follows the finger while dragged and, dropped on its target, pays out
/// its rewards and stays solved; dropped elsewhere it puffs and returns home.
class PickUp : public Component {
public:
    static constexpr const char* typeName = "PickUp";
    static void describe(TypeBuilder<PickUp>& t);

    /// What lives for the whole program, with its values at program start; `statics = {}`
    /// starts it over.
    struct Statics {
    private:
        friend class PickUp;
        Ref<PickUp> draggedNow;
    };
    static Statics statics;

    /// The draggable item.
    Ref<SceneNode> rt;
    /// The target whose trigger area the item must touch when the drag ends.
    Ref<SceneNode> dropPos;
    /// Shown on success; also where the item moves with `relocate` and where endUX shows.
    Ref<SceneNode> enableGO;
    UXManager::Type endUX = UXManager::Type::None;
    std::vector<Ref<SceneNode>> disableGO;
    std::vector<Ref<SceneNode>> enableGOs;
    bool relocate = false;
    // Rewards
    Puzzle::StampReward stampReward = Puzzle::StampReward::None;
    std::vector<Ref<ActiveDialogue>> changeDialogue;
    std::vector<Ref<Active>> activeScripts;
    /// Also unlock the achievement numbered like the stamp, and count the stamp.
    bool isAchievement = false;
    /// Home: the item's anchored position at creation.
    Vec2 oriPos;
    /// The dragged item hovers this far above the finger, canvas pixels.
    Vec2 vUp{0, 150};
    /// Dropped on its target; it no longer reacts.
    bool isSolved = false;
    /// The trigger area last entered or left.
    Ref<SceneNode> hitTr;
    bool collided = false;
    bool isDragged = false;
    /// Seconds before a dropped item returns home.
    float waitTime = 0.25f;
    /// The return-home puff is due.
    bool showUX = false;

    void onCreate() override;
    void onFrame() override;
    void onTriggerEnter(SceneNode& other) override;
    void onTriggerLeave(SceneNode& other) override;

    /// Drag start (true) and drag end (false).
    void IsDragged(bool b);
    /// An item is being dragged: the camera leaves the finger to it.
    [[nodiscard]] static bool IsAnyDragged() { return statics.draggedNow.get() != nullptr; }

private:
    void Solve();
    void ReturnHome(SceneNode& item);
    void FollowPointer(SceneNode& item);
};

inline PickUp::Statics PickUp::statics;

}  // namespace dv
