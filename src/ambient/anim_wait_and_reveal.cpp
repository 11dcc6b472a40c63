/*
 * Toggles the image's enabled flag whenever a countdown falls below zero. The first frame already
 * calls Reset, so an image that starts shown is hidden during the first phase.
 */
#include "ambient/anim_wait_and_reveal.h"

#include "ambient/blink_phase.h"
#include "platform/engine.h"

namespace dv {

void AnimWaitAndReveal::describe(TypeBuilder<AnimWaitAndReveal>& t) {
    t.field("img", &AnimWaitAndReveal::img)
        .required()
        .field("waitFor", &AnimWaitAndReveal::waitFor)
        .field("isBlink", &AnimWaitAndReveal::isBlink)
        .field("waitTime", &AnimWaitAndReveal::waitTime)
        .field("willBlink", &AnimWaitAndReveal::willBlink)
        .entry("Reset", &AnimWaitAndReveal::Reset);
}
DV_REGISTER_COMPONENT(AnimWaitAndReveal);

void AnimWaitAndReveal::onFrame() {
    waitTime -= engine().frameTime();
    if (waitTime < 0)
        Reset();
}

void AnimWaitAndReveal::Reset() {
    if (Image* image = img.get())
        image->enabled = !image->enabled;
    if (willBlink) {
        // Twice the base of 1.1 to 1.4 gives 2.2 to 2.8 seconds; the following phase lasts waitFor
        // again.
        waitTime = 2 * randomBlinkBase(engine().random());
        willBlink = false;
    } else {
        willBlink = isBlink;
        waitTime = waitFor;
    }
}

}  // namespace dv
