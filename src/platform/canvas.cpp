/*
 * Registers the canvas, camera and trigger-area components under their type names, and converts
 * points between world units and canvas pixels through one shared transform.
 */
#include "platform/canvas.h"

#include "platform/engine.h"
#include "platform/scene_node.h"

namespace dv {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("mode", &Canvas::mode).field("sortOrder", &Canvas::sortOrder);
}
DV_REGISTER_COMPONENT(Canvas);

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("isMain", &Camera::isMain)
        .field("background", &Camera::background);
}
DV_REGISTER_COMPONENT(Camera);

DV_REGISTER_COMPONENT(TriggerArea);

Affine2 Camera::worldToScreenTransform() const {
    const Vec2 canvas = engine().canvasSize();
    // On a 1080-pixel-high canvas a size of 540 gives scale 1 and 270 gives 2. A size of zero or
    // less falls back to 1 instead of dividing by it.
    const float scale = orthographicSize > 0 ? canvas.y / (2 * orthographicSize) : 1;
    const Vec2 centre = node().worldPosition();
    return {scale, 0, 0, scale, canvas.x / 2 - centre.x * scale, canvas.y / 2 - centre.y * scale};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    return worldToScreenTransform().apply(world);
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    return worldToScreenTransform().inverse().apply(screen);
}

}  // namespace dv
