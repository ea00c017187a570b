/*
 * Approximates a Gaussian blur on interleaved float channels with three box passes along the rows,
 * then three along the columns. The columns are reached by transposing the image, and a second
 * transpose restores its layout. Both the blur and its reach take their radii from the same
 * function, so they agree on the spread.
 */
#include "blur.h"

#include <algorithm>
#include <cmath>

namespace eng::gfx {
namespace {

constexpr int kPasses = 3;

// Box widths whose repeated application has the variance of a Gaussian of this sigma.
void boxRadii(float sigma, int radii[kPasses]) {
    // A box of width n has variance (n * n - 1) / 12, and variances of repeated passes add. Sigma
    // 2 gives 4.12, so widths 3 and 5 are mixed: m is 1.5, rounded to 2, and the radii are 1, 1,
    // 2.
    float ideal = std::sqrt(12.0f * sigma * sigma / kPasses + 1.0f);
    int lower = int(std::floor(ideal));
    // Widths must be odd to have a centre pixel; an even one would shift the image.
    if (lower % 2 == 0) --lower;
    int upper = lower + 2;
    float m = (12.0f * sigma * sigma - kPasses * lower * lower - 4.0f * kPasses * lower - 3.0f * kPasses) /
              (-4.0f * lower - 4.0f);
    int useLower = int(std::lround(m));
    for (int i = 0; i < kPasses; ++i) radii[i] = ((i < useLower ? lower : upper) - 1) / 2;
}

// One horizontal box pass over every row, src -> dst.
void boxRows(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int ch, int r,
             BlurEdge edge) {
    const float norm = 1.0f / float(2 * r + 1);
    float sum[4];
    for (int y = 0; y < h; ++y) {
        const float* row = &src[size_t(y) * w * ch];
        float* out = &dst[size_t(y) * w * ch];
        auto at = [&](int x, int c) -> float {
            if (x < 0) return edge == BlurEdge::Clamp ? row[c] : 0.0f;
            if (x >= w) return edge == BlurEdge::Clamp ? row[size_t(w - 1) * ch + c] : 0.0f;
            return row[size_t(x) * ch + c];
        };
        for (int c = 0; c < ch; ++c) {
            sum[c] = 0;
            for (int k = -r; k <= r; ++k) sum[c] += at(k, c);
        }
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < ch; ++c) {
                out[size_t(x) * ch + c] = sum[c] * norm;
                // The window slides by one pixel entering and one leaving, so the cost per pixel
                // does not grow with the radius.
                sum[c] += at(x + r + 1, c) - at(x - r, c);
            }
        }
    }
}

void transpose(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int ch) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < ch; ++c)
                dst[(size_t(x) * h + y) * ch + c] = src[(size_t(y) * w + x) * ch + c];
}

}  // namespace

int blurReach(float sigma) {
    // Written as a negation so that NaN also returns here.
    if (!(sigma > 0)) return 0;
    int radii[kPasses];
    boxRadii(sigma, radii);
    return radii[0] + radii[1] + radii[2] + 1;
}

void gaussianBlur(std::vector<float>& data, int w, int h, int ch, float sigma, BlurEdge edge) {
    // The channel limit matches the four running sums in boxRows.
    if (!(sigma > 0.2f) || w <= 0 || h <= 0 || ch < 1 || ch > 4) return;
    int radii[kPasses];
    boxRadii(sigma, radii);
    std::vector<float> tmp(data.size());
    // Rows, then the transposed image's rows (the columns), so every pass reads memory in
    // order.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kPasses; ++i) {
            boxRows(data, tmp, w, h, ch, radii[i], edge);
            data.swap(tmp);
        }
        transpose(data, tmp, w, h, ch);
        data.swap(tmp);
        // The transposed image is h wide and w high.
        std::swap(w, h);
    }
}

}  // namespace eng::gfx
