/*
 * Blurs interleaved float pixels by running horizontal box filters, turning the image on its side
 * and repeating, so columns are handled by the row code. The box sizes come from sigma, and the
 * same sizes tell callers how much margin a blur needs. Each pass writes to a second buffer that
 * is swapped with the data, and the second turn restores the original layout.
 */
#include "blur.h"

#include <algorithm>
#include <cmath>

namespace eng::gfx {
namespace {

constexpr int kPasses = 3;

// Box widths whose repeated application has the variance of a Gaussian of this sigma.
void boxRadii(float sigma, int radii[kPasses]) {
    // For sigma 2 the ideal width is 4.12, so lower is 3 and upper 5; m is 1.5 and rounds to 2,
    // giving radii 1, 1 and 2.
    float ideal = std::sqrt(12.0f * sigma * sigma / kPasses + 1.0f);
    int lower = int(std::floor(ideal));
    // Widths stay odd so the box is centred on its pixel; an even one would shift the image.
    if (lower % 2 == 0) --lower;
    int upper = lower + 2;
    float m = (12.0f * sigma * sigma - kPasses * lower * lower - 4.0f * kPasses * lower -
               3.0f * kPasses) /
              (-4.0f * lower - 4.0f);
    int useLower = int(std::lround(m));
    for (int i = 0; i < kPasses; ++i) radii[i] = ((i < useLower ? lower : upper) - 1) / 2;
}

// One horizontal box pass of radius r over every row, src -> dst. The running sum only
// needs edge handling where the window hangs over either end.
template <int CH>
void boxRows(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int r,
             BlurEdge edge) {
    const float norm = 1.0f / float(2 * r + 1);
    const bool clamp = edge == BlurEdge::Clamp;
    for (int y = 0; y < h; ++y) {
        const float* row = &src[size_t(y) * w * CH];
        float* out = &dst[size_t(y) * w * CH];
        auto at = [&](int x, int c) -> float {
            if (x < 0) return clamp ? row[c] : 0.0f;
            if (x >= w) return clamp ? row[size_t(w - 1) * CH + c] : 0.0f;
            return row[size_t(x) * CH + c];
        };
        float sum[CH];
        for (int c = 0; c < CH; ++c) {
            sum[c] = 0;
            for (int k = -r; k <= r; ++k) sum[c] += at(k, c);
        }
        for (int x = 0; x < w; ++x) {
            // The sum covers x - r to x + r when pixel x is stored; only then does it slide,
            // taking in add and dropping sub.
            int add = x + r + 1, sub = x - r;
            float* o = out + size_t(x) * CH;
            if (sub >= 0 && add < w) {
                const float* pa = row + size_t(add) * CH;
                const float* ps = row + size_t(sub) * CH;
                for (int c = 0; c < CH; ++c) {
                    o[c] = sum[c] * norm;
                    sum[c] += pa[c] - ps[c];
                }
            } else {
                for (int c = 0; c < CH; ++c) {
                    o[c] = sum[c] * norm;
                    sum[c] += at(add, c) - at(sub, c);
                }
            }
        }
    }
}

void boxRowsAny(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int ch, int r,
                BlurEdge edge) {
    if (ch == 1)
        boxRows<1>(src, dst, w, h, r, edge);
    else
        boxRows<4>(src, dst, w, h, r, edge);
}

// Tiled, so both sides of the copy stay in cache.
void transpose(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int ch) {
    // The result is h wide and w high: source pixel (x, y) lands in row x, column y.
    constexpr int kTile = 32;
    for (int ty = 0; ty < h; ty += kTile)
        for (int tx = 0; tx < w; tx += kTile)
            for (int y = ty; y < std::min(h, ty + kTile); ++y)
                for (int x = tx; x < std::min(w, tx + kTile); ++x)
                    for (int c = 0; c < ch; ++c)
                        dst[(size_t(x) * h + y) * ch + c] = src[(size_t(y) * w + x) * ch + c];
}

}  // namespace

int blurReach(float sigma) {
    if (!(sigma > 0)) return 0;
    int radii[kPasses];
    boxRadii(sigma, radii);
    return radii[0] + radii[1] + radii[2] + 1;
}

void gaussianBlur(std::vector<float>& data, int w, int h, int ch, float sigma, BlurEdge edge) {
    // Written as a negated test so a NaN sigma is turned away too; small sigmas leave the data as
    // it was.
    if (!(sigma > 0.2f) || w <= 0 || h <= 0 || (ch != 1 && ch != 4)) return;
    int radii[kPasses];
    boxRadii(sigma, radii);
    std::vector<float> tmp(data.size());
    // Rows, then the transposed image's rows (the columns), so every pass reads memory in
    // order.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kPasses; ++i) {
            if (radii[i] == 0) continue;
            boxRowsAny(data, tmp, w, h, ch, radii[i], edge);
            data.swap(tmp);
        }
        transpose(data, tmp, w, h, ch);
        data.swap(tmp);
        // After the turn the sides trade places, so the second round filters rows of the right
        // length.
        std::swap(w, h);
    }
}

}  // namespace eng::gfx
