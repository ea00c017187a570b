/*
 * Turns an outline into convex pieces with a limited number of vertices. decomposePolygon cleans
 * the outline, rejects one that touches itself, and cuts a convex one into fans; others become
 * triangles that are merged again while they stay convex. The steps after cleaning rely on
 * counter-clockwise order, where a left turn means a convex corner. Pieces hold indices into the
 * cleaned outline rather than points, so shared edges are found by exact comparison. convexHull is
 * a separate way in and ends with the same cleaning.
 */
#include "physics_polygon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng::physics_detail {

namespace {

// Outlines come in local units of about 0.1 to 10; this is far below any real edge.
constexpr float kWeld = 1e-6f;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Positive for a left turn at b, negative for a right turn: (0,0), (1,0), (1,1) gives 1.
float turn(Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, c - b);
}
float dist2(Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    return d.x * d.x + d.y * d.y;
}

// Shoelace sum, positive for counter-clockwise outlines: a unit square gives 1, or -1 when listed
// the other way round.
float signedArea(const Outline& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Collinear within rounding: the turn is tiny next to the two edge lengths.
bool straight(Vec2 a, Vec2 b, Vec2 c) {
    // Dividing out the edge lengths leaves the sine of the turn, so the limit doesn't depend on
    // the outline's size. An edge that doubles straight back counts as straight too, which lets
    // cleanOutline remove the tip of a spike.
    float t = turn(a, b, c);
    return std::fabs(t) <= 1e-6f * std::sqrt(dist2(a, b) * dist2(b, c));
}

int orientation(Vec2 a, Vec2 b, Vec2 c) {
    float t = turn(a, b, c);
    return t > 0 ? 1 : (t < 0 ? -1 : 0);
}

// Tests only the bounding box, so p must already be known to lie on the line through a and b.
bool onSegment(Vec2 a, Vec2 b, Vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool segmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    int o1 = orientation(a, b, c), o2 = orientation(a, b, d);
    int o3 = orientation(c, d, a), o4 = orientation(c, d, b);
    // Each segment has the other's ends on different sides, or an end exactly on its line.
    // Collinear overlaps have four zeros and are left to the checks below.
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) ||
           (o3 == 0 && onSegment(c, d, a)) || (o4 == 0 && onSegment(c, d, b));
}

// Inclusive of the edges, so a vertex lying on a would-be diagonal blocks the ear.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

using Piece = std::vector<int>;  // indices into the cleaned outline, counter-clockwise

// Allows straight corners, unlike isConvex, because a merge can line up two edges.
bool pieceConvex(const Outline& v, const Piece& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (turn(v[p[i]], v[p[(i + 1) % n]], v[p[(i + 2) % n]]) < 0) return false;
    return true;
}

// Joins a and b across their shared edge when the result is convex and small enough.
bool tryMerge(const Outline& v, Piece& a, const Piece& b, int maxVertices) {
    // The two vertices of the shared edge are in both pieces: two triangles join into 4 vertices,
    // not 6.
    if (int(a.size() + b.size()) - 2 > maxVertices) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        int from = a[i], to = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            // Both pieces run counter-clockwise, so they pass along their shared edge in opposite
            // directions.
            if (b[j] != to || b[(j + 1) % b.size()] != from) continue;
            Piece m;
            // Walks a from `to` round to `from`, then adds b's vertices beyond the edge: 0, 1, 2
            // and 0, 2, 3 become 0, 1, 2, 3.
            for (size_t k = 0; k < a.size(); ++k) m.push_back(a[(i + 1 + k) % a.size()]);
            for (size_t k = 2; k < b.size(); ++k) m.push_back(b[(j + k) % b.size()]);
            if (!pieceConvex(v, m)) return false;
            a = std::move(m);
            return true;
        }
    }
    return false;
}

// Cuts off one convex corner at a time, provided no other remaining vertex lies in its triangle.
// An outline of n vertices, at least 3, gives n - 2 triangles.
std::vector<Piece> earClip(const Outline& v) {
    std::vector<int> ring(v.size());
    for (size_t i = 0; i < v.size(); ++i) ring[i] = int(i);
    std::vector<Piece> tris;
    while (ring.size() > 3) {
        size_t m = ring.size();
        bool clipped = false;
        for (size_t k = 0; k < m && !clipped; ++k) {
            int p = ring[(k + m - 1) % m], i = ring[k], q = ring[(k + 1) % m];
            if (turn(v[p], v[i], v[q]) <= 0 || straight(v[p], v[i], v[q])) continue;
            bool blocked = false;
            for (int j : ring)
                if (j != p && j != i && j != q && inTriangle(v[j], v[p], v[i], v[q])) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            tris.push_back({p, i, q});
            // The neighbours' corners change with the cut, so the search begins again on the
            // smaller ring.
            ring.erase(ring.begin() + long(k));
            clipped = true;
        }
        if (!clipped) return {};  // rounding left no ear; the caller falls back
    }
    tris.push_back(ring);
    return tris;
}

}  // namespace

