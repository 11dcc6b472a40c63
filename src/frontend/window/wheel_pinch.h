#pragma once

#include "platform/input.h"
#include "platform/math.h"

namespace dv {

/// The mouse wheel (with Ctrl) as a two-finger pinch: touches 0 and 1 begin on either side of
/// the pointer, move apart for each notch up and together for each notch down, and end once
/// the wheel has rested a moment.
class WheelPinch {
public:
    /// Pixels between the two touches when the pinch begins.
    static constexpr float startSpread = 300;
    /// Pixels the spread changes per wheel notch.
    static constexpr float spreadPerNotch = 40;
    static constexpr float minSpread = 20;
    /// Seconds without a wheel notch before the fingers lift.
    static constexpr float restSeconds = 0.3f;

    /// A wheel movement of `notches` (positive: away from the user, spreading) at `around`.
    void wheel(Input& input, Vec2 around, float notches);
    /// Before each frame: moves the touches to the spread asked for since the last frame (not
    /// in the frame they began, which must see them begin), or lifts them after a rest.
    void beforeFrame(Input& input, float dt);
    /// Lifts the touches now, if down.
    void end(Input& input);
    [[nodiscard]] bool active() const { return active_; }

private:
    void place(Input& input, bool begin);

    bool active_ = false;
    bool justBegun_ = false;
    Vec2 centre_;
    float spread_ = startSpread;
    float target_ = startSpread;
    float rest_ = 0;
};

}  // namespace dv
