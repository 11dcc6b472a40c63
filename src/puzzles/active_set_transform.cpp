/*
 * Moves one node under another, or under that node's parent, when ShareActivate is called; if
 * either is missing, nothing moves. The override leaves waitForEvent unset, which is why the chain
 * does not wait.
 */
#include "puzzles/active_set_transform.h"

namespace dv {

void ActiveSetTransform::describe(TypeBuilder<ActiveSetTransform>& t) {
    describeActive(t);
    t.field("setTR", &ActiveSetTransform::setTR)
        .required()
        .field("parentCount", &ActiveSetTransform::parentCount)
        .field("setParent", &ActiveSetTransform::setParent)
        .required();
}
DV_REGISTER_COMPONENT(ActiveSetTransform);

void ActiveSetTransform::ShareActivate() {
    SceneNode* moved = setTR.get();
    SceneNode* reference = setParent.get();
    if (!moved || !reference)
        return;
    moved->setParent(parentCount == 1 ? reference->parent() : reference, true);
}

}  // namespace dv
