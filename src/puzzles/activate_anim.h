#pragma once

#include <string>
#include <vector>

#include "hints/ux_manager.h"
#include "platform/animation_controller.h"
#include "platform/graphic.h"
#include "platform/routine.h"
#include "platform/scene_node.h"
#include "puzzles/active.h"

namespace dv {

class Puzzle;

/// Plays named animation states on a scene object: by itself at intervals (ambient life), or
/// when the player taps it. Puzzles switch its state sets and fire its puzzle trigger.
class ActivateAnim : public Active {
public:
    static constexpr const char* typeName = "ActivateAnim";
    static void describe(TypeBuilder<ActivateAnim>& t);

    /// Taken from the component's own node at creation when not set.
    Ref<AnimationController> anim;
    /// Seconds of idle time before an automatic replay.
    float waitForTime = 10;
    std::vector<std::string> stateName;
    /// The set in use: a copy of stateName or of secondStateName.
    std::vector<std::string> currentStateName;
    std::vector<std::string> secondStateName;
    bool isRandomized = false;
    bool isSequential = false;
    /// Reacts to taps and never plays by itself.
    bool isInteractable = false;
    /// Accepted taps after which the second set replaces the first; 0 or less never switches.
    int switchAnimAfter = 0;
    /// A switch to the second set is still pending.
    bool switched = false;
    /// A tap may cut into a running state.
    bool canInterupt = false;
    /// After the tapped state, also wait for the following transition and its state.
    bool hasEndTransition = false;
    UXManager::Type showUXOnInteract = UXManager::Type::None;
    Ref<SceneNode> notifPos;
    /// The tap target; not tappable while an uninterruptible state plays.
    Ref<Image> imgInteractable;
    /// Tied to a puzzle: starts at index 0 and never replays by itself.
    Ref<Puzzle> isPuzzle;
    int currentStateInt = 0;
    int tapCount = 0;
    /// Seconds accumulated since the last automatic play.
    float waitTime = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    /// The tap handler.
    void Interact();
    /// 2: the second set, 1: the first set; any value restarts at index 0.
    void SwitchStateNames(int i);
    /// Plays the state at index `i` of the set in use.
    void SetAnim(int i);
    /// Sets the named trigger on the controller.
    void SetAnim(const std::string& trigger);
    void ResetSequence() { currentStateInt = 0; }
    /// Shows the thought cloud at notifPos.
    void SetNotifPos();
    void RemoveNotifPos();
    void BulkActivate() override {}

private:
    void ChangeStateAnim(const std::vector<std::string>& names);
    void PlayAnim();
    Routine WaitForAnim();
};

}  // namespace dv
