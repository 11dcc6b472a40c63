#include "puzzles/falling_object.h"

#include "platform/engine.h"
#include "platform/ui_geometry.h"

namespace dv {

void FallingObject::describe(TypeBuilder<FallingObject>& t) {
    t.field("down", &FallingObject::down);
}
DV_REGISTER_COMPONENT(FallingObject);

void FallingObject::onPress(const PointerEvent&) {
    startRoutine(Fall());
}

Routine FallingObject::Fall() {
    while (!isHit) {
        SceneNode* n = obj.get();
        if (!n)
            co_return;
        n->localPosition = n->localPosition + down * engine().frameTime();
        // Out of its parent's rect it has landed out of sight; nothing else would stop it.
        if (const SceneNode* parent = n->parent();
            parent && !worldRect(*n).overlaps(worldRect(*parent)))
            isHit = true;
        co_await NextFrame{};
    }
}

}  // namespace dv
