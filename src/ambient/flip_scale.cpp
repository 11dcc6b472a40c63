#include "ambient/flip_scale.h"

#include "platform/engine.h"

namespace dv {

void FlipScale::describe(TypeBuilder<FlipScale>& t) {
    t.field("tr", &FlipScale::tr)
        .required()
        .field("isX", &FlipScale::isX)
        .field("time", &FlipScale::time)
        .field("waitTime", &FlipScale::waitTime);
}
DV_REGISTER_COMPONENT(FlipScale);

void FlipScale::onFrame() {
    if (time <= 0) {
        // Node scales have no depth component, so mirroring x (or both axes) is the whole flip.
        if (SceneNode* target = tr.get()) {
            const Vec2 s = target->localScale;
            target->localScale = isX ? Vec2{s.x * left.x, s.y * left.y} : Vec2{-s.x, -s.y};
        }
        time = waitTime;
    }
    time -= engine().frameTime();
}

}  // namespace dv
