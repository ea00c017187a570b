// 2D affine transforms for screen-space drawing (pixels, y down).
#pragma once

#include "engine/math.h"
#include "engine/rect.h"

namespace eng {

// Maps p to (a*x + c*y + tx, b*x + d*y + ty): (a, b) is where the x axis goes and (c, d)
// where the y axis goes, so a positive rotation turns clockwise on a y-down screen.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2D identity() { return {}; }
    static constexpr Affine2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static constexpr Affine2D scaling(float s) { return {s, 0, 0, s, 0, 0}; }
    static Affine2D rotation(float radians);
    // Sends the unit square (0,0)-(1,1) onto `r`: what sprite drawing expects for a rect.
    static constexpr Affine2D unitToRect(const Rect& r) { return {r.w, 0, 0, r.h, r.x, r.y}; }

    // (A * B)(p) == A(B(p)): B happens first.
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float determinant() const { return a * d - b * c; }
    // A singular transform (zero area) has no inverse; inverse() then returns all zeros.
    bool invertible() const;
    Affine2D inverse() const;
    // The largest stretch the transform applies to any direction; sizes tolerances.
    float maxScale() const;
    bool isTranslation() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    constexpr bool operator==(const Affine2D&) const = default;
};

// compose(outer, inner) applies inner first, like outer * inner.
constexpr Affine2D compose(const Affine2D& outer, const Affine2D& inner) {
    return outer * inner;
}

}  // namespace eng
