#include "engine/math.h"

namespace eng {
namespace {

uint32_t toByte(float c) {
    if (!(c > 0.0f)) return 0;  // also NaN
    if (c >= 1.0f) return 255;
    return uint32_t(c * 255.0f + 0.5f);
}

Quat axisAngle(double ax, double ay, double az, double degrees) {
    double half = degrees * (double(kPi) / 360.0);
    double s = std::sin(half);
    return {float(std::cos(half)), float(ax * s), float(ay * s), float(az * s)};
}

// Degrees into [0, 360); float rounding can turn a tiny negative into 360 itself.
float normalizeDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    float f = float(d);
    if (f >= 360.0f || f == 0.0f) f = 0.0f;  // also turns -0 into 0
    return f;
}

// Below this cos(x) the Y and Z axes line up and only their sum or difference is known.
constexpr double kGimbalCos = 2e-4;

}  // namespace

uint32_t Color::rgba8() const {
    return (toByte(r) << 24) | (toByte(g) << 16) | (toByte(b) << 8) | toByte(a);
}

Quat Quat::fromEuler(Vec3 degrees) {
    Quat qx = axisAngle(1, 0, 0, degrees.x);
    Quat qy = axisAngle(0, 1, 0, degrees.y);
    Quat qz = axisAngle(0, 0, 1, degrees.z);
    return qy * qx * qz;  // Z acts first, then X, then Y
}

Quat Quat::aroundZ(float degrees) {
    return axisAngle(0, 0, 1, degrees);
}

// With R = Ry * Rx * Rz: R12 = -sin x, (R10, R11) = cos x (sin z, cos z) and
// (R02, R22) = cos x (sin y, cos y).
Vec3 Quat::toEuler() const {
    double qw = w, qx = x, qy = y, qz = z;
    double n = qw * qw + qx * qx + qy * qy + qz * qz;
    if (n == 0) return {};
    double s = 2.0 / n;
    double r00 = 1 - s * (qy * qy + qz * qz);
    double r02 = s * (qx * qz + qw * qy);
    double r10 = s * (qx * qy + qw * qz);
    double r11 = 1 - s * (qx * qx + qz * qz);
    double r12 = s * (qy * qz - qw * qx);
    double r20 = s * (qx * qz - qw * qy);
    double r22 = 1 - s * (qx * qx + qy * qy);

    double cosX = std::sqrt(r10 * r10 + r11 * r11);
    double ex = std::atan2(-r12, cosX);  // better conditioned than asin near +-90
    double ey, ez;
    if (cosX > kGimbalCos) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: put the whole turn on Y. With z = 0, R00 = cos y, R20 = -sin y.
        ey = std::atan2(-r20, r00);
        ez = 0;
    }
    double k = 180.0 / double(kPi);
    return {normalizeDegrees(ex * k), normalizeDegrees(ey * k), normalizeDegrees(ez * k)};
}

float Quat::eulerZ() const {
    double qw = w, qx = x, qy = y, qz = z;
    double n = qw * qw + qx * qx + qy * qy + qz * qz;
    if (n == 0) return 0;
    double s = 2.0 / n;
    double r10 = s * (qx * qy + qw * qz);
    double r11 = 1 - s * (qx * qx + qz * qz);
    if (!(std::sqrt(r10 * r10 + r11 * r11) > kGimbalCos)) return 0;  // as toEuler does
    return normalizeDegrees(std::atan2(r10, r11) * (180.0 / double(kPi)));
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v + 2w(u x v) + 2u x (u x v), u the vector part; assumes a unit quaternion.
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    Mat4 out;
    // Columns are the rotated, scaled basis vectors.
    out.m[0] = (1 - 2 * (yy + zz)) * s.x;
    out.m[1] = 2 * (xy + wz) * s.x;
    out.m[2] = 2 * (xz - wy) * s.x;
    out.m[4] = 2 * (xy - wz) * s.y;
    out.m[5] = (1 - 2 * (xx + zz)) * s.y;
    out.m[6] = 2 * (yz + wx) * s.y;
    out.m[8] = 2 * (xz + wy) * s.z;
    out.m[9] = 2 * (yz - wx) * s.z;
    out.m[10] = (1 - 2 * (xx + yy)) * s.z;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
            out.m[col * 4 + row] = sum;
        }
    }
    return out;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// Affine inverse: invert the 3x3 part (in double) and move the translation back.
// A singular matrix (a zero scale) has no inverse; it gives the identity rather than
// infinities that would poison everything drawn with it.
Mat4 Mat4::inverse() const {
    double a = m[0], b = m[4], c = m[8];
    double d = m[1], e = m[5], f = m[9];
    double g = m[2], h = m[6], i = m[10];
    double c00 = e * i - f * h, c01 = c * h - b * i, c02 = b * f - c * e;
    double c10 = f * g - d * i, c11 = a * i - c * g, c12 = c * d - a * f;
    double c20 = d * h - e * g, c21 = b * g - a * h, c22 = a * e - b * d;
    double det = a * c00 + b * c10 + c * c20;
    if (det == 0 || !std::isfinite(det)) return Mat4{};
    double inv = 1.0 / det;
    double r[3][3] = {{c00 * inv, c01 * inv, c02 * inv},
                      {c10 * inv, c11 * inv, c12 * inv},
                      {c20 * inv, c21 * inv, c22 * inv}};
    double t[3] = {m[12], m[13], m[14]};
    Mat4 out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) out.m[col * 4 + row] = float(r[row][col]);
        out.m[12 + row] = float(-(r[row][0] * t[0] + r[row][1] * t[1] + r[row][2] * t[2]));
    }
    return out;
}

}  // namespace eng
