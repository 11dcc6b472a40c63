#pragma once

#include "platform/math.h"

namespace dv {

/// A position with depth. The camera keeps its zoom scale in the depth of its view position.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    [[nodiscard]] Vec2 xy() const { return {x, y}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

}  // namespace dv
