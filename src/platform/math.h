/*
 * Plane geometry in floats, passed around by value. Affine2 carries points between coordinate
 * spaces: trs builds a transform, then composes it with an inner one, and inverse leads back.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace dv {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

/// Axis-aligned rectangle by its lower-left corner and size.
struct Rect {
    Vec2 min;
    Vec2 size;

    [[nodiscard]] Vec2 max() const { return min + size; }
    [[nodiscard]] bool contains(Vec2 p) const {
        // All four edges count as inside, so a point on a border shared by two rectangles is in
        // both.
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    [[nodiscard]] bool overlaps(const Rect& o) const {
        // The comparisons are strict, so rectangles that only touch along an edge do not overlap.
        return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x &&
               min.y < o.min.y + o.size.y && o.min.y < min.y + size.y;
    }
};

/// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then rotates counter-clockwise (y up), then moves: trs({10, 0}, 90, {2, 1})
    // takes (1, 0) to about (10, 2).
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    [[nodiscard]] Vec2 apply(Vec2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Applies `inner` first and this transform second, despite the name; swapping the two
    // generally gives a different result.
    [[nodiscard]] Affine2 then(const Affine2& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    [[nodiscard]] Affine2 inverse() const {
        const float det = a * d - b * c;
        // A zero scale on either axis flattens the plane and cannot be undone; callers get the
        // identity, with no sign of failure.
        if (det == 0)
            return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace dv
