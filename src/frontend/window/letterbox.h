#pragma once

#include "platform/math.h"

namespace dv {

/// Where the canvas sits in a window of another shape: scaled to fit whole, keeping its aspect
/// ratio, centred, with bars on the remaining sides.
class Letterbox {
public:
    Letterbox(Vec2 canvasSize, Vec2 outputSize);

    /// The canvas's place in the output, in output pixels with the origin at the top left.
    [[nodiscard]] Rect area() const { return area_; }
    /// An output pixel (top-left origin) as canvas pixels with the origin at the bottom left,
    /// as the engine counts them. Points on the bars map outside the canvas.
    [[nodiscard]] Vec2 toCanvas(Vec2 output) const;

private:
    Vec2 canvas_;
    Rect area_;
    float scale_ = 1;
};

}  // namespace dv
