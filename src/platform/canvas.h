#pragma once

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/math.h"

namespace dv {

enum class CanvasMode { Overlay, World };
DV_ENUM_NAMES(CanvasMode, {"Overlay", CanvasMode::Overlay}, {"World", CanvasMode::World});

/// Marks the root of a UI tree. An overlay canvas lays its children out in canvas pixels with
/// (0, 0) at the centre of the screen; a world canvas is seen through the main camera. Nodes
/// under no canvas are in the world too.
class Canvas : public Component {
public:
    static constexpr const char* typeName = "Canvas";
    static void describe(TypeBuilder<Canvas>& t);

    CanvasMode mode = CanvasMode::Overlay;
    /// Higher draws later (on top). Overlay canvases always draw above world ones.
    int sortOrder = 0;
};

/// The orthographic camera. Its node's world position is the centre of the view.
class Camera : public Component {
public:
    static constexpr const char* typeName = "Camera";
    static void describe(TypeBuilder<Camera>& t);

    /// Half the view's height in world units. Default 540 (one unit per canvas pixel at
    /// a 1080-pixel canvas).
    float orthographicSize = 540;
    /// The main camera is the first enabled one marked main.
    bool isMain = true;
    Color background{0.1f, 0.1f, 0.12f, 1};

    /// Canvas pixels (origin bottom-left) to world units, and back.
    [[nodiscard]] Vec2 screenToWorld(Vec2 screen) const;
    [[nodiscard]] Vec2 worldToScreen(Vec2 world) const;
    /// World → canvas pixels as a transform.
    [[nodiscard]] Affine2 worldToScreenTransform() const;
};

/// A rect that reports contacts: its node's components get trigger enter and leave hooks when
/// its world rect starts or stops overlapping another trigger area's.
class TriggerArea : public Component {
public:
    static constexpr const char* typeName = "TriggerArea";
    static void describe(TypeBuilder<TriggerArea>&) {}
};

}  // namespace dv
