/*
 * Turns a paint into premultiplied colours for runs of target pixels and blends those runs into an
 * image. The constructor does the costly work once: it inverts the paint-to-target map and
 * tabulates gradients, so a row needs one mapped start point and a constant step per pixel.
 * Compositing clips a run, samples it unless the paint is solid, and weights the colours by
 * coverage. Sampled colours already include opacity, so it must not be applied again when
 * blending.
 */
#include "paint_sampler.h"

#include <algorithm>
#include <cmath>

namespace eng::gfx {
namespace {

constexpr int kLutSize = 1024;

Premul scaled(Premul p, float s) {
    return {p.r * s, p.g * s, p.b * s, p.a * s};
}

Premul mix(Premul a, Premul b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Needs at least one stop and ascending offsets. Stops at 0.2 and 0.6 put t = 0.3 a quarter of the
// way between them; values outside the stops take the nearest end colour.
Premul stopColorAt(const std::vector<GradientStop>& stops, float t) {
    if (t <= stops.front().offset) return premultiply(stops.front().color);
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].offset) {
            float span = stops[i].offset - stops[i - 1].offset;
            float f = span > 0 ? (t - stops[i - 1].offset) / span : 1.0f;
            // Mixing premultiplied colours keeps the hidden colour of a transparent stop from
            // tinting the ramp.
            return mix(premultiply(stops[i - 1].color), premultiply(stops[i].color), f);
        }
    }
    return premultiply(stops.back().color);
}

}  // namespace

PaintSampler::PaintSampler(const Paint& paint, const Affine2D& drawingToTarget, float opacity)
    : kind_(paint.kind), opacity_(std::clamp(opacity * paint.opacity, 0.0f, 1.0f)) {
    // If the map cannot be inverted the inverse is all zeros, and the whole row samples a single
    // point.
    inv_ = (drawingToTarget * paint.transform).inverse();
    switch (kind_) {
        case Paint::Kind::Solid:
            solid_ = scaled(premultiply(paint.color), opacity_);
            break;
        case Paint::Kind::Linear:
        case Paint::Kind::Radial: {
            if (paint.stops.empty()) {
                kind_ = Paint::Kind::Solid;  // nothing to interpolate: transparent
                break;
            }
            lut_.resize(kLutSize);
            for (int i = 0; i < kLutSize; ++i)
                lut_[i] = scaled(stopColorAt(paint.stops, float(i) / (kLutSize - 1)), opacity_);
            from_ = paint.from;
            dir_ = paint.to - paint.from;
            float len2 = dir_.x * dir_.x + dir_.y * dir_.y;
            // Zero marks a gradient whose ends coincide; sampleRow then fills with the last table
            // entry.
            invLen2_ = len2 > 1e-12f ? 1.0f / len2 : 0.0f;
            center_ = paint.center;
            radius_ = paint.radius;
            // The focal point must lie inside the circle for the gradient to be defined.
            Vec2 e = paint.focal - paint.center;
            float el = e.length(), maxEl = 0.99f * std::max(0.0f, paint.radius);
            // With radius 10, a focal point 20 away is pulled back along its direction to 9.9.
            focal_ = el > maxEl && el > 0 ? paint.center + e * (maxEl / el) : paint.focal;
            break;
        }
        case Paint::Kind::Pattern:
            image_ = paint.image && !paint.image->empty() ? paint.image : nullptr;
            // Without an image the paint turns solid with solid_ still at zero, so compositeRow
            // draws nothing.
            if (!image_) kind_ = Paint::Kind::Solid;
            break;
    }
}

Premul PaintSampler::lookup(float t) const {
    // The negated test also catches NaN, which must not reach the index conversion below.
    if (!(t > 0)) return lut_.front();
    if (t >= 1) return lut_.back();
    // Rounds to the nearest entry: t = 0.5 gives 511.5 + 0.5, entry 512.
    return lut_[size_t(t * (kLutSize - 1) + 0.5f)];
}

Premul PaintSampler::sampleImage(float u, float v) const {
    const Image& img = *image_;
    // Texel centres sit at half coordinates: u = 2.5 gives fx = 2 and tx = 0, which is texel 2
    // unmixed.
    float fx = u - 0.5f, fy = v - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = int(x0f), y0 = int(y0f);
    auto texel = [&](int x, int y) {
        // Positions outside the image repeat its border texels.
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        const uint8_t* p = img.at(x, y);
        float a = p[3] * (1.0f / 255.0f);
        float k = a * (1.0f / 255.0f);
        return Premul{p[0] * k, p[1] * k, p[2] * k, a};
    };
    Premul top = mix(texel(x0, y0), texel(x0 + 1, y0), tx);
    Premul bottom = mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx);
    return scaled(mix(top, bottom, ty), opacity_);
}