Outline cleanOutline(const Outline& pts) {
    Outline out;
    // Compares with the last point kept, not the previous input point, so a run of tiny steps
    // still leaves a point once it has moved far enough.
    for (Vec2 p : pts)
        if (out.empty() || dist2(out.back(), p) > kWeld * kWeld) out.push_back(p);
    while (out.size() > 1 && dist2(out.front(), out.back()) <= kWeld * kWeld) out.pop_back();
    // Drop collinear vertices until none is left; each pass removes at least one.
    for (bool again = true; again && out.size() >= 3;) {
        again = false;
        for (size_t i = 0, n = out.size(); i < n; ++i) {
            if (straight(out[(i + n - 1) % n], out[i], out[(i + 1) % n])) {
                out.erase(out.begin() + long(i));
                again = true;
                // The removal changes the corners on both sides, so the scan starts over.
                break;
            }
        }
    }
    if (out.size() < 3) return {};
    float area = signedArea(out);
    if (std::fabs(area) <= kWeld * kWeld) return {};
    if (area < 0) std::reverse(out.begin(), out.end());
    return out;
}

// Needs a cleaned, simple outline: a straight corner fails the test, while a five-pointed star
// that crosses itself turns left at each corner and would pass.
bool isConvex(const Outline& ccw) {
    for (size_t i = 0, n = ccw.size(); i < n; ++i)
        if (turn(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) <= 0) return false;
    return ccw.size() >= 3;
}

bool isSimple(const Outline& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a vertex
            if (segmentsTouch(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    return true;
}

Outline convexHull(const Outline& pts) {
    Outline s = pts;
    std::sort(s.begin(), s.end(),
              [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // Sorting has put equal points side by side, which std::unique needs.
    s.erase(std::unique(s.begin(), s.end()), s.end());
    if (s.size() < 3) return {};
    Outline h(2 * s.size());
    size_t k = 0;
    for (size_t i = 0; i < s.size(); ++i) {  // lower chain
        while (k >= 2 && turn(h[k - 2], h[k - 1], s[i]) <= 0) --k;
        h[k++] = s[i];
    }
    // Walks back from the second last point. lo keeps the finished lower chain from being popped.
    for (size_t i = s.size() - 1, lo = k + 1; i-- > 0;) {  // upper chain
        while (k >= lo && turn(h[k - 2], h[k - 1], s[i]) <= 0) --k;
        h[k++] = s[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped.
    h.resize(k - 1);
    return cleanOutline(h);
}

std::vector<Outline> splitConvex(const Outline& ccw, int maxVertices) {
    int n = int(ccw.size());
    if (n <= maxVertices) return {ccw};
    std::vector<Outline> out;
    // Fans around vertex 0; each takes up to maxVertices - 1 consecutive others.
    for (int start = 1; start < n - 1;) {
        // With 10 vertices and a limit of 8, the first fan is 0 to 7 and the second 0, 7, 8, 9.
        // The limit must be at least 3, or start would not advance.
        int end = std::min(start + maxVertices - 2, n - 1);
        Outline piece{ccw[0]};
        for (int i = start; i <= end; ++i) piece.push_back(ccw[i]);
        out.push_back(std::move(piece));
        start = end;
    }
    return out;
}

std::vector<Outline> decomposePolygon(const Outline& pts, int maxVertices) {
    Outline v = cleanOutline(pts);
    if (v.size() < 3 || !isSimple(v)) return {};
    if (isConvex(v)) return splitConvex(v, maxVertices);
    std::vector<Piece> pieces = earClip(v);
    if (pieces.empty()) return {};
    // Greedy Hertel-Mehlhorn: keep removing diagonals while the joined piece stays convex.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < pieces.size() && !merged; ++a)
            for (size_t b = a + 1; b < pieces.size() && !merged; ++b)
                if (tryMerge(v, pieces[a], pieces[b], maxVertices)) {
                    // a now holds the joined piece. Since b comes after a, erasing it leaves a in
                    // place, and the search restarts because the indices behind it have shifted.
                    pieces.erase(pieces.begin() + long(b));
                    merged = true;
                }
    }
    std::vector<Outline> out;
    for (const Piece& p : pieces) {
        Outline o;
        for (int i : p) o.push_back(v[i]);
        out.push_back(std::move(o));
    }
    return out;
}

}  // namespace eng::physics_detail
