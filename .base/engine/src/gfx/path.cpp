/*
 * Records outlines as a list of verbs plus a flat list of points, and turns them into polylines on
 * request. A move or line uses one point, a quad two, a cubic three and a close none, so readers
 * walk both lists in step with a running index. Shapes and arcs are built from the same few basic
 * calls. Those calls keep one rule that flatten relies on: a drawing verb always follows a Move in
 * its subpath.
 */
#include "engine/path.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Control-point distance that makes a cubic follow a quarter circle closely (error 0.03%).
constexpr float kKappa = 0.5522847498f;
// Keeps a huge curve from flooding the output; once this limit is hit, the tolerance is no longer
// guaranteed.
constexpr int kMaxCurveSegments = 1000;

// Drops a point that lies within about 1e-6 of the last one kept, so no zero-length segments
// arise. The first point is always kept.
void pushPoint(std::vector<Vec2>& pts, Vec2 p) {
    if (!pts.empty()) {
        Vec2 d = p - pts.back();
        if (d.x * d.x + d.y * d.y < 1e-12f) return;
    }
    pts.push_back(p);
}

// Wang's formula: segments needed so a degree-n Bézier stays within `tol` of its chords.
int segmentsFor(float secondDiff, float factor, float tol) {
    // With a difference of 40, factor 0.25 and tolerance 0.25 this is sqrt(40) = 6.3, rounded up
    // to 7 segments.
    float n = std::ceil(std::sqrt(factor * secondDiff / tol));
    // Written as a negation so that NaN, as well as the 0 of a straight, evenly spaced curve, ends
    // up as one segment.
    if (!(n >= 1)) return 1;
    return std::min(int(n), kMaxCurveSegments);
}

void flattenQuad(std::vector<Vec2>& out, Vec2 p0, Vec2 p1, Vec2 p2, float tol) {
    // Zero when the control point is midway between the ends; it grows with the bend. The factor
    // 0.25 is n(n-1)/8 for degree 2, and cubics use 0.75 for degree 3.
    Vec2 dd = p0 - p1 * 2 + p2;
    int n = segmentsFor(dd.length(), 0.25f, tol);
    // Starts at 1 because p0 is already in the output; the last step has t = 1 and lands on the
    // end point.
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        pushPoint(out, p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
    }
}

void flattenCubic(std::vector<Vec2>& out, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tol) {
    // A cubic has two second differences, and the larger one sets the segment count.
    float m = std::max((p0 - p1 * 2 + p2).length(), (p1 - p2 * 2 + p3).length());
    int n = segmentsFor(m, 0.75f, tol);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        pushPoint(
            out, p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
}

}  // namespace

// Drawing after close(), or on a cleared path, gets an explicit Move to start_. After a close that
// is the start of the subpath just closed, so the next line continues from there.
void Path::ensureStarted() {
    if (open_) return;
    verbs_.push_back(Verb::Move);
    points_.push_back(start_);
    open_ = true;
}

Path& Path::moveTo(Vec2 p) {
    if (open_ && !verbs_.empty() && verbs_.back() == Verb::Move) {
        points_.back() = p;  // an empty subpath is just replaced
    } else {
        verbs_.push_back(Verb::Move);
        points_.push_back(p);
    }
    start_ = p;
    open_ = true;
    return *this;
}

Path& Path::lineTo(Vec2 p) {
    ensureStarted();
    verbs_.push_back(Verb::Line);
    points_.push_back(p);
    return *this;
}

Path& Path::quadTo(Vec2 control, Vec2 p) {
    ensureStarted();
    verbs_.push_back(Verb::Quad);
    points_.push_back(control);
    points_.push_back(p);
    return *this;
}

Path& Path::cubicTo(Vec2 control1, Vec2 control2, Vec2 p) {
    ensureStarted();
    verbs_.push_back(Verb::Cubic);
    points_.push_back(control1);
    points_.push_back(control2);
    points_.push_back(p);
    return *this;
}

// Does nothing without an open subpath, so repeated calls add one Close. start_ is kept for
// ensureStarted.
Path& Path::close() {
    if (open_) {
        verbs_.push_back(Verb::Close);
        open_ = false;
    }
    return *this;
}

