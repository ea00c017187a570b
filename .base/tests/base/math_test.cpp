/*
 * Pins down the conventions that code using the engine's vectors, rotations, matrices and colours
 * relies on: degrees, the order of the Euler axes, the right-hand factor acting first, and the
 * byte order of packed colours. Expected values come from hand-worked cases or from doing the same
 * steps one by one. Rotations are mostly judged by where they send vectors, with a small
 * tolerance, while results that must not drift at all are compared exactly.
 */
#include "engine/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

constexpr float kEps = 1e-4f;

// Compares per component with an absolute tolerance, so callers with larger coordinates pass a
// wider eps.
void expectNear(Vec3 a, Vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Angles compared on the circle: 359.99999 and 0 are the same angle.
float angleGap(float a, float b) {
    // The remainder drops whole turns, then the shorter way round wins: 359 against 1 gives 358,
    // and min(358, 2) is 2.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Same rotation when both move the basis vectors to the same place.
void expectSameRotation(Quat a, Quat b, float eps) {
    // Comparing moved vectors instead of components lets q and -q, which turn everything alike,
    // count as equal.
    const Vec3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (Vec3 p : probes) expectNear(a.rotate(p), b.rotate(p), eps);
}

TEST(Quat, ZTurnIsA2DTurn) {
    expectNear(Quat::fromEuler({0, 0, 90}).rotate({1, 0, 0}), {0, 1, 0});
    expectNear(Quat::fromEuler({0, 0, 180}).rotate({1, 0, 0}), {-1, 0, 0});
}

// Z acts first, then X, then Y.
TEST(Quat, EulerAxesApplyZThenXThenY) {
    struct Case {
        Vec3 euler, in, out;
    };
    // Third case traced: Z by 90 takes (1, 0, 0) to (0, 1, 0), then X by 90 takes that to (0, 0,
    // 1).
    const Case cases[] = {
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // X first would give (0, 1, 0)
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // Y first would give (0, 0, -1)
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // Y first would give (0, 0, 1)
    };
    for (const Case& c : cases) {
        // expectNear reports failures from inside the helper, so the trace is what tells which
        // case failed.
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(Quat::fromEuler(c.euler).rotate(c.in), c.out);
    }
}

TEST(Quat, ProductComposesRightToLeft) {
    // Turns about several axes do not commute, so a product taken in the wrong order would miss
    // the expected point.
    Quat a = Quat::fromEuler({20, 40, 60}), b = Quat::fromEuler({-70, 10, 5});
    Vec3 v{0.3f, -2, 1.5f};
    expectNear((a * b).rotate(v), a.rotate(b.rotate(v)));
    expectNear((a * a.inverse()).rotate(v), v);
}

// Inputs with their canonical angles: x in [0, 90] or [270, 360), and at gimbal lock
// (x = 90 or 270) the whole turn on Y.
TEST(Quat, ToEulerInvertsFromEuler) {
    struct Case {
        Vec3 in, out;
    };
    // An x past 90 folds back as 180 - x with half a turn added to y and z: {120, 45, 60} becomes
    // {60, 225, 240}. At x = 90 the z turn is subtracted from y, so {90, 0, 45} gives 0 - 45 =
    // 315. At x = 270 it is added, so {270, 20, 30} gives 50.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},          {{0, 0, 90}, {0, 0, 90}},
        {{0, 0, 180}, {0, 0, 180}},      {{0, 0, 270}, {0, 0, 270}},
        {{0, 90, 0}, {0, 90, 0}},        {{0, 180, 0}, {0, 180, 0}},
        {{0, 270, 0}, {0, 270, 0}},      {{45, 0, 0}, {45, 0, 0}},
        {{30, 60, 90}, {30, 60, 90}},    {{-30, 10, 20}, {330, 10, 20}},
        {{10, 370, -20}, {10, 10, 340}}, {{720, -720, 360}, {0, 0, 0}},
        {{180, 0, 0}, {0, 180, 180}},    {{120, 45, 60}, {60, 225, 240}},
        {{90, 0, 0}, {90, 0, 0}},        {{270, 0, 0}, {270, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},      {{90, 0, 45}, {90, 315, 0}},
        {{270, 20, 30}, {270, 50, 0}},   {{89.5f, 10, 20}, {89.5f, 10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Quat q = Quat::fromEuler(c.in);
        Vec3 e = q.toEuler();
        EXPECT_LT(angleGap(e.x, c.out.x), 1e-3f) << e.x;
        EXPECT_LT(angleGap(e.y, c.out.y), 1e-3f) << e.y;
        EXPECT_LT(angleGap(e.z, c.out.z), 1e-3f) << e.z;
        expectSameRotation(Quat::fromEuler(e), q, kEps);
    }
}

// Every combination on a 30 degree grid: always the same rotation back, angles in
// [0, 360), and the same angles whenever the input was already canonical.
TEST(Quat, ToEulerRoundTripsEveryGridAngle) {
    for (int x = 0; x < 360; x += 30) {
        for (int y = 0; y < 360; y += 30) {
            for (int z = 0; z < 360; z += 30) {
                SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
                Quat q = Quat::fromEuler(Vec3(x, y, z));
                Vec3 e = q.toEuler();
                ASSERT_EQ(q.eulerZ(), e.z);  // the 2D shortcut, gimbal lock included
                ASSERT_EQ(Quat::aroundZ(float(z)), Quat::fromEuler(Vec3(0, 0, z)));
                for (float a : {e.x, e.y, e.z}) {
                    // The upper bound is strict because a tiny negative angle plus 360 can round
                    // to exactly 360 in a float.
                    ASSERT_GE(a, 0.0f);
                    ASSERT_LT(a, 360.0f);
                }
                expectSameRotation(Quat::fromEuler(e), q, kEps);
                // On this grid that leaves x = 0, 30, 60, 300 and 330. At 90 and 270 the z turn
                // moves into y, and between them x folds back, so there only the rotation is
                // comparable.
                bool canonical = x < 90 || x > 270;
                if (canonical) {
                    EXPECT_LT(angleGap(e.x, x), 1e-3f);
                    EXPECT_LT(angleGap(e.y, y), 1e-3f);
                    EXPECT_LT(angleGap(e.z, z), 1e-3f);
                }
            }
        }
    }
}

TEST(Mat4, TrsPlacesScaledRotatedPoints) {
    Vec3 t{1, 2, 3}, s{2, 3, 0.5f};
    Quat r = Quat::fromEuler({10, 20, 30});
    Mat4 m = Mat4::trs(t, r, s);
    Vec3 p{0.5f, -1, 4};
    // Scale acts first, then rotation, then translation.
    expectNear(m.transformPoint(p), t + r.rotate({p.x * s.x, p.y * s.y, p.z * s.z}));
    // A vector is a direction, so the translation must not show up here.
    expectNear(m.transformVector(p), r.rotate({p.x * s.x, p.y * s.y, p.z * s.z}));
    expectNear(m.translation(), t);
}

TEST(Mat4, TrsTimesInverseIsIdentity) {
    struct Case {
        Vec3 t, euler, s;
    };
    // The last case mirrors x and shrinks z to a tenth, so the inverse has to handle a negative
    // determinant and uneven scale.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{5, -3, 2}, {0, 0, 90}, {1, 1, 1}},
        {{1, 2, 3}, {30, 60, 90}, {2, 0.5f, 3}},
        {{-10, 0.25f, 7}, {90, 45, 0}, {-1, 4, 0.1f}},
    };
    const Mat4 identity;
    for (const Case& c : cases) {
        Mat4 m = Mat4::trs(c.t, Quat::fromEuler(c.euler), c.s);
        Mat4 both[] = {m * m.inverse(), m.inverse() * m};
        for (const Mat4& p : both) {
            for (int i = 0; i < 16; ++i) EXPECT_NEAR(p.m[i], identity.m[i], kEps) << i;
        }
        Vec3 q{3, -4, 5};
        // The tolerance is wider because rounding adds up over two transforms of larger
        // coordinates.
        expectNear(m.inverse().transformPoint(m.transformPoint(q)), q, 1e-3f);
    }
}

TEST(Mat4, ProductAppliesRightFirst) {
    Mat4 move = Mat4::trs({10, 0, 0}, {}, {1, 1, 1});
    Mat4 turn = Mat4::trs({}, Quat::fromEuler({0, 0, 90}), {1, 1, 1});
    // The turn takes (1, 0, 0) to (0, 1, 0) and the move then adds 10 to x. In the other order
    // (11, 0, 0) is turned to (0, 11, 0).
    expectNear((move * turn).transformPoint({1, 0, 0}), {10, 1, 0});
    expectNear((turn * move).transformPoint({1, 0, 0}), {0, 11, 0});
}

TEST(Mat4, SingularInverseIsIdentity) {
    // A zero y scale makes the determinant zero, so no inverse exists.
    Mat4 flat = Mat4::trs({1, 2, 3}, {}, {1, 0, 1});
    Mat4 inv = flat.inverse();
    const Mat4 identity;
    // Exact comparison: the identity must be returned as such, with no trace of a division by
    // zero.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(inv.m[i], identity.m[i]) << i;
}

TEST(Color, Rgba8PacksRoundedClampedBytes) {
    for (int v = 0; v < 256; ++v) {
        // Red sits in the top byte and alpha in the lowest: v = 1 gives 0x01FE07C8.
        uint32_t expected = (uint32_t(v) << 24) | (uint32_t(255 - v) << 16) | (7u << 8) | 200u;
        ASSERT_EQ(Color::bytes(v, 255 - v, 7, 200).rgba8(), expected) << v;
    }
    // 2 clamps to FF, -1 and NaN become 00, and 0.5 * 255 = 127.5 rounds up to 80 hex.
    EXPECT_EQ(Color(2.0f, -1.0f, std::nanf(""), 0.5f).rgba8(), 0xFF000080u);
}

}  // namespace
}  // namespace eng