void PaintSampler::sampleRow(int y, int x0, int count, Premul* out) const {
    float py = float(y) + 0.5f;
    Vec2 q = inv_.apply({float(x0) + 0.5f, py});
    Vec2 step{inv_.a, inv_.b};  // paint-space change per pixel to the right
    switch (kind_) {
        case Paint::Kind::Solid:
            std::fill(out, out + count, solid_);
            break;
        case Paint::Kind::Linear: {
            if (invLen2_ == 0) {
                std::fill(out, out + count, lut_.back());
                break;
            }
            float t = ((q.x - from_.x) * dir_.x + (q.y - from_.y) * dir_.y) * invLen2_;
            // The map is affine, so t changes by the same amount at each pixel and can be
            // accumulated.
            float dt = (step.x * dir_.x + step.y * dir_.y) * invLen2_;
            for (int i = 0; i < count; ++i, t += dt) out[i] = lookup(t);
            break;
        }
        case Paint::Kind::Radial: {
            if (!(radius_ > 0)) {
                std::fill(out, out + count, lut_.back());
                break;
            }
            Vec2 e = focal_ - center_;
            float ee = e.x * e.x + e.y * e.y - radius_ * radius_;  // < 0: focal inside
            bool centred = e.x == 0 && e.y == 0;
            float invR = 1.0f / radius_;
            for (int i = 0; i < count; ++i, q = q + step) {
                Vec2 d = q - focal_;
                float dd = d.x * d.x + d.y * d.y;
                float t;
                if (centred) {
                    t = std::sqrt(dd) * invR;
                } else if (dd == 0) {
                    // At the focal point itself the formula below would be 0 / 0.
                    t = 0;
                } else {
                    // Where the ray from the focal point through q meets the circle.
                    float ed = e.x * d.x + e.y * d.y;
                    // ee is negative, so the root exceeds |ed| and the divisor stays positive.
                    // With radius 10 and the focal point 5 right of centre, the circle's right
                    // edge has dd = 25, ed = 25 and ee = -75, so t = 25 / (-25 + 50) = 1.
                    t = dd / (-ed + std::sqrt(std::max(0.0f, ed * ed - dd * ee)));
                }
                out[i] = lookup(t);
            }
            break;
        }
        case Paint::Kind::Pattern: {
            // Unscaled on whole pixels (text, copied layers): texels map one to one.
            bool oneToOne = inv_.a == 1 && inv_.b == 0 && inv_.c == 0 && inv_.d == 1 &&
                            q.x - 0.5f == std::floor(q.x - 0.5f) &&
                            q.y - 0.5f == std::floor(q.y - 0.5f);
            if (oneToOne) {
                const Image& img = *image_;
                int ty = std::clamp(int(q.y - 0.5f), 0, img.height - 1), tx = int(q.x - 0.5f);
                for (int i = 0; i < count; ++i) {
                    const uint8_t* p = img.at(std::clamp(tx + i, 0, img.width - 1), ty);
                    // Opacity is applied here because this path bypasses sampleImage.
                    float a = p[3] * (1.0f / 255.0f) * opacity_, k = a * (1.0f / 255.0f);
                    out[i] = {p[0] * k, p[1] * k, p[2] * k, a};
                }
                break;
            }
            for (int i = 0; i < count; ++i, q = q + step) out[i] = sampleImage(q.x, q.y);
            break;
        }
    }
}

void compositeRow(Image& dst, const PixelBox& clip, int y, int x0, int count, const float* cov,
                  const PaintSampler& paint, std::vector<Premul>& scratch) {
    if (y < clip.y0 || y >= clip.y1) return;
    // A run of 10 from x = 5 against a clip of 8 to 12 gives lo = 8, hi = 12 and n = 4, and
    // coverage is read from its fourth value on.
    int lo = std::max(x0, clip.x0), hi = std::min(x0 + count, clip.x1);
    if (hi <= lo) return;
    int n = hi - lo;
    const float* c = cov ? cov + (lo - x0) : nullptr;
    bool dither = paint.dithered();
    uint8_t* row = dst.at(lo, y);
    if (paint.isSolid()) {
        Premul s = paint.solidColor();
        if (s.a <= 0) return;
        for (int i = 0; i < n; ++i, row += 4) {
            float k = c ? c[i] : 1.0f;
            if (k <= 0) continue;
            blendOver(row, {s.r * k, s.g * k, s.b * k, s.a * k}, 0.0f);
        }
        return;
    }
    // The buffer grows but does not shrink, so one allocation can serve many rows.
    if (scratch.size() < size_t(n)) scratch.resize(size_t(n));
    paint.sampleRow(y, lo, n, scratch.data());
    for (int i = 0; i < n; ++i, row += 4) {
        float k = c ? c[i] : 1.0f;
        if (k <= 0) continue;
        const Premul& s = scratch[size_t(i)];
        // Dither depends on the position in the target, so the pattern lines up across separate
        // runs and rows.
        blendOver(row, {s.r * k, s.g * k, s.b * k, s.a * k}, dither ? ditherAt(lo + i, y) : 0.0f);
    }
}

}  // namespace eng::gfx
