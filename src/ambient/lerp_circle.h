#pragma once

#include "camera/vec3.h"
#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/math.h"
#include "platform/scene_node.h"

namespace dv {

/// Lets a UI element drift in a loose circle of about 50 units around where it starts.
class LerpCircle : public Component {
public:
    static constexpr const char* typeName = "LerpCircle";
    static void describe(TypeBuilder<LerpCircle>& t);

    /// Drawn at start; any content value is ignored.
    float delayedStart = 0;
    /// The node's own UI rect.
    Ref<SceneNode> tr;
    Vec2 upV;
    Vec2 downV;
    Vec2 rightV;
    Vec2 leftV;
    /// Moving toward (upV, rightV) rather than (downV, leftV).
    bool goingUp = false;
    /// Seconds left in the current half-cycle.
    float timer = 1;

    void onFirstFrame() override;
    void onFrame() override;

    /// The point at `t` of the cubic Bézier curve through p0..p3, per component.
    [[nodiscard]] static Vec3 cubeBezier3(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
};

}  // namespace dv
