/*
 * Computes a soft white dot pixel by pixel, once, and hands the same sprite to each caller.
 */
#include "render_art.h"

#include <algorithm>
#include <cstdint>

namespace eng::render_detail {

namespace {

constexpr int kDotSize = 64;

Image makeSoftDot(int size) {
    Image img(size, size);
    float half = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measures from pixel centres, which keeps the dot symmetric: at size 64 the first and
            // last columns give -0.984 and 0.984.
            float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            float q = std::max(0.0f, 1 - (dx * dx + dy * dy));
            float a = q * q * q;  // smooth to zero slope at the edge: no visible rim
            uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255 + 0.5f);
        }
    }
    return img;
}

}  // namespace

SpritePtr softDotSprite() {
    static const SpritePtr dot = Sprite::make("soft-dot", makeSoftDot(kDotSize), kDotSize);
    return dot;
}

}  // namespace eng::render_detail
