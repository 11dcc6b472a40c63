/*
 * Hides each listed node when the DisableGO entry is called, skipping references that no longer
 * lead to a node.
 */
#include "puzzles/active_disable.h"

namespace dv {

void ActiveDisable::describe(TypeBuilder<ActiveDisable>& t) {
    describeActive(t);
    t.field("gO", &ActiveDisable::gO).entry("DisableGO", &ActiveDisable::DisableGO);
}
DV_REGISTER_COMPONENT(ActiveDisable);

void ActiveDisable::DisableGO() {
    for (const auto& go : gO) {
        if (SceneNode* n = go.get())
            n->setActive(false);
    }
}

}  // namespace dv
