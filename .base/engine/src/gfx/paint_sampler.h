// Evaluates a Paint at target pixel centres, premultiplied, and blends it into an image.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/affine.h"
#include "engine/paint.h"
#include "pixel_box.h"

namespace eng::gfx {

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Premul premultiply(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

class PaintSampler {
public:
    // `drawingToTarget` maps the space the paint's geometry is given in to target pixels.
    PaintSampler(const Paint& paint, const Affine2D& drawingToTarget, float opacity);

    bool isSolid() const { return kind_ == Paint::Kind::Solid; }
    Premul solidColor() const { return solid_; }
    // Gradients are dithered when stored to 8 bits so wide, soft ramps do not band.
    bool dithered() const { return kind_ == Paint::Kind::Linear || kind_ == Paint::Kind::Radial; }
    void sampleRow(int y, int x0, int count, Premul* out) const;

private:
    Premul lookup(float t) const;
    Premul sampleImage(float u, float v) const;

    Paint::Kind kind_;
    Premul solid_;
    std::vector<Premul> lut_;
    Affine2D inv_;  // target pixels -> paint space
    Vec2 from_, dir_;
    float invLen2_ = 0;
    Vec2 center_, focal_;
    float radius_ = 0;
    const Image* image_ = nullptr;
    float opacity_ = 1;
};

// Source-over of a premultiplied colour (coverage already applied) onto a straight-alpha
// RGBA8 pixel. `dither` is added in 1/255 units before rounding colour channels.
inline void blendOver(uint8_t* d, const Premul& s, float dither) {
    if (s.a <= 0.0f) return;
    auto store = [](float v, float dz) {
        // min/max rather than branches: this runs for every pixel painted.
        return uint8_t(int(std::min(std::max(v * 255.0f + 0.5f + dz, 0.0f), 255.0f)));
    };
    constexpr float k = 1.0f / 255.0f;
    if (s.a >= 1.0f || d[3] == 0) {
        // Nothing of the destination shows through: the source, unpremultiplied.
        float inv = 1.0f / s.a;
        d[0] = store(s.r * inv, dither);
        d[1] = store(s.g * inv, dither);
        d[2] = store(s.b * inv, dither);
        d[3] = store(s.a, 0);
        return;
    }
    float keep = 1.0f - s.a;
    if (d[3] == 255) {
        // Opaque destination stays opaque; no division needed.
        d[0] = store(s.r + d[0] * k * keep, dither);
        d[1] = store(s.g + d[1] * k * keep, dither);
        d[2] = store(s.b + d[2] * k * keep, dither);
        return;
    }
    float da = d[3] * k * keep;  // how much of the destination shows through
    float oa = s.a + da;
    float inv = 1.0f / oa;
    d[0] = store((s.r + d[0] * k * da) * inv, dither);
    d[1] = store((s.g + d[1] * k * da) * inv, dither);
    d[2] = store((s.b + d[2] * k * da) * inv, dither);
    d[3] = store(oa, 0);
}

// Ordered-dither offset for a pixel, in (-0.5, 0.5).
inline float ditherAt(int x, int y) {
    static constexpr uint8_t kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

// Blends `count` pixels of row y from x0, each weighted by cov[i] (null: full coverage),
// keeping to `clip`. `scratch` holds sampled colours between calls.
void compositeRow(Image& dst, const PixelBox& clip, int y, int x0, int count, const float* cov,
                  const PaintSampler& paint, std::vector<Premul>& scratch);

}  // namespace eng::gfx
