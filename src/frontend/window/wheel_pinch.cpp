/*
 * Turns wheel notches into two touches whose distance follows a target spread. A notch begins the
 * touches if needed and shifts the target; beforeFrame then moves them there in one step, or
 * counts idle time until they lift.
 */
#include "frontend/window/wheel_pinch.h"

#include <algorithm>

namespace dv {

void WheelPinch::wheel(Input& input, Vec2 around, float notches) {
    if (!active_) {
        active_ = true;
        justBegun_ = true;
        centre_ = around;
        spread_ = target_ = startSpread;
        place(input, true);
    }
    // Ten notches down from 300 would give -100; the floor holds it at 20, so the touches never
    // cross.
    target_ = std::max(minSpread, target_ + notches * spreadPerNotch);
    rest_ = 0;
}

void WheelPinch::beforeFrame(Input& input, float dt) {
    if (!active_)
        return;
    if (justBegun_) {
        justBegun_ = false;
        return;
    }
    if (target_ != spread_) {
        spread_ = target_;
        place(input, false);
        return;
    }
    rest_ += dt;
    if (rest_ >= restSeconds)
        end(input);
}

void WheelPinch::end(Input& input) {
    if (!active_)
        return;
    input.endTouch(0);
    input.endTouch(1);
    active_ = false;
}

void WheelPinch::place(Input& input, bool begin) {
    const Vec2 left = centre_ - Vec2{spread_ * 0.5f, 0};
    const Vec2 right = centre_ + Vec2{spread_ * 0.5f, 0};
    if (begin) {
        input.beginTouch(0, left);
        input.beginTouch(1, right);
    } else {
        input.moveTouch(0, left);
        input.moveTouch(1, right);
    }
}

}  // namespace dv
