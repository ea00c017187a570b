/*
 * Builds rotations and inverses of 2D affine maps and measures how far one can stretch a length.
 */
#include "engine/affine.h"

#include <algorithm>
#include <cmath>

namespace eng {

Affine2D Affine2D::rotation(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

bool Affine2D::invertible() const {
    float det = determinant();
    return std::isfinite(det) && std::fabs(det) > 1e-12f;
}

Affine2D Affine2D::inverse() const {
    if (!invertible()) return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / determinant();
    float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    // The translation is undone by sending its negative through the inverted linear part.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2D::maxScale() const {
    // Largest singular value of the linear part.
    float p = a * a + b * b, q = c * c + d * d, r = a * c + b * d;
    // Scales of 3 and 2 give p = 9 and q = 4, so mean 6.5, dev 2.5 and a result of 3.
    float mean = (p + q) * 0.5f;
    float dev = std::sqrt(std::max(0.0f, (p - q) * (p - q) * 0.25f + r * r));
    return std::sqrt(mean + dev);
}

}  // namespace eng
