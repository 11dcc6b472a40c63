#pragma once

#include "platform/engine_object.h"
#include "platform/math.h"

namespace dv {

class Engine;
class SceneNode;

/// Turns the first pointer of the engine's input into press, tap and drag hooks on the node
/// whose graphic was hit where the press began.
class PointerDispatch {
public:
    /// Sends this frame's pointer hooks.
    void dispatch(Engine& engine);
    /// Forgets the press under way (its node is gone with its scene).
    void reset() { state_ = {}; }

private:
    struct State {
        Ref<SceneNode> target;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
    };
    State state_;
};

}  // namespace dv
