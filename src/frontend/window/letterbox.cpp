/*
 * Fits the canvas into an output by the smaller of the two axis ratios, and maps output points
 * back through the same offset and scale.
 */
#include "frontend/window/letterbox.h"

#include <algorithm>

namespace dv {

Letterbox::Letterbox(Vec2 canvasSize, Vec2 outputSize) : canvas_(canvasSize) {
    if (canvasSize.x <= 0 || canvasSize.y <= 0 || outputSize.x <= 0 || outputSize.y <= 0) {
        // A minimised window has no area; keep the mapping finite.
        area_ = {{0, 0}, {0, 0}};
        return;
    }
    // An 800x600 canvas in 1920x1080 takes scale 1.8 and starts at x 240.
    scale_ = std::min(outputSize.x / canvasSize.x, outputSize.y / canvasSize.y);
    const Vec2 size = canvasSize * scale_;
    area_ = {(outputSize - size) * 0.5f, size};
}

Vec2 Letterbox::toCanvas(Vec2 output) const {
    const Vec2 inArea = (output - area_.min) * (1.0f / scale_);
    return {inArea.x, canvas_.y - inArea.y};
}

}  // namespace dv
