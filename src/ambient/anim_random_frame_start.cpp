/*
 * Chooses on the first frame between two ways to start the animation. With a positive waitTime the
 * animator is switched off and a routine restarts it later; otherwise a start time is computed,
 * fixed or random, and played at once.
 */
#include "ambient/anim_random_frame_start.h"

#include <cstdint>

#include "platform/engine.h"

namespace dv {

void AnimRandomFrameStart::describe(TypeBuilder<AnimRandomFrameStart>& t) {
    t.field("pickAnumber", &AnimRandomFrameStart::pickAnumber)
        .field("fixedNumber", &AnimRandomFrameStart::fixedNumber)
        .field("isNegative", &AnimRandomFrameStart::isNegative)
        .field("waitTime", &AnimRandomFrameStart::waitTime)
        .field("animName", &AnimRandomFrameStart::animName);
}
DV_REGISTER_COMPONENT(AnimRandomFrameStart);

void AnimRandomFrameStart::onFirstFrame() {
    anim = node().get<AnimationController>();
    AnimationController* controller = anim.get();
    if (!controller) {
        logWarning("AnimRandomFrameStart on " + node().name + ": the node has no animator");
        return;
    }
    // This path returns before the start time is worked out, so pickAnumber, fixedNumber and
    // isNegative have no effect on a held animation.
    if (waitTime > 0) {
        controller->stop();
        controller->enabled = false;
        startRoutine(WaitAndPlay());
        return;
    }
    float start = 0;
    if (fixedNumber) {
        // A state 2 long with pickAnumber 4 starts at 0.5.
        start = controller->currentLength() / pickAnumber;
    } else {
        const auto millisecond =
            static_cast<std::uint32_t>(engine().clock().nowLocal().millisecond());
        const auto id = static_cast<std::uint32_t>(node().instanceId());
        // The unsigned product wraps on overflow, which is well defined, where a signed one would
        // not be. The instance id gives copies that start in the same millisecond different seeds.
        engine().random().setSeed(static_cast<std::int32_t>(millisecond * id));
        start = engine().random().range(pickAnumber, controller->currentLength());
    }
    pickAnumber = start;
    if (isNegative)
        controller->speed = -controller->speed;
    // The start is a normalised time: above 1 it lands in a later cycle of the looping state.
    controller->play(animName, start);
}

Routine AnimRandomFrameStart::WaitAndPlay() {
    co_await Seconds{waitTime};
    // The animator is looked up again because it may have gone during the wait.
    if (AnimationController* controller = anim.get()) {
        controller->enabled = true;
        controller->play(animName);
    }
}

}  // namespace dv
