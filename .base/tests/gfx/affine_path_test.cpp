/*
 * Checks the 2D transform maths and the flattening of paths into polylines against numbers that
 * can be worked out by hand. The transform tests come first, and a later path test leans on them
 * by passing a product of transforms to flatten and looking at the points that come out. Computed
 * points are compared within a tolerance because rotations and curves round in float, while bounds
 * are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/affine.h"
#include "engine/path.h"

namespace eng {
namespace {

void expectNear(Vec2 a, Vec2 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(Affine2D, ComposeAppliesInnerFirst) {
    Affine2D move = Affine2D::translation({10, 0});
    Affine2D turn = Affine2D::rotation(kPi / 2);
    // Turning (1, 0) by 90 degrees gives (0, 1), which moves to (10, 1). The other way round, (11,
    // 0) turns to (0, 11).
    expectNear((move * turn).apply({1, 0}), {10, 1});  // turn, then move
    expectNear((turn * move).apply({1, 0}), {0, 11});  // move, then turn
    expectNear(compose(move, turn).apply({1, 0}), {10, 1});
}

TEST(Affine2D, InverseUndoesAndSingularIsFlagged) {
    struct Case {
        Affine2D xf;
    } cases[] = {
        {Affine2D::translation({3, -4})},
        {Affine2D::rotation(0.7f) * Affine2D::scaling({2, -0.5f})},
        {Affine2D{1, 0.5f, 0.25f, 1, 7, 8}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.xf.invertible());
        Vec2 p{5, -3};
        expectNear(c.xf.inverse().apply(c.xf.apply(p)), p, 1e-3f);
    }
    Affine2D flat = Affine2D::scaling({1, 0});
    EXPECT_FALSE(flat.invertible());
    // With y scaled to 0 no true inverse exists. inverse() can still be called and returns a
    // transform whose determinant is 0, so the result is not invertible either.
    EXPECT_EQ(flat.inverse().determinant(), 0);
}

TEST(Affine2D, MaxScaleIsTheLargestStretch) {
    // The scaling runs first and stretches x by 3; the rotation after it changes no lengths.
    EXPECT_NEAR((Affine2D::rotation(1.1f) * Affine2D::scaling({3, 0.5f})).maxScale(), 3, 1e-4);
    EXPECT_NEAR(Affine2D::unitToRect({5, 6, 20, 10}).maxScale(), 20, 1e-4);
}

TEST(Path, FlattenedCircleStaysWithinTolerance) {
    Path p;
    p.addCircle({0, 0}, 100);
    for (float tol : {1.0f, 0.1f}) {
        auto lines = p.flatten({}, tol);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].closed);
        const auto& pts = lines[0].points;
        for (size_t i = 0; i < pts.size(); ++i) {
            // Points and chord midpoints lie near the true circle (within the tolerance
            // plus the cubic arcs' own 0.03% error).
            Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
            EXPECT_NEAR(a.length(), 100, 0.03f);
            // A chord lies deepest inside the circle at its midpoint, so this sees the full
            // flattening error. The index wraps so that the closing chord is measured too.
            EXPECT_NEAR(((a + b) * 0.5f).length(), 100, tol + 0.03f);
        }
    }
}

TEST(Path, SubpathsCloseOrStayOpen) {
    Path p;
    p.moveTo({0, 0}).lineTo({10, 0}).lineTo({10, 10}).close();
    p.lineTo({20, 20});  // after close, continues from the closed subpath's start
    p.moveTo({5, 5}).moveTo({6, 6}).lineTo({7, 7});  // an empty subpath is replaced
    auto lines = p.flatten();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].closed);
    // Closing sets the flag and does not repeat the first point.
    EXPECT_EQ(lines[0].points.size(), 3u);
    EXPECT_FALSE(lines[1].closed);
    expectNear(lines[1].points[0], {0, 0});
    expectNear(lines[2].points[0], {6, 6});
    EXPECT_EQ(p.bounds(), Rect(0, 0, 20, 20));
}

TEST(Path, TransformAppliesBeforeFlattening) {
    Path p;
    p.addRect({0, 0, 1, 1});
    auto lines = p.flatten(Affine2D::translation({5, 5}) * Affine2D::scaling(10));
    ASSERT_EQ(lines.size(), 1u);
    // The corner (1, 1) is scaled to (10, 10) first and then moved to (15, 15).
    expectNear(lines[0].points[2], {15, 15});
}

TEST(Path, RoundedRectRadiiShrinkToFit) {
    Path p;
    p.addRoundedRect({0, 0, 20, 10}, 50);  // far too big: becomes a capsule
    Rect b = p.bounds();
    EXPECT_EQ(b, Rect(0, 0, 20, 10));
    for (const Polyline& l : p.flatten())
        for (Vec2 q : l.points) {
            // A box 10 high has room for a radius of 5 at most.
            EXPECT_GE(q.y, -1e-3f);
            EXPECT_LE(q.y, 10 + 1e-3f);
        }
}

}  // namespace
}  // namespace eng
