#include "engine/painter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace eng {
namespace {

using Px = std::array<int, 4>;

Px px(const Image& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// A pixel within `tol` of the expected RGBA.
::testing::AssertionResult near(const Px& got, const Px& want, int tol = 2) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << "," << got[1] << "," << got[2] << "," << got[3]
                   << ") want (" << want[0] << "," << want[1] << "," << want[2] << "," << want[3]
                   << ")";
    }
    return ::testing::AssertionSuccess();
}

double alphaSum(const Image& img) {
    double s = 0;
    for (size_t i = 3; i < img.pixels.size(); i += 4) s += img.pixels[i] / 255.0;
    return s;
}

TEST(PainterFill, CircleHasColourInsideTransparentOutsideAndSoftEdge) {
    Image img(64, 64);
    Painter p(img);
    p.fillCircle({32.5f, 32.5f}, 20, Color::bytes(200, 40, 10));
    EXPECT_TRUE(near(px(img, 32, 32), {200, 40, 10, 255}, 0));
    EXPECT_TRUE(near(px(img, 2, 2), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(px(img, 32, 60), {0, 0, 0, 0}, 0));
    // The rim crosses the middle of pixel 52 on row 32: about half covered.
    int edge = px(img, 52, 32)[3];
    EXPECT_GT(edge, 80);
    EXPECT_LT(edge, 180);
    // Coverage adds up to the area: exactly for straight edges, and within the flattening
    // tolerance for the circle.
    EXPECT_NEAR(alphaSum(img), kPi * 400, kPi * 400 * 0.006);
    Image rect(64, 64);
    Painter(rect).fillRect({10.3f, 10.7f, 20.5f, 15.2f}, Color(1, 1, 1, 1));
    EXPECT_NEAR(alphaSum(rect), 20.5 * 15.2, 0.3);
}

TEST(PainterFill, SourceOverBlendsStraightAlpha) {
    Image img(8, 8);
    Painter p(img);
    p.fillRect({0, 0, 8, 8}, Color::bytes(0, 0, 255));
    p.fillRect({0, 0, 4, 8}, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(near(px(img, 1, 1), {128, 0, 127, 255}, 1));
    // Over a transparent pixel the colour stays pure and only alpha is partial.
    Image clear(4, 4);
    Painter q(clear);
    q.fillRect({0, 0, 4, 4}, Color(1, 0, 0, 0.5f));
    q.fillRect({0, 0, 4, 4}, Color(0, 1, 0, 0.5f));
    EXPECT_TRUE(near(px(clear, 1, 1), {85, 170, 0, 191}, 1));
}

TEST(PainterFill, FillRulesDecideTheStarsCentre) {
    std::vector<Vec2> star;
    for (int i = 0; i < 5; ++i) {
        float a = -kPi / 2 + float(i) * 4 * kPi / 5;
        star.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    Image evenOdd(100, 100), nonZero(100, 100);
    Painter(evenOdd).fillPolygon(star, Color(1, 1, 1, 1), FillRule::EvenOdd);
    Painter(nonZero).fillPolygon(star, Color(1, 1, 1, 1), FillRule::NonZero);
    EXPECT_EQ(px(evenOdd, 50, 52)[3], 0);
    EXPECT_EQ(px(nonZero, 50, 52)[3], 255);
    EXPECT_EQ(px(evenOdd, 50, 20)[3], 255);  // a point of the star
}

TEST(PainterFill, ConcavePolygonLeavesItsNotchEmpty) {
    Image img(40, 40);
    Painter p(img);
    p.fillPolygon({{0, 0}, {40, 0}, {40, 40}, {20, 10}, {0, 40}}, Color(0, 1, 0, 1));
    EXPECT_EQ(px(img, 20, 5)[3], 255);
    EXPECT_EQ(px(img, 20, 30)[3], 0);
}

TEST(PainterFill, ClipRectLimitsEveryDraw) {
    Image img(20, 20);
    Painter p(img);
    p.setClip({5, 5, 10, 10});
    p.fillRect({0, 0, 20, 20}, Color(1, 1, 1, 1));
    p.drawShadow(Path().addRect({0, 0, 20, 20}), Color(0, 0, 0, 1), {0, 0}, 6);
    EXPECT_EQ(px(img, 4, 10)[3], 0);
    EXPECT_EQ(px(img, 15, 10)[3], 0);
    EXPECT_EQ(px(img, 10, 10)[3], 255);
    p.save();
    p.resetClip();
    p.fillRect({0, 0, 2, 2}, Color(1, 0, 0, 1));
    p.restore();
    p.fillRect({18, 18, 2, 2}, Color(1, 0, 0, 1));  // outside the restored clip
    EXPECT_EQ(px(img, 0, 0)[3], 255);
    EXPECT_EQ(px(img, 19, 19)[3], 0);
}

TEST(PainterFill, TransformMovesAndRotatesShapes) {
    Image img(40, 40);
    Painter p(img);
    p.translate({20, 20});
    p.rotate(kPi / 2);  // the x axis now points down
    p.fillRect({0, -2, 15, 4}, Color(1, 1, 1, 1));
    EXPECT_EQ(px(img, 20, 30)[3], 255);
    EXPECT_EQ(px(img, 30, 20)[3], 0);
}

TEST(PainterFill, OpacityScalesAlpha) {
    Image img(4, 4);
    Painter p(img);
    p.setOpacity(0.5f);
    p.fillRect({0, 0, 4, 4}, Color(1, 1, 1, 1));
    EXPECT_NEAR(px(img, 1, 1)[3], 128, 1);
}

TEST(PainterGradient, LinearEndsTakeTheStopColours) {
    Image img(101, 4);
    Painter p(img);
    p.fillRect({0, 0, 101, 4},
               Paint::linear({0.5f, 0}, {100.5f, 0}, Color(1, 0, 0, 1), Color(0, 0, 1, 1)));
    EXPECT_TRUE(near(px(img, 0, 1), {255, 0, 0, 255}, 1));
    EXPECT_TRUE(near(px(img, 100, 1), {0, 0, 255, 255}, 1));
    EXPECT_TRUE(near(px(img, 50, 1), {128, 0, 128, 255}, 2));
}

TEST(PainterGradient, FadingToTransparentKeepsTheColour) {
    // Premultiplied interpolation: halfway to transparent black is half-alpha red, not
    // half-alpha dark red.
    Image img(101, 2);
    Painter p(img);
    p.fillRect({0, 0, 101, 2},
               Paint::linear({0.5f, 0}, {100.5f, 0}, Color(1, 0, 0, 1), Color(0, 0, 0, 0)));
    Px mid = px(img, 50, 0);
    EXPECT_NEAR(mid[3], 128, 2);
    EXPECT_GE(mid[0], 250);
}

TEST(PainterGradient, RadialCentreAndRimAndFocal) {
    Image img(101, 101);
    Painter p(img);
    p.fillRect({0, 0, 101, 101},
               Paint::radial({50.5f, 50.5f}, 50, Color(1, 1, 1, 1), Color(0, 0, 0, 1)));
    EXPECT_TRUE(near(px(img, 50, 50), {255, 255, 255, 255}, 1));
    EXPECT_TRUE(near(px(img, 0, 50), {0, 0, 0, 255}, 1));  // beyond the rim: clamped
    EXPECT_TRUE(near(px(img, 75, 50), {128, 128, 128, 255}, 3));

    Painter q(img);
    q.fillRect({0, 0, 101, 101},
               Paint::radialFocal({50.5f, 50.5f}, 50, {30.5f, 50.5f},
                                  {{0, Color(1, 1, 1, 1)}, {1, Color(0, 0, 0, 1)}}));
    EXPECT_TRUE(near(px(img, 30, 50), {255, 255, 255, 255}, 1));
    // Halfway from the focal point to the rim on either side.
    EXPECT_TRUE(near(px(img, 15, 50), {128, 128, 128, 255}, 4));
    EXPECT_TRUE(near(px(img, 65, 50), {128, 128, 128, 255}, 4));
}

TEST(PainterStroke, PolylineCoversItsWidthAndRoundJoins) {
    Image img(60, 60);
    Painter p(img);
    p.strokePolyline({{10, 10}, {50, 10}, {50, 50}}, 8, Color(1, 1, 1, 1), LineCap::Butt);
    EXPECT_EQ(px(img, 30, 10)[3], 255);
    EXPECT_EQ(px(img, 30, 13)[3], 255);
    EXPECT_EQ(px(img, 30, 16)[3], 0);
    EXPECT_EQ(px(img, 5, 10)[3], 0);  // butt cap stops at the end point
    // The outer corner is rounded: filled near the joint, empty at the square corner.
    EXPECT_EQ(px(img, 52, 8)[3], 255);
    EXPECT_EQ(px(img, 53, 6)[3], 0);
    // Overlapping pieces are one union: no double-blended seams along the line.
    Image half(60, 60);
    Painter(half).strokePolyline({{10, 30}, {30, 31}, {50, 30}}, 10, Color(1, 1, 1, 0.5f));
    EXPECT_NEAR(px(half, 30, 30)[3], 128, 1);
    EXPECT_NEAR(px(half, 20, 30)[3], 128, 1);
}

TEST(PainterStroke, CapsAndClosedShapes) {
    Image img(60, 20);
    Painter p(img);
    p.strokeLine({10, 10}, {50, 10}, 8, Color(1, 1, 1, 1), LineCap::Round);
    EXPECT_EQ(px(img, 7, 10)[3], 255);  // the round cap reaches past the end point
    EXPECT_EQ(px(img, 6, 6)[3], 0);

    Image ring(40, 40);
    Painter r(ring);
    r.strokeCircle({20, 20}, 14, 4, Color(1, 1, 1, 1));
    EXPECT_EQ(px(ring, 20, 20)[3], 0);
    EXPECT_EQ(px(ring, 34, 20)[3], 255);
    EXPECT_EQ(px(ring, 20, 6)[3], 255);

    Image box(40, 40);
    Painter b(box);
    b.strokeRoundedRect({5, 5, 30, 30}, 8, 2, Color(1, 1, 1, 1));
    EXPECT_EQ(px(box, 20, 20)[3], 0);
    EXPECT_EQ(px(box, 20, 5)[3], 255);
    EXPECT_EQ(px(box, 5, 5)[3], 0);  // the corner is rounded off
}

TEST(PainterPath, CurvesFillBetweenTheirEnds) {
    Image img(100, 100);
    Painter p(img);
    Path path;
    path.moveTo({10, 90}).quadTo({50, -30}, {90, 90}).close();
    p.fillPath(path, Color(1, 1, 1, 1));
    EXPECT_EQ(px(img, 50, 50)[3], 255);
    EXPECT_EQ(px(img, 50, 20)[3], 0);  // above the curve's peak at y = 30
    Image cub(100, 100);
    Painter c(cub);
    c.fillPath(Path()
                   .moveTo({10, 50})
                   .cubicTo({10, 0}, {90, 0}, {90, 50})
                   .cubicTo({90, 100}, {10, 100}, {10, 50}),
               Color(1, 1, 1, 1));
    EXPECT_EQ(px(cub, 50, 50)[3], 255);
    EXPECT_EQ(px(cub, 50, 5)[3], 0);
}

TEST(PainterEffects, ShadowIsOffsetAndSoft) {
    Image img(80, 80);
    Painter p(img);
    p.drawShadow(Path().addRect({20, 20, 30, 30}), Color(0, 0, 0, 1), {6, 6}, 8);
    EXPECT_GT(px(img, 41, 41)[3], 240);         // deep inside the offset square
    EXPECT_EQ(px(img, 21, 21)[3] < 128, true);  // the source corner is outside the shadow
    int rim = px(img, 56, 41)[3];               // on the shadow's edge
    EXPECT_GT(rim, 60);
    EXPECT_LT(rim, 200);
    EXPECT_NEAR(alphaSum(img), 900, 20);  // blurring moves coverage, it does not add any
}

TEST(PainterEffects, BlurKeepsColourAtTransparentEdges) {
    Image img(40, 40);
    Painter(img).fillCircle({20, 20}, 8, Color(1, 0.5f, 0, 1));
    double before = alphaSum(img);
    blurImage(img, 8);
    EXPECT_NEAR(alphaSum(img), before, before * 0.02);
    Px faint = px(img, 31, 20);
    ASSERT_GT(faint[3], 0);
    EXPECT_NEAR(faint[0], 255, 2);  // no dark halo: colour is kept where alpha fades
    EXPECT_NEAR(faint[1], 128, 3);
}

TEST(PainterEffects, DrawImageAtWholePixelsCopiesExactly) {
    Image src(3, 2);
    for (size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = uint8_t(i * 10 + 5);
    for (size_t i = 3; i < src.pixels.size(); i += 4) src.pixels[i] = 255;
    Image dst(10, 10);
    Painter p(dst);
    p.drawImage(src, Vec2{4, 5});
    EXPECT_EQ(px(dst, 4, 5), px(src, 0, 0));
    EXPECT_EQ(px(dst, 6, 6), px(src, 2, 1));
    EXPECT_EQ(px(dst, 7, 5)[3], 0);
}

}  // namespace
}  // namespace eng
