/*
 * Collects polygon edges and sweeps them row by row into coverage. Each row is sampled on several
 * lines; sorted crossings and the fill rule give inside spans, which addSpan spreads over the
 * scratch rows area_ and delta_. render then sums those into values for the sink. Edges survive a
 * render, so clear must come before an unrelated shape.
 */
#include "rasterizer.h"

#include <algorithm>
#include <cmath>

namespace eng::gfx {

void Rasterizer::clear() {
    edges_.clear();
}

// Every call on a thread returns the same object, emptied. Finish with one shape before asking
// again, or its edges are gone.
Rasterizer& threadRasterizer() {
    thread_local Rasterizer r;
    r.clear();
    return r;
}

void Rasterizer::addEdge(Vec2 a, Vec2 b) {
    // A NaN or infinity would spoil the running bounds, so the whole edge is dropped.
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)))
        return;
    if (a.y == b.y) return;  // horizontal edges cross no scanline
    int dir = 1;
    // Edges are stored from top to bottom, and dir remembers the original direction for the
    // winding count.
    if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
    }
    if (edges_.empty()) {
        minX_ = maxX_ = a.x;
        minY_ = a.y;
        maxY_ = b.y;
    }
    minX_ = std::min({minX_, a.x, b.x});
    maxX_ = std::max({maxX_, a.x, b.x});
    minY_ = std::min(minY_, a.y);
    maxY_ = std::max(maxY_, b.y);
    edges_.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
}

void Rasterizer::addPolygon(const std::vector<Vec2>& pts) {
    if (pts.size() < 2) return;
    // The modulo joins the last point to the first, so open polylines are filled as if closed.
    for (size_t i = 0; i < pts.size(); ++i) addEdge(pts[i], pts[(i + 1) % pts.size()]);
}

void Rasterizer::addPolylines(const std::vector<Polyline>& polys) {
    for (const Polyline& p : polys) addPolygon(p.points);
}

PixelBox Rasterizer::bounds() const {
    if (edges_.empty()) return {};
    // A largest x of exactly 5 gives right end 6, since an edge there touches pixel 5; a largest y
    // of 5 gives bottom end 5.
    return {int(std::floor(minX_)), int(std::floor(minY_)), int(std::floor(maxX_)) + 1,
            int(std::ceil(maxY_))};
}

// Adds the length of [xa, xb) that falls in each pixel, scaled by weight. Whole pixels
// inside the span go through a running-sum delta so a span costs O(1).
void Rasterizer::addSpan(float xa, float xb, float weight) {
    xa = std::max(xa, float(spanX0_));
    xb = std::min(xb, float(spanX1_));
    if (!(xb > xa)) return;
    int ia = std::min(int(std::floor(xa)), spanX1_ - 1), ib = int(std::floor(xb));
    int la = ia - spanX0_, lb = ib - spanX0_;
    if (ia == ib) {
        area_[la] += (xb - xa) * weight;
    } else {
        // With spanX0_ 0, a span from 2.25 to 5.5 gives pixel 2 a share of 0.75 and pixel 5 a
        // share of 0.5. The deltas, +1 at 3 and -1 at 5, fill pixels 3 and 4, all times weight.
        area_[la] += (float(ia + 1) - xa) * weight;
        delta_[la + 1] += weight;
        delta_[lb] -= weight;
        area_[lb] += (xb - float(ib)) * weight;
    }
    touchedLo_ = std::min(touchedLo_, la);
    touchedHi_ = std::max(touchedHi_, lb);
}

void Rasterizer::render(const PixelBox& clipIn, FillRule rule, CoverageSink& sink) {
    if (edges_.empty() || clipIn.empty()) return;
    PixelBox b = bounds();
    int y0 = std::max(clipIn.y0, b.y0), y1 = std::min(clipIn.y1, b.y1);
    spanX0_ = std::max(clipIn.x0, b.x0);
    spanX1_ = std::min(clipIn.x1, b.x1);
    if (y1 <= y0 || spanX1_ <= spanX0_) return;

    // A span ending on the right clip edge writes one column past the last pixel, and the clearing
    // below runs up to one further.
    size_t cols = size_t(spanX1_ - spanX0_) + 2;
    area_.assign(cols, 0.0f);
    delta_.assign(cols, 0.0f);
    cov_.assign(cols, 0.0f);
    // Sorting by top lets next move through the edges once. active_ points into edges_, so the
    // list must not change until render returns.
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& e) { return a.y0 < e.y0; });
    active_.clear();
    size_t next = 0;
    // Edges wholly above the clip never cross a sampled line.
    while (next < edges_.size() && edges_[next].y0 < float(y0) && edges_[next].y1 <= float(y0))
        ++next;
    const float weight = 1.0f / float(kSubScanlines);
    // Low above high marks the row as untouched.
    touchedLo_ = int(cols);
    touchedHi_ = -1;

    for (int y = y0; y < y1; ++y) {
        float rowBottom = float(y + 1);
        while (next < edges_.size() && edges_[next].y0 < rowBottom) {
            if (edges_[next].y1 > float(y)) active_.push_back(&edges_[next]);
            ++next;
        }
        active_.erase(std::remove_if(active_.begin(), active_.end(),
                                     [y](const Edge* e) { return e->y1 <= float(y); }),
                      active_.end());
        if (active_.empty()) continue;

        for (int s = 0; s < kSubScanlines; ++s) {
            // Lines sit in the middle of their strips: 1/32, 3/32 and so on up to 31/32 of the
            // row.
            float ys = float(y) + (float(s) + 0.5f) * weight;
            crossings_.clear();
            for (const Edge* e : active_) {
                // The half-open test counts a vertex shared by two stacked edges once, not twice.
                if (ys >= e->y0 && ys < e->y1)
                    crossings_.push_back({e->x0 + (ys - e->y0) * e->slope, e->dir});
            }
            if (crossings_.size() < 2) continue;
            std::sort(crossings_.begin(), crossings_.end(),
                      [](const Crossing& a, const Crossing& c) { return a.x < c.x; });
            int wind = 0;
            float start = 0;
            for (const Crossing& c : crossings_) {
                // For two overlapping shapes running the same way the count goes 1, 2, 1, 0: one
                // span under non-zero, two under even-odd.
                bool wasIn = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
                wind += c.dir;
                bool isIn = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
                if (!wasIn && isIn) start = c.x;
                if (wasIn && !isIn) addSpan(start, c.x, weight);
            }
        }
        if (touchedHi_ < touchedLo_) continue;

        int lo = touchedLo_, hi = std::min(touchedHi_, spanX1_ - spanX0_ - 1);
        float acc = 0;  // deltas are only ever written at or after the first touched pixel
        for (int i = lo; i <= hi; ++i) {
            acc += delta_[i];
            cov_[i - lo] = std::clamp(area_[i] + acc, 0.0f, 1.0f);
        }
        // cov_ is overwritten by the next row, so the sink must use or copy the values within the
        // call.
        if (hi >= lo) sink.row(y, spanX0_ + lo, hi - lo + 1, cov_.data());
        // Clearing just the touched columns keeps a small shape cheap in a wide clip.
        std::fill(area_.begin() + lo, area_.begin() + touchedHi_ + 2, 0.0f);
        std::fill(delta_.begin() + lo, delta_.begin() + touchedHi_ + 2, 0.0f);
        touchedLo_ = int(cols);
        touchedHi_ = -1;
    }
}

}  // namespace eng::gfx
