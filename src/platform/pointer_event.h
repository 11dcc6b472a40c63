#pragma once

#include "platform/math.h"

namespace dv {

/// What a press or drag hook is told. Positions are in canvas pixels.
struct PointerEvent {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    int button = 0;
};

}  // namespace dv
