#pragma once

#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene_node.h"
#include "puzzles/interactable.h"

namespace dv {

/// Sinks slowly while pressed objects fall; each press adds another fall. The fall stops for
/// good once the object has left its parent's rect.
class FallingObject : public Interactable {
public:
    static constexpr const char* typeName = "FallingObject";
    static void describe(TypeBuilder<FallingObject>& t);

    /// Its own UI rect, taken before the first frame.
    Ref<SceneNode> obj;
    /// Stops every fall.
    bool isHit = false;
    /// Direction and speed of a fall, units per second.
    Vec2 down{0, -1};

    void onFirstFrame() override { obj = &node(); }
    void onPress(const PointerEvent& event) override;

private:
    Routine Fall();
};

}  // namespace dv
