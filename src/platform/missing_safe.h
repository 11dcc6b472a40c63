#pragma once

#include "platform/animation_controller.h"
#include "platform/engine_object.h"
#include "platform/scene_node.h"

namespace dv {

// Content may leave a node or a controller unset, or its object may be gone: these act on
// what is there and do nothing otherwise.

inline void show(const Ref<SceneNode>& node, bool active) {
    if (SceneNode* n = node.get())
        n->setActive(active);
}

/// Shows or hides the controller's node.
inline void show(const Ref<AnimationController>& anim, bool active) {
    if (AnimationController* a = anim.get())
        a->node().setActive(active);
}

inline void play(const Ref<AnimationController>& anim, const char* state) {
    if (AnimationController* a = anim.get())
        a->play(state);
}

}  // namespace dv