void Path::clear() {
    verbs_.clear();
    points_.clear();
    open_ = false;
    start_ = {};
}

// For positive sizes the corners run right, then down, then back, the same direction as
// addRoundedRect and addEllipse. Under the non-zero rule overlapping shapes therefore add up
// instead of cancelling.
Path& Path::addRect(const Rect& r) {
    moveTo({r.x, r.y});
    lineTo({r.right(), r.y});
    lineTo({r.right(), r.bottom()});
    lineTo({r.x, r.bottom()});
    return close();
}

Path& Path::addRoundedRect(const Rect& r, CornerRadii radii) {
    if (r.w <= 0 || r.h <= 0) return *this;
    float tl = std::max(0.0f, radii.topLeft), tr = std::max(0.0f, radii.topRight);
    float br = std::max(0.0f, radii.bottomRight), bl = std::max(0.0f, radii.bottomLeft);
    // Radii that would overlap along a side shrink together, keeping their proportions.
    float f = 1.0f;
    // One factor serves all corners. On a side of 100, radii 80 and 40 give f = 100 / 120, so they
    // become about 66.7 and 33.3 and just meet.
    if (tl + tr > r.w) f = std::min(f, r.w / (tl + tr));
    if (bl + br > r.w) f = std::min(f, r.w / (bl + br));
    if (tl + bl > r.h) f = std::min(f, r.h / (tl + bl));
    if (tr + br > r.h) f = std::min(f, r.h / (tr + br));
    tl *= f, tr *= f, br *= f, bl *= f;
    float x0 = r.x, y0 = r.y, x1 = r.right(), y1 = r.bottom();
    float k = kKappa;
    moveTo({x0 + tl, y0});
    lineTo({x1 - tr, y0});
    // A zero radius skips its curve and leaves a sharp corner where the two sides meet.
    if (tr > 0) cubicTo({x1 - tr + k * tr, y0}, {x1, y0 + tr - k * tr}, {x1, y0 + tr});
    lineTo({x1, y1 - br});
    if (br > 0) cubicTo({x1, y1 - br + k * br}, {x1 - br + k * br, y1}, {x1 - br, y1});
    lineTo({x0 + bl, y1});
    if (bl > 0) cubicTo({x0 + bl - k * bl, y1}, {x0, y1 - bl + k * bl}, {x0, y1 - bl});
    lineTo({x0, y0 + tl});
    if (tl > 0) cubicTo({x0, y0 + tl - k * tl}, {x0 + tl - k * tl, y0}, {x0 + tl, y0});
    return close();
}

Path& Path::addEllipse(Vec2 c, Vec2 r) {
    // One cubic per quadrant, starting at the right-hand point and heading towards larger y.
    float kx = r.x * kKappa, ky = r.y * kKappa;
    moveTo({c.x + r.x, c.y});
    cubicTo({c.x + r.x, c.y + ky}, {c.x + kx, c.y + r.y}, {c.x, c.y + r.y});
    cubicTo({c.x - kx, c.y + r.y}, {c.x - r.x, c.y + ky}, {c.x - r.x, c.y});
    cubicTo({c.x - r.x, c.y - ky}, {c.x - kx, c.y - r.y}, {c.x, c.y - r.y});
    cubicTo({c.x + kx, c.y - r.y}, {c.x + r.x, c.y - ky}, {c.x + r.x, c.y});
    return close();
}

Path& Path::addPolygon(const std::vector<Vec2>& points) {
    if (points.empty()) return *this;
    moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
    return close();
}

