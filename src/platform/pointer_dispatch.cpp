/*
 * Follows pointer button 0 from press to release and turns it into hook calls on the components of
 * the node hit at the press. dispatch() works in a fixed order: press, drag start and drag, then
 * drag end or tap. state_ carries the target and positions between frames.
 */
#include "platform/pointer_dispatch.h"

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/graphic.h"
#include "platform/scene_node.h"
#include "platform/ui_geometry.h"

namespace dv {

namespace {
// Pixels the pointer must move from its press before a drag starts.
constexpr float dragThreshold = 10;
}  // namespace

void PointerDispatch::dispatch(Engine& engine) {
    const Input& input = engine.input();
    const Vec2 position = input.pointerPosition();
    auto send = [&](SceneNode& node, void (Component::*hook)(const PointerEvent&)) {
        const PointerEvent event{position, state_.pressPosition, position - state_.lastPosition, 0};
        const auto components = node.components();
        for (const auto& c : components) {
            // A hook may destroy or disable a component later in the list, so each is checked just
            // before its call.
            if (!c->isDestroyed() && c->isActiveAndEnabled())
                ((*c).*hook)(event);
        }
    };
    if (input.pressed(0)) {
        Graphic* hit = hitTest(engine, position);
        state_ = {hit ? Ref<SceneNode>(&hit->node()) : Ref<SceneNode>(), position, position, false};
        if (state_.target)
            send(*state_.target, &Component::onPress);
    }
    if (SceneNode* target = state_.target.get(); target && (input.held(0) || input.released(0))) {
        // A press at (100, 100) moved to (106, 108) has gone exactly 10 pixels and starts a drag.
        if (!state_.dragging && (position - state_.pressPosition).length() >= dragThreshold) {
            state_.dragging = true;
            send(*target, &Component::onDragStart);
        }
        // The target is tested again because onDragStart may have destroyed it.
        if (state_.dragging && !(position == state_.lastPosition) && state_.target) {
            send(*target, &Component::onDrag);
        }
    }
    // Updated only after onDrag has used the old value, so onDragEnd and onTap get a zero delta.
    state_.lastPosition = position;
    if (input.released(0)) {
        if (SceneNode* target = state_.target.get()) {
            if (state_.dragging) {
                send(*target, &Component::onDragEnd);
            } else if (Graphic* hit = hitTest(engine, position); hit && &hit->node() == target) {
                send(*target, &Component::onTap);
            }
        }
        state_ = {};
    }
}

}  // namespace dv
