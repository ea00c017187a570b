// Vector outlines for the CPU painter: lines, quadratic and cubic Béziers, closed or open.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/affine.h"
#include "engine/math.h"
#include "engine/rect.h"

namespace eng {

// Radii of the four corners of a rounded rectangle; one float sets them all.
struct CornerRadii {
    float topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    constexpr CornerRadii() = default;
    constexpr CornerRadii(float all)
        : topLeft(all), topRight(all), bottomRight(all), bottomLeft(all) {}
    constexpr CornerRadii(float tl, float tr, float br, float bl)
        : topLeft(tl), topRight(tr), bottomRight(br), bottomLeft(bl) {}
};

// A polyline produced by flattening; `closed` joins the last point back to the first.
struct Polyline {
    std::vector<Vec2> points;
    bool closed = false;
};

class Path {
public:
    enum class Verb : uint8_t { Move, Line, Quad, Cubic, Close };

    // A drawing command before moveTo starts a subpath at (0, 0).
    Path& moveTo(Vec2 p);
    Path& lineTo(Vec2 p);
    Path& quadTo(Vec2 control, Vec2 p);
    Path& cubicTo(Vec2 control1, Vec2 control2, Vec2 p);
    Path& close();

    // Closed shapes, each its own subpath, wound clockwise on a y-down screen.
    Path& addRect(const Rect& r);
    Path& addRoundedRect(const Rect& r, CornerRadii radii);
    Path& addEllipse(Vec2 center, Vec2 radii);
    Path& addCircle(Vec2 center, float radius) { return addEllipse(center, {radius, radius}); }
    Path& addPolygon(const std::vector<Vec2>& points);  // closed
    // An arc of the circle from angle `from` to `to` (radians, clockwise positive on screen),
    // continuing the current subpath with a line to its start, or starting one.
    Path& arc(Vec2 center, float radius, float from, float to);
    // Appends another path's subpaths.
    Path& addPath(const Path& other, const Affine2D& xf = {});

    bool empty() const { return verbs_.empty(); }
    void clear();
    Rect bounds() const;  // of all points, controls included
    Path transformed(const Affine2D& xf) const;

    // Flattens every subpath after applying `xf`, with no point further than `tolerance`
    // (in the transformed space) from the true curve.
    std::vector<Polyline> flatten(const Affine2D& xf = {}, float tolerance = 0.1f) const;

    const std::vector<Verb>& verbs() const { return verbs_; }
    const std::vector<Vec2>& points() const { return points_; }

private:
    void ensureStarted();

    std::vector<Verb> verbs_;
    std::vector<Vec2> points_;
    bool open_ = false;  // a subpath is in progress
    Vec2 start_;         // where the current subpath began
};

}  // namespace eng
