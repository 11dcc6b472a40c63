/*
 * Moves the node a small step each frame towards one of two pairs of targets fixed around its
 * starting position. A timer swaps the pairs about once a second, and a random draw at start
 * varies the first swap so that copies drift out of step.
 */
#include "ambient/lerp_circle.h"

#include <cstdint>

#include "platform/engine.h"

namespace dv {

void LerpCircle::describe(TypeBuilder<LerpCircle>& t) {
    t.field("delayedStart", &LerpCircle::delayedStart);
}
DV_REGISTER_COMPONENT(LerpCircle);

void LerpCircle::onFirstFrame() {
    tr = &node();
    const Vec2 p = node().localPosition;
    upV = p + Vec2{0, 50};
    downV = p + Vec2{0, -50};
    rightV = p + Vec2{50, 0};
    leftV = p + Vec2{-50, 0};
    goingUp = true;
    // A sum here, unlike the product the other ambient objects seed with.
    const auto id = static_cast<std::uint32_t>(node().instanceId());
    const auto millisecond = static_cast<std::uint32_t>(engine().clock().nowUtc().millisecond());
    engine().random().setSeed(static_cast<std::int32_t>(id + millisecond));
    delayedStart = engine().random().range(0.0f, 3.0f);
    // Lengthens only the first half-cycle, by at most 0.3 seconds. A draw of 2.5 makes a timer of
    // 1 into 1.25 and, being above 2, also starts the node on the downward pair.
    if (delayedStart > 0)
        timer = delayedStart / 10 + timer;
    if (delayedStart > 2)
        goingUp = false;
}

void LerpCircle::onFrame() {
    SceneNode* rect = tr.get();
    if (!rect)
        return;
    if (timer > 0) {
        timer -= engine().frameTime();
    } else {
        timer = 1;
        goingUp = !goingUp;
    }
    const Vec2 a = goingUp ? upV : downV;
    const Vec2 b = goingUp ? rightV : leftV;
    const Vec2 p = rect->localPosition;
    // The curve restarts from the current position each frame, with the frame time as its
    // parameter. At 0.02 the doubled middle point a pulls with weight 0.0588 and the end b with
    // only 0.000008.
    const Vec3 next = cubeBezier3({p.x, p.y, 0}, {a.x, a.y, 0}, {a.x, a.y, 0}, {b.x, b.y, 0},
                                  engine().frameTime());
    rect->localPosition = next.xy();
}

Vec3 LerpCircle::cubeBezier3(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const auto along = [t](float a, float b, float c, float d) {
        return a + t * (3 * (b - a) + t * (3 * (a + c) - 6 * b + t * (d + 3 * (b - c) - a)));
    };
    return {along(p0.x, p1.x, p2.x, p3.x), along(p0.y, p1.y, p2.y, p3.y),
            along(p0.z, p1.z, p2.z, p3.z)};
}

}  // namespace dv
