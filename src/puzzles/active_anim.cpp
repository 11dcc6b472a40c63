/*
 * Starts a state or trigger in ShareActivate, then watches it from onFrame and clears waitForEvent
 * when it has played far enough. That flag is the only link between the two.
 */
#include "puzzles/active_anim.h"

#include "platform/engine.h"

namespace dv {

void ActiveAnim::describe(TypeBuilder<ActiveAnim>& t) {
    describeActive(t);
    t.field("anim", &ActiveAnim::anim)
        .ownNodeByDefault()
        .required()
        .field("trigger", &ActiveAnim::trigger)
        .field("isTrigger", &ActiveAnim::isTrigger)
        .field("timeToEndEvent", &ActiveAnim::timeToEndEvent);
}
DV_REGISTER_COMPONENT(ActiveAnim);

void ActiveAnim::ShareActivate() {
    if (AnimationController* a = anim.get()) {
        a->node().setActive(true);
        if (isTrigger)
            a->setTrigger(trigger);
        else
            a->play(trigger);
    }
    if (isAchievement != AchievementScript::AchievementName::None)
        AchievementScript::UnlockAchievement(isAchievement);
    waitForEvent = true;
}

void ActiveAnim::onFrame() {
    if (!waitForEvent)
        return;
    // Runs only while an event is pending. The delay matters because a controller may still report
    // the previous, finished state just after a play request, which would end the wait too early.
    if (timer > 0) {
        timer -= engine().frameTime();
        return;
    }
    const AnimationController* a = anim.get();
    // A controller that is gone has nothing left to wait for.
    if (!a || (!a->inTransition() && a->normalizedTime() > timeToEndEvent))
        waitForEvent = false;
}

}  // namespace dv
