/*
 * Builds a stroke from simple closed polygons appended to `out`. strokePolyline first removes
 * near-duplicate points, then emits a quad for each segment, a fan for each join and finally round
 * caps; square caps are made by lengthening the end quads. The pieces pass through addPiece, which
 * gives them a common winding.
 */
#include "stroker.h"

#include <algorithm>
#include <cmath>

namespace eng::gfx {
namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 perp(Vec2 v) {
    return {-v.y, v.x};
}
Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 0 ? v * (1.0f / l) : Vec2{};
}

// Largest angle step whose chord stays within `tol` of an arc of radius r.
float arcStep(float r, float tol) {
    // Tiny radii get a quarter turn, which also keeps the acos argument from going negative.
    if (r <= tol) return kPi * 0.5f;
    // A chord over angle s strays r * (1 - cos(s / 2)) from the arc, solved here for s. Radius 10
    // with tolerance 0.1 gives about 0.28 radians. The lower limit of 0.05 holds a circle to 126
    // points.
    return std::max(0.05f, 2.0f * std::acos(1.0f - tol / r));
}

void addPiece(std::vector<Vec2> pts, std::vector<Polyline>& out) {
    float area = 0;
    for (size_t i = 0; i < pts.size(); ++i) area += cross(pts[i], pts[(i + 1) % pts.size()]);
    // Opposite windings would cancel where pieces overlap in a nonzero fill.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    out.push_back({std::move(pts), true});
}

// Fills the gap on the outer side of a join with a fan around the vertex.
void addJoin(Vec2 v, Vec2 d1, Vec2 d2, float hw, float tol, std::vector<Polyline>& out) {
    float c = cross(d1, d2);
    float turn = std::atan2(std::fabs(c), dot(d1, d2));
    if (turn < 1e-3f) return;
    // The gap opens on the side away from the turn. A full reversal has c = 0 and a turn of pi, so
    // the fan becomes a half disc around the tip.
    float side = c > 0 ? -1.0f : 1.0f;
    Vec2 n1 = perp(d1) * side;
    float a0 = std::atan2(n1.y, n1.x);
    float sweep = c > 0 ? turn : -turn;
    int steps = std::max(1, int(std::ceil(turn / arcStep(hw, tol))));
    std::vector<Vec2> pts;
    pts.reserve(size_t(steps) + 2);
    pts.push_back(v);
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + sweep * float(i) / float(steps);
        pts.push_back({v.x + hw * std::cos(a), v.y + hw * std::sin(a)});
    }
    addPiece(std::move(pts), out);
}

}  // namespace

std::vector<Vec2> circlePoints(Vec2 c, float r, float tol) {
    int n = std::max(8, int(std::ceil(2 * kPi / arcStep(r, tol))));
    std::vector<Vec2> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * float(i) / float(n);
        pts[size_t(i)] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    return pts;
}

void strokePolyline(const Polyline& line, float hw, LineCap cap, float tol,
                    std::vector<Polyline>& out) {
    if (!(hw > 0)) return;
    std::vector<Vec2> p;
    p.reserve(line.points.size());
    for (Vec2 q : line.points) {
        // Near-duplicates must go, as a segment without length has no direction.
        if (p.empty() || (q - p.back()).length() > 1e-5f) p.push_back(q);
    }
    bool closed = line.closed && p.size() > 2;
    if (closed && (p.back() - p.front()).length() <= 1e-5f) p.pop_back();
    if (p.empty()) return;
    if (p.size() == 1) {
        // A lone point still shows as a dot with round or square caps.
        if (cap == LineCap::Round) addPiece(circlePoints(p[0], hw, tol), out);
        if (cap == LineCap::Square)
            addPiece({{p[0].x - hw, p[0].y - hw},
                      {p[0].x + hw, p[0].y - hw},
                      {p[0].x + hw, p[0].y + hw},
                      {p[0].x - hw, p[0].y + hw}},
                     out);
        return;
    }

    size_t n = p.size();
    size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        Vec2 d = normalized(b - a);
        if (!closed && cap == LineCap::Square) {
            // With a single segment both conditions hold, so it grows at both ends.
            if (i == 0) a = a - d * hw;
            if (i == segments - 1) b = b + d * hw;
        }
        Vec2 nrm = perp(d) * hw;
        addPiece({a + nrm, b + nrm, b - nrm, a - nrm}, out);
    }
    // An open line has no join at its ends: four points give joins at 1 and 2, a closed one at all
    // four.
    size_t firstJoin = closed ? 0 : 1, lastJoin = closed ? n : n - 1;
    for (size_t i = firstJoin; i < lastJoin; ++i) {
        Vec2 prev = p[(i + n - 1) % n], v = p[i], next = p[(i + 1) % n];
        addJoin(v, normalized(v - prev), normalized(next - v), hw, tol, out);
    }
    if (!closed && cap == LineCap::Round) {
        addPiece(circlePoints(p.front(), hw, tol), out);
        addPiece(circlePoints(p.back(), hw, tol), out);
    }
}

}  // namespace eng::gfx
