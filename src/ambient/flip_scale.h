#pragma once

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/math.h"
#include "platform/scene_node.h"

namespace dv {

/// Mirrors a node at a fixed interval, the first time on its first frame.
class FlipScale : public Component {
public:
    static constexpr const char* typeName = "FlipScale";
    static void describe(TypeBuilder<FlipScale>& t);

    Ref<SceneNode> tr;
    /// Mirrors horizontally only, instead of negating the whole scale.
    bool isX = false;
    /// Seconds until the next flip; kept in the content but not shown for editing.
    float time = 0;
    /// Seconds between flips.
    float waitTime = 0;
    /// The horizontal mirror factor.
    Vec2 left{-1, 1};

    void onFrame() override;
};

}  // namespace dv
