/*
 * Builds gradient and image paints as plain values. The gradient factories clamp and sort their
 * stops, which the sampler's forward search depends on, and the adjusting methods return changed
 * copies.
 */
#include "engine/paint.h"

#include <algorithm>

namespace eng {
namespace {

std::vector<GradientStop> sorted(std::vector<GradientStop> stops) {
    for (GradientStop& s : stops) s.offset = std::clamp(s.offset, 0.0f, 1.0f);
    // A stable sort keeps stops with equal offsets in the given order, so a pair at 0.5 makes a
    // hard edge from the first colour to the second.
    std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& a, const GradientStop& b) {
        return a.offset < b.offset;
    });
    return stops;
}

}  // namespace

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    p.from = from;
    p.to = to;
    p.stops = sorted(std::move(stops));
    return p;
}

Paint Paint::linear(Vec2 from, Vec2 to, Color a, Color b) {
    return linear(from, to, {{0, a}, {1, b}});
}

Paint Paint::radial(Vec2 center, float radius, std::vector<GradientStop> stops) {
    return radialFocal(center, radius, center, std::move(stops));
}

Paint Paint::radial(Vec2 center, float radius, Color inner, Color outer) {
    return radial(center, radius, {{0, inner}, {1, outer}});
}

Paint Paint::radialFocal(Vec2 center, float radius, Vec2 focal, std::vector<GradientStop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.center = center;
    p.focal = focal;
    p.radius = radius;
    p.stops = sorted(std::move(stops));
    return p;
}

Paint Paint::pattern(const Image& img, const Affine2D& imageToDrawing) {
    Paint p;
    p.kind = Kind::Pattern;
    // Only the address is kept, so the image must outlive the paint and its copies.
    p.image = &img;
    p.transform = imageToDrawing;
    return p;
}

Paint Paint::withTransform(const Affine2D& xf) const {
    Paint p = *this;
    // On the left, xf acts after the transform already set.
    p.transform = xf * transform;
    return p;
}

Paint Paint::withOpacity(float o) const {
    Paint p = *this;
    p.opacity *= o;
    return p;
}

}  // namespace eng
