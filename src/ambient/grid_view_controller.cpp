/*
 * Turns the end of a drag into one of four directions and logs each stage. onDragEnd takes the
 * vector from press to release, normalises it and hands it to GetDragDirection; the direction
 * returned there is only logged.
 */
#include "ambient/grid_view_controller.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/debug_log.h"

namespace dv {

namespace {

std::string text(Vec2 v) {
    // snprintf cuts longer text to fit and still terminates it, so huge coordinates cannot overrun
    // the buffer.
    char out[64];
    std::snprintf(out, sizeof out, "(%.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y));
    return out;
}

std::string text3(Vec2 v) {
    char out[80];
    std::snprintf(out, sizeof out, "(%.2f, %.2f, 0.00)", static_cast<double>(v.x),
                  static_cast<double>(v.y));
    return out;
}

}  // namespace

void GridViewController::describe(TypeBuilder<GridViewController>& /*t*/) {}
DV_REGISTER_COMPONENT(GridViewController);

void GridViewController::onDragEnd(const PointerEvent& event) {
    logInfo("Press position + " + text(event.pressPosition));
    logInfo("End position + " + text(event.position));
    Vec2 v = event.position - event.pressPosition;
    const float length = v.length();
    // A drag with almost no length becomes the zero vector, which avoids dividing by zero.
    v = length > 1e-5f ? Vec2{v.x / length, v.y / length} : Vec2{};
    logInfo("norm + " + text3(v));
    GetDragDirection(v);
}

GridViewController::DraggedDirection GridViewController::GetDragDirection(Vec2 dragVector) {
    DraggedDirection direction;
    // The longer axis wins: (0.8, -0.6) is Right. Equal lengths go to the vertical branch, where a
    // y of 0 gives Down.
    if (std::abs(dragVector.x) > std::abs(dragVector.y))
        direction = dragVector.x > 0 ? DraggedDirection::Right : DraggedDirection::Left;
    else
        direction = dragVector.y > 0 ? DraggedDirection::Up : DraggedDirection::Down;
    logInfo(enumName(direction));
    return direction;
}

}  // namespace dv
