#include "platform/press_feedback.h"

#include "platform/engine.h"
#include "platform/graphic.h"
#include "platform/scene_node.h"

namespace dv {

void PressFeedback::describe(TypeBuilder<PressFeedback>& t) {
    t.field("pressedTint", &PressFeedback::pressedTint);
}
DV_REGISTER_COMPONENT(PressFeedback);

void PressFeedback::onPress(const PointerEvent& /*event*/) {
    Graphic* g = node().get<Graphic>();
    if (!g || pressed_)
        return;
    released_ = g->color;
    g->color = {released_.r * pressedTint, released_.g * pressedTint, released_.b * pressedTint,
                released_.a};
    pressed_ = true;
}

void PressFeedback::onTap(const PointerEvent& /*event*/) {
    release();
}

void PressFeedback::onDragEnd(const PointerEvent& /*event*/) {
    release();
}

void PressFeedback::onFrame() {
    // A press can also end off the button without a drag, or with the button hidden meanwhile.
    if (pressed_ && !engine().input().held(0))
        release();
}

void PressFeedback::release() {
    if (!pressed_)
        return;
    if (Graphic* g = node().get<Graphic>())
        g->color = released_;
    pressed_ = false;
}

}  // namespace dv