// Joins an open subpath with a line to the arc's start, otherwise begins a new subpath. The result
// is left open, so calls can be chained into a longer outline.
Path& Path::arc(Vec2 c, float radius, float from, float to) {
    Vec2 start{c.x + radius * std::cos(from), c.y + radius * std::sin(from)};
    if (open_)
        lineTo(start);
    else
        moveTo(start);
    float sweep = to - from;
    // One cubic per quarter turn at most. The small slack stops rounding error from adding a
    // piece: a half turn computed as 2.00001 quarters still gives 2.
    int n = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi * 0.5f) - 1e-4f)));
    float step = sweep / float(n);
    // Handle length of a cubic that follows an arc of `step` radians.
    float h = 4.0f / 3.0f * std::tan(step / 4.0f) * radius;
    float a = from;
    for (int i = 0; i < n; ++i) {
        float b = a + step;
        Vec2 p0{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
        Vec2 p3{c.x + radius * std::cos(b), c.y + radius * std::sin(b)};
        Vec2 t0{-std::sin(a), std::cos(a)}, t1{-std::sin(b), std::cos(b)};
        cubicTo(p0 + t0 * h, p3 - t1 * h, p3);
        a = b;
    }
    return *this;
}

// Replays the other path through the normal calls, so the Move rules hold here too. Moving only
// the control points is enough, since an affine map of a Bézier curve is the curve of its mapped
// points.
Path& Path::addPath(const Path& other, const Affine2D& xf) {
    size_t pi = 0;
    for (Verb v : other.verbs_) {
        switch (v) {
            case Verb::Move:
                moveTo(xf.apply(other.points_[pi++]));
                break;
            case Verb::Line:
                lineTo(xf.apply(other.points_[pi++]));
                break;
            case Verb::Quad:
                quadTo(xf.apply(other.points_[pi]), xf.apply(other.points_[pi + 1]));
                pi += 2;
                break;
            case Verb::Cubic:
                cubicTo(xf.apply(other.points_[pi]), xf.apply(other.points_[pi + 1]),
                        xf.apply(other.points_[pi + 2]));
                pi += 3;
                break;
            case Verb::Close:
                close();
                break;
        }
    }
    return *this;
}

// Includes control points, so the box holds the curve but can be larger. A quad from (0,0) by
// (5,10) to (10,0) peaks at y = 5, yet the box reaches 10.
Rect Path::bounds() const {
    if (points_.empty()) return {};
    Vec2 lo = points_[0], hi = points_[0];
    for (Vec2 p : points_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromCorners(lo, hi);
}

Path Path::transformed(const Affine2D& xf) const {
    Path out;
    out.addPath(*this, xf);
    return out;
}

// Points are transformed before curves are split, so the tolerance is measured in the transformed
// space and a scaled-up path gets more segments.
std::vector<Polyline> Path::flatten(const Affine2D& xf, float tolerance) const {
    // A floor keeps a zero or negative tolerance out of the division in segmentsFor.
    float tol = std::max(tolerance, 1e-3f);
    std::vector<Polyline> out;
    Polyline cur;
    auto finish = [&](bool closed) {
        // The closed flag already implies the last segment, so a final point equal to the first
        // would only repeat it.
        if (cur.points.size() > 1 && closed) {
            Vec2 d = cur.points.back() - cur.points.front();
            if (d.x * d.x + d.y * d.y < 1e-12f) cur.points.pop_back();
        }
        cur.closed = closed;
        if (!cur.points.empty()) out.push_back(std::move(cur));
        // The moved-from polyline is replaced to give the next subpath a known empty start.
        cur = Polyline{};
    };
    size_t pi = 0;
    for (Verb v : verbs_) {
        switch (v) {
            case Verb::Move:
                if (!cur.points.empty()) finish(false);
                cur.points.push_back(xf.apply(points_[pi++]));
                break;
            case Verb::Line:
                pushPoint(cur.points, xf.apply(points_[pi++]));
                break;
            case Verb::Quad:
                // back() is valid because a Move comes before any curve. The point is passed by
                // value, so it survives when cur.points grows during the call.
                flattenQuad(cur.points, cur.points.back(), xf.apply(points_[pi]),
                            xf.apply(points_[pi + 1]), tol);
                pi += 2;
                break;
            case Verb::Cubic:
                flattenCubic(cur.points, cur.points.back(), xf.apply(points_[pi]),
                             xf.apply(points_[pi + 1]), xf.apply(points_[pi + 2]), tol);
                pi += 3;
                break;
            case Verb::Close:
                finish(true);
                break;
        }
    }
    if (!cur.points.empty()) finish(false);
    return out;
}

}  // namespace eng
