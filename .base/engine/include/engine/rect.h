// Axis-aligned rectangles in pixels, y down (screen and image space).
#pragma once

#include <algorithm>

#include "engine/math.h"

namespace eng {

// Holds a top-left corner plus a size as a plain value; the far edges are computed from these on
// request. The constructor keeps a negative size as given, and empty() counts it as empty.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    // Takes opposite corners in either order: (5, 1) and (2, 4) give x 2, y 1, w 3, h 3.
    static constexpr Rect fromCorners(Vec2 a, Vec2 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - std::min(a.x, b.x),
                std::max(a.y, b.y) - std::min(a.y, b.y)};
    }

    constexpr float left() const { return x; }
    constexpr float top() const { return y; }
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    // Right and bottom edges are excluded, so rectangles sharing an edge don't both claim a point
    // on it.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    // Grows (or with a negative amount shrinks) every side by `d`.
    constexpr Rect inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    // Without overlap the size is clamped to zero, but the position still holds the larger left
    // and top: x spans 0..10 and 20..25 give x 20, w 0.
    constexpr Rect intersect(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace eng
