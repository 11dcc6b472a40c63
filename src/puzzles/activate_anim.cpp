/*
 * Plays states from the set in use, currentStateName, at the index currentStateInt. Objects that
 * are neither interactable nor tied to a puzzle replay from onFrame once both the wait and the
 * running state are over; interactable ones play from Interact. Both paths end in SetAnim(int),
 * which ignores an index outside the set. An uninterruptible tap also turns off the image's hit
 * test, and the routine WaitForAnim turns it on again.
 */
#include "puzzles/activate_anim.h"

#include "flow/interaction_guard.h"
#include "platform/debug_log.h"
#include "platform/engine.h"
#include "puzzles/object_time_seed.h"
#include "puzzles/puzzle.h"

namespace dv {

// The cast picks the index overload of SetAnim; the trigger overload is not registered as an
// entry. The running state (currentStateInt, tapCount, switched, currentStateName) is not
// registered as fields either.
void ActivateAnim::describe(TypeBuilder<ActivateAnim>& t) {
    describeActive(t);
    t.field("anim", &ActivateAnim::anim)
        .ownNodeByDefault()
        .field("waitForTime", &ActivateAnim::waitForTime)
        .field("stateName", &ActivateAnim::stateName)
        .field("secondStateName", &ActivateAnim::secondStateName)
        .field("isRandomized", &ActivateAnim::isRandomized)
        .field("isSequential", &ActivateAnim::isSequential)
        .field("isInteractable", &ActivateAnim::isInteractable)
        .field("switchAnimAfter", &ActivateAnim::switchAnimAfter)
        .field("canInterupt", &ActivateAnim::canInterupt)
        .field("hasEndTransition", &ActivateAnim::hasEndTransition)
        .field("showUXOnInteract", &ActivateAnim::showUXOnInteract)
        .field("notifPos", &ActivateAnim::notifPos)
        .field("imgInteractable", &ActivateAnim::imgInteractable)
        .field("isPuzzle", &ActivateAnim::isPuzzle)
        .field("waitTime", &ActivateAnim::waitTime)
        .entry("Interact", &ActivateAnim::Interact)
        .entry("SwitchStateNames", &ActivateAnim::SwitchStateNames)
        .entry("SetAnim", static_cast<void (ActivateAnim::*)(int)>(&ActivateAnim::SetAnim))
        .entry("ResetSequence", &ActivateAnim::ResetSequence)
        .entry("SetNotifPos", &ActivateAnim::SetNotifPos)
        .entry("RemoveNotifPos", &ActivateAnim::RemoveNotifPos);
}
DV_REGISTER_COMPONENT(ActivateAnim);

namespace {
int count(const std::vector<std::string>& names) {
    return static_cast<int>(names.size());
}
}  // namespace

void ActivateAnim::onCreate() {
    if (!anim)
        anim = node().get<AnimationController>();
    if (Image* img = imgInteractable.get())
        img->hitTest = true;
    // Fills the set in use before anything can play; SetAnim(int) would find it empty otherwise.
    ChangeStateAnim(stateName);
    if (switchAnimAfter >= 1)
        switched = true;

    // Content faults that play would otherwise trip over; play skips them safely.
    const bool secondSetUsed = switchAnimAfter >= 1 || !secondStateName.empty();
    if (secondSetUsed && secondStateName.size() < stateName.size()) {
        logWarning("ActivateAnim on " + node().path() + ": secondStateName has " +
                   std::to_string(secondStateName.size()) + " names, fewer than the " +
                   std::to_string(stateName.size()) +
                   " of stateName; plays past its end are skipped");
    }
    if (isInteractable && !canInterupt && !imgInteractable) {
        logWarning("ActivateAnim on " + node().path() +
                   ": imgInteractable is not set, so taps are not blocked by the hit test "
                   "while a state plays");
    }
}

void ActivateAnim::onFirstFrame() {
    if (!isPuzzle) {
        SeedWithObjectTime(node());
        currentStateInt = engine().random().range(currentStateInt, count(stateName));
    }
    if (isInteractable)
        return;
    AnimationController* a = anim.get();
    if (!a)
        return;
    // Stretches a wait shorter than the current state: a wait of 10 with a state of length 12
    // becomes 22, while a length of 4 leaves it at 10.
    if (waitForTime < a->currentLength())
        waitForTime += a->currentLength();
    if (currentStateInt >= 0 && currentStateInt < count(stateName))
        a->play(stateName[static_cast<std::size_t>(currentStateInt)]);
}

void ActivateAnim::onFrame() {
    if (isPuzzle || isInteractable)
        return;
    waitTime += engine().frameTime();
    const AnimationController* a = anim.get();
    // Both tests must hold: the wait has run out and the state has passed its full length
    // (normalised time 1). Time keeps adding up while the state is unfinished, so the replay then
    // comes as soon as it is.
    if (waitTime > waitForTime && a && a->normalizedTime() > 1) {
        PlayAnim();
        waitTime = 0;
    }
}

void ActivateAnim::ChangeStateAnim(const std::vector<std::string>& names) {
    currentStateName = names;
}

void ActivateAnim::SetAnim(int i) {
    AnimationController* a = anim.get();
    // Indices never pass the first set; a shorter second set has nothing to play there.
    if (!a || i < 0 || i >= count(currentStateName))
        return;
    if (canInterupt)
        a->stop();
    a->play(currentStateName[static_cast<std::size_t>(i)]);
}

void ActivateAnim::SetAnim(const std::string& trigger) {
    if (AnimationController* a = anim.get())
        a->setTrigger(trigger);
}

// Plays first and picks the next index afterwards, so currentStateInt then names the state to
// come, not the running one. In sequence, three names give 0, 1, 2, 0. The count is taken from
// stateName even while the second set is in use.
void ActivateAnim::PlayAnim() {
    SetAnim(currentStateInt);
    if (isRandomized) {
        SeedWithObjectTime(node());
        currentStateInt = engine().random().range(currentStateInt, count(stateName));
    } else if (++currentStateInt >= count(stateName)) {
        currentStateInt = 0;
    }
}

// Does not touch switched, so a switch still pending from switchAnimAfter can replace the chosen
// set on a later tap.
void ActivateAnim::SwitchStateNames(int i) {
    currentStateInt = 0;
    if (i == 2)
        ChangeStateAnim(secondStateName);
    else if (i == 1)
        ChangeStateAnim(stateName);
}

void ActivateAnim::Interact() {
    if (!InteractionAllowed() || !isInteractable)
        return;
    // Refuses the tap while a state is still running. A speed of 0 counts as not running. A
    // refused tap shows no hint, unlocks nothing and is not counted.
    if (const AnimationController* a = anim.get();
        a && a->currentSpeed() != 0 && !(a->normalizedTime() > 1) && !canInterupt)
        return;
    if (showUXOnInteract != UXManager::Type::None)
        UXManager::ShowUX(&node(), showUXOnInteract, true, false, 0);
    if (isAchievement != AchievementScript::AchievementName::None)
        AchievementScript::UnlockAchievement(isAchievement);
    // tapCount still excludes the current tap. With switchAnimAfter at 3, taps one to three see 0,
    // 1 and 2 and use the first set; the fourth sees 3 and starts the second set at index 0.
    // Clearing switched makes this happen once.
    if (switched && tapCount >= switchAnimAfter) {
        ChangeStateAnim(secondStateName);
        currentStateInt = 0;
        switched = false;
    }
    if (isSequential)
        PlayAnim();
    else
        SetAnim(0);
    if (!canInterupt) {
        if (Image* img = imgInteractable.get())
            img->hitTest = false;
        startRoutine(WaitForAnim());
    }
    ++tapCount;
}

// Waits in phases, reading the controller afresh each frame. A missing controller or a speed of 0
// ends the state waits at once, so the image becomes tappable again instead of staying blocked.
Routine ActivateAnim::WaitForAnim() {
    // The tapped state becomes current at the controller's next update; until then the finished
    // previous state is still reported.
    auto playing = [this](bool playedOut) {
        const AnimationController* a = anim.get();
        if (!a || a->currentSpeed() == 0)
            return false;
        return playedOut ? a->normalizedTime() > 1 : a->normalizedTime() < 1;
    };
    // First let the old state, past 1, give way to the tapped one; then wait for that one to reach
    // 1. Without the first loop, the second would end immediately on the old state's time.
    while (playing(true))
        co_await NextFrame{};
    while (playing(false))
        co_await NextFrame{};
    if (hasEndTransition) {
        while (anim && anim->inTransition())
            co_await NextFrame{};
        while (playing(false))
            co_await NextFrame{};
    }
    if (Image* img = imgInteractable.get())
        img->hitTest = true;
}

void ActivateAnim::SetNotifPos() {
    if (SceneNode* pos = notifPos.get())
        UXManager::ShowUX(pos, UXManager::Type::thoughtCloud, true, false, 0);
}

// Stops the cloud by its type alone, so it works even when notifPos is no longer there.
void ActivateAnim::RemoveNotifPos() {
    UXManager::StopUX(UXManager::Type::thoughtCloud, false);
}

}  // namespace dv
