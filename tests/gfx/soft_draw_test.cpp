// The CPU draws' fast paths against plain per-channel arithmetic and against the general
// path they stand in for.
#include "engine/src/gfx/soft_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/src/gfx/soft_pixels.h"

namespace eng {
namespace {

using namespace eng::gfx;

// Byte i counts up from the low end of the word: 0 is blue, 1 green, 2 red and 3 alpha, so
// channel(0xFF304050, 2) is 0x30, or 48.
int channel(uint32_t p, int i) {
    return int(p >> (8 * i) & 0xFF);
}

// The widest gap over the four bytes, alpha included, so one channel that is off cannot hide
// behind three that agree.
int maxChannelDiff(uint32_t a, uint32_t b) {
    int m = 0;
    for (int i = 0; i < 4; ++i) m = std::max(m, std::abs(channel(a, i) - channel(b, i)));
    return m;
}

// A premultiplied colour: no channel above alpha.
uint32_t premultiplied(std::mt19937& rng) {
    uint32_t a = rng() % 256;
    // One draw in four is forced to alpha 0 or 255, since by chance alone each of these edge cases
    // would come up only once in 256.
    if (rng() % 4 == 0) a = rng() % 2 ? 255 : 0;
    uint32_t p = a << 24;
    // The remainder by a + 1 lies in 0..a, which is what keeps the colour premultiplied. At alpha
    // 0 all three colour bytes are zero.
    for (int i = 0; i < 3; ++i) p |= (a ? rng() % (a + 1) : 0) << (8 * i);
    return p;
}

// Division by 255 rounded to nearest, without a divide, for products of two bytes. 127 gives 255
// >> 8 = 0, 128 gives 257 >> 8 = 1, and the largest product, 65025, gives 65407 >> 8 = 255.
int div255(int v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

TEST(SoftPixelsTest, PackedArithmeticMatchesPerChannel) {
    // The generator's sequence for a fixed seed is set by the C++ standard, so the round number
    // printed on a failure leads back to the same pixels.
    std::mt19937 rng(7);
    for (int n = 0; n < 20000; ++n) {
        uint32_t d = rng() | 0xFF000000u, s = premultiplied(rng);
        // Source-over, exactly as per channel.
        uint32_t over = soft::over(d, s);
        // What the source leaves of the destination. With source alpha 128, keep is 127, and a
        // destination byte of 200 adds div255(25400) = 100. As no source channel exceeds its
        // alpha, the sum stays within 255 and cannot carry into the next byte.
        int keep = 255 - int(s >> 24);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(channel(over, i), channel(s, i) + div255(channel(d, i) * keep)) << n;
        // Additive saturates each colour channel alone and keeps the destination's alpha.
        uint32_t add = soft::add(d, s);
        // Alpha is left out of this loop because it does not add up: it is compared with the
        // destination's own just below.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(channel(add, i), std::min(255, channel(d, i) + channel(s, i))) << n;
        ASSERT_EQ(channel(add, 3), channel(d, 3));
        // Scaling truncates like c * f >> 8.
        uint32_t f = rng() % 257, fr = rng() % (f + 1), fg = rng() % (f + 1), fb = rng() % (f + 1);
        // Factors run from 0 to 256, where 256 leaves a channel unchanged and 128 turns 200 into
        // 100. The three colour factors are drawn no larger than the alpha factor, otherwise a
        // scaled colour could end up above its alpha.
        uint32_t one = soft::scale(s, f), four = soft::scale4(s, fr, fg, fb, f);
        // In byte order from the low end, blue first, while scale4 takes its factors red first.
        const uint32_t fs[4] = {fb, fg, fr, f};
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(channel(one, i), channel(s, i) * int(f) >> 8);
            ASSERT_EQ(channel(four, i), channel(s, i) * int(fs[i]) >> 8);
        }
        ASSERT_LE(channel(four, 2), channel(four, 3));  // still premultiplied
    }
}

TEST(SoftPixelsTest, BilinearIsWithinOneOfExactAndStaysPremultiplied) {
    std::mt19937 rng(11);
    for (int n = 0; n < 20000; ++n) {
        uint32_t t[4] = {premultiplied(rng), premultiplied(rng), premultiplied(rng),
                         premultiplied(rng)};
        // Weights are 256ths of the way to the next texel and stop at 255, so the far texel never
        // gets full weight.
        uint32_t wx = rng() % 256, wy = rng() % 256;
        uint32_t got = soft::bilinear(t[0], t[1], t[2], t[3], wx, wy);
        for (int i = 0; i < 4; ++i) {
            // The two weights in each direction add up to 256, hence the division by 65536. With
            // texels 100 and 200, wx 64 and wy 0, top is 32000 and the result 125.
            double top = channel(t[0], i) * (256.0 - wx) + channel(t[1], i) * double(wx);
            double bot = channel(t[2], i) * (256.0 - wx) + channel(t[3], i) * double(wx);
            double exact = (top * (256.0 - wy) + bot * double(wy)) / 65536.0;
            ASSERT_LE(std::abs(double(channel(got, i)) - exact), 1.0) << n << " ch " << i;
        }
        // Being one off is allowed, but not in a way that lifts a colour above its alpha:
        // source-over relies on that to stay within a byte.
        for (int i = 0; i < 3; ++i) ASSERT_LE(channel(got, i), channel(got, 3)) << n;
    }
    // No weight: the texel itself.
    EXPECT_EQ(soft::bilinear(0x80402010u, 0xFFFFFFFFu, 0, 0, 0, 0), 0x80402010u);
}

// Runs along a pre-mixed row, whatever the step and length, give the one-pixel result.
TEST(SoftPixelsTest, RowRunsMatchPixelByPixel) {
    std::mt19937 rng(13);
    for (int n = 0; n < 300; ++n) {
        std::vector<uint32_t> row(64);
        for (uint32_t& t : row) t = premultiplied(rng);
        soft::RunParams p;
        // Positions and steps are 16.16 fixed point, so the step goes from 1/65536 of a texel up
        // to 3 texels.
        p.du = int32_t(rng() % (3 << 16)) + 1;
        int len = 1 + int(rng() % 20);
        // The run starts inside the first texel. The longest one takes 19 steps of at most 3
        // texels and so ends before texel 58, which keeps both the texel and its right neighbour
        // inside the row of 64.
        p.u = int32_t(rng() % 0x10000);
        while (int64_t(p.u) + int64_t(p.du) * (len - 1) >= int64_t(62) << 16) --len;
        if (len < 1) continue;
        p.tex = {row.data(), int(row.size()), 1};
        std::vector<uint32_t> got(static_cast<size_t>(len)), want(static_cast<size_t>(len));
        // Both buffers begin with the same random opaque pixels, because blending reads the
        // destination as well as writing it.
        for (int i = 0; i < len; ++i) got[size_t(i)] = want[size_t(i)] = rng() | 0xFF000000u;
        soft::shadeRunT<soft::Read::Row, soft::Tint::None, BlendMode::Alpha>(got.data(), len, p);
        for (int i = 0; i < len; ++i) {
            // The top bits pick the texel and the next eight are the weight: u = 0x28000 is texel
            // 2 with wx 128, halfway to texel 3.
            int32_t u = p.u + p.du * i;
            uint32_t a = row[size_t(u >> 16)], b = row[size_t(u >> 16) + 1];
            uint32_t wx = uint32_t(u >> 8) & 0xFF;
            // Giving the same pair for both rows, with wy 0, reduces the four-texel mix to a mix
            // along x alone.
            uint32_t s = soft::bilinear(a, b, a, b, wx, 0);
            soft::blend<BlendMode::Alpha>(want[size_t(i)], s);
        }
        ASSERT_EQ(got, want) << n;
        // The same texels as 8 rows of 8, walked at a slant inside them.
        p.tex = {row.data(), 8, 8};
        p.u = int32_t(rng() % 0x10000), p.v = int32_t(rng() % 0x10000);
        // Steps stay under half a texel both ways, so 11 of them from a start below 1 end below
        // 6.5. The last texel read is then at most 6 and its neighbour 7, the edge of the 8 by 8
        // block.
        p.du = int32_t(rng() % 0x8000), p.dv = int32_t(rng() % 0x8000);
        len = 1 + int(rng() % 12);
        // The buffers hold 12 pixels even when the run is shorter, so comparing them whole also
        // catches a write past the end of the run.
        std::vector<uint32_t> got2(12), want2(12);
        for (size_t i = 0; i < got2.size(); ++i) got2[i] = want2[i] = rng() | 0xFF000000u;
        soft::shadeRunT<soft::Read::Inside, soft::Tint::None, BlendMode::Alpha>(got2.data(), len,
                                                                                p);
        for (int i = 0; i < len; ++i)
            soft::blend<BlendMode::Alpha>(
                want2[size_t(i)], soft::sample<false>(p.tex, p.u + p.du * i, p.v + p.dv * i));
        ASSERT_EQ(got2, want2) << n;
    }
}

// An upright run mixes its two texture rows first (edge columns repeated), then along x.
TEST(SoftPixelsTest, UprightRunsMixRowsThenColumns) {
    std::mt19937 rng(19);
    std::vector<uint32_t> texels(size_t(9) * 5);
    for (uint32_t& t : texels) t = premultiplied(rng);
    // Kept across the rounds, so a run has to come out right whatever an earlier one of another
    // length may have left in it.
    std::vector<uint32_t> scratch;
    for (int n = 0; n < 500; ++n) {
        soft::RunParams p;
        p.tex = {texels.data(), 9, 5};
        p.u = int32_t(rng() % (12 << 16)) - (2 << 16);  // starts left of, in or right of it
        // From half a row above the texture to half a row below its last row index plus one, so
        // both the top and bottom edge rows get repeated.
        p.v = int32_t(rng() % (6 << 16)) - (1 << 15);
        // Clearing the low 16 bits rounds down, also for negative positions: a v of -0.25 becomes
        // row -1 exactly.
        if (n % 4 == 0) p.v &= ~0xFFFF;  // on a texel row: no mixing
        p.du = int32_t(rng() % (2 << 16)) + 0x1000;
        int len = 8 + int(rng() % 10);
        std::vector<uint32_t> got(static_cast<size_t>(len)), want(static_cast<size_t>(len));
        for (size_t i = 0; i < got.size(); ++i) got[i] = want[i] = rng() | 0xFF000000u;
        // The return value is checked as well as the pixels: runs of 8 to 17 pixels must be
        // accepted. Shorter ones are not tried here.
        ASSERT_TRUE(
            soft::shadeUprightRun(got.data(), len, p, soft::Tint::None, BlendMode::Alpha, scratch));
        // Clamping repeats the edge texels: column -2 reads column 0, and column 10 reads column
        // 8.
        auto texel = [&](int x, int y) {
            return texels[size_t(std::clamp(y, 0, 4)) * 9 + size_t(std::clamp(x, 0, 8))];
        };
        // The shift rounds towards minus infinity, which keeps the weight right left of or above
        // zero. For v = -0x4000, a quarter row above row 0, y0 is -1 and wy is 192, three quarters
        // of the way to row 0.
        int y0 = p.v >> 16;
        uint32_t wy = uint32_t(p.v >> 8) & 0xFF;
        // The comparison is exact, so the reference has to mix in the same order, rows first and
        // then columns. Each mix rounds, and another order could differ by one.
        auto mixed = [&](int x) {
            return wy ? soft::mixRows(texel(x, y0), texel(x, y0 + 1), wy) : texel(x, y0);
        };
        for (int i = 0; i < len; ++i) {
            int32_t u = p.u + p.du * i;
            uint32_t wx = uint32_t(u >> 8) & 0xFF;
            uint32_t a = mixed(u >> 16), b = mixed((u >> 16) + 1);
            soft::blend<BlendMode::Alpha>(want[size_t(i)], soft::bilinear(a, b, a, b, wx, 0));
        }
        ASSERT_EQ(got, want) << n;
    }
}

// Texels mixed and blended in one step, paired with a neighbour, or shaded first and
// blended later (as a ball's kept picture is) come out the same.
TEST(SoftPixelsTest, PairedAndDeferredBlendsMatchSinglePixels) {
    std::mt19937 rng(17);
    for (int n = 0; n < 2000; ++n) {
        // Three copies of the same two destination pixels, one for each route to the result.
        std::vector<uint32_t> want(2), deferred(2), paired(2);
        for (size_t i = 0; i < want.size(); ++i)
            want[i] = deferred[i] = paired[i] = rng() | 0xFF000000u;
        soft::TexelQuad q[2];
        for (soft::TexelQuad& e : q) {
            for (uint32_t& t : e.t) t = premultiplied(rng);
            e.wx = rng() % 256, e.wy = rng() % 256;
            // Colour factors never exceed fa, as for a premultiplied tint, so the scaled source
            // remains valid for source-over.
            e.fa = rng() % 257, e.fr = rng() % (e.fa + 1), e.fg = rng() % (e.fa + 1);
            e.fb = rng() % (e.fa + 1);
        }
        for (size_t i = 0; i < 2; ++i) {
            // The reference does mixing, scaling and blending in one call. The deferred route
            // below makes the finished source pixel first, which is what a kept picture stores,
            // and blends it afterwards.
            soft::overQuad(want[i], q[i]);
            uint32_t src = soft::scale4(
                soft::bilinear(q[i].t[0], q[i].t[1], q[i].t[2], q[i].t[3], q[i].wx, q[i].wy),
                q[i].fr, q[i].fg, q[i].fb, q[i].fa);
            soft::blend<BlendMode::Alpha>(deferred[i], src);
        }
        ASSERT_EQ(deferred, want) << n;
#ifdef MF_SOFT_VECTORS
        // One call handles two adjacent pixels, each with its own texels, weights and factors. It
        // is compared only in builds that define MF_SOFT_VECTORS.
        soft::overQuadPair(paired.data(), q[0], q[1]);
        ASSERT_EQ(paired, want) << n;
#endif
    }
}

// Kept pictures blended row by row, and frames read back, give what the per-pixel
// arithmetic gives, at every length (the vector steps and their tails).
TEST(SoftPixelsTest, RowBlendsAndReadbackMatchSinglePixels) {
    std::mt19937 rng(23);
    for (int n = 0; n < 600; ++n) {
        // Lengths go from 0 to 10, so an empty row is tried too.
        const int len = n % 11;
        std::vector<uint32_t> src(static_cast<size_t>(len)), dst(static_cast<size_t>(len));
        // Unlike in the tests above, the destination's alpha is random here, so nothing may count
        // on an opaque frame.
        for (int i = 0; i < len; ++i) src[size_t(i)] = premultiplied(rng), dst[size_t(i)] = rng();
        std::vector<uint32_t> over = dst, add = dst, wantOver = dst, wantAdd = dst;
        soft::overRow(over.data(), src.data(), len);
        soft::addRow(add.data(), src.data(), len);
        std::vector<uint8_t> rgba(static_cast<size_t>(len) * 4), wantRgba(rgba.size());
        // Bits ORed into each pixel on readback: odd rounds force alpha to 255, even rounds keep
        // it. As 11 is odd, every length meets both within 22 rounds.
        const uint32_t alpha = n % 2 ? 0xFF000000u : 0;
        soft::toRgbaRow(rgba.data(), dst.data(), len, alpha);
        for (int i = 0; i < len; ++i) {
            wantOver[size_t(i)] = soft::over(dst[size_t(i)], src[size_t(i)]);
            wantAdd[size_t(i)] = soft::add(dst[size_t(i)], src[size_t(i)]);
            uint32_t p = dst[size_t(i)] | alpha;
            // Readback turns the packed word into bytes in red, green, blue, alpha order, so
            // 0xFF304050 becomes 48, 64, 80, 255.
            const uint8_t bytes[4] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p),
                                      uint8_t(p >> 24)};
            std::copy_n(bytes, 4, wantRgba.begin() + i * 4);
        }
        ASSERT_EQ(over, wantOver) << n;
        ASSERT_EQ(add, wantAdd) << n;
        ASSERT_EQ(rgba, wantRgba) << n;
    }
}

// Coverage of one frame's pixels, as a sink receives it.
struct CoverageGrid : CoverageSink {
    std::vector<float> cov = std::vector<float>(size_t(200) * 200, 0.0f);
    // Coverage is added rather than stored, so a pixel reported twice shows up as too much. There
    // is no bounds check: the clip given to the renderer must stay within the 200 by 200 grid.
    void row(int y, int x0, int count, const float* c) override {
        for (int i = 0; i < count; ++i) cov[size_t(y) * 200 + size_t(x0 + i)] += c[i];
    }
};

TEST(SoftDrawTest, ConvexQuadCoverageMatchesTheRasterizer) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(20, 180), len(0.3f, 90), turn(0, 6.3f);
    // Outlines can reach past 200, and the clip is what keeps them inside the grid. The second box
    // also cuts through many of them, which tests partial outlines.
    const PixelBox clips[] = {{0, 0, 200, 200}, {37, 41, 150, 122}};
    for (int n = 0; n < 60; ++n) {
        // Turned, stretched and sheared sprite outlines of every size, a few tiny.
        float a = turn(rng), shear = turn(rng) * 0.1f;
        // The two components of an edge get separate random lengths, so its direction is not
        // exactly the angle a. The outline is a parallelogram all the same, since the corners are
        // built from o, ex and ey.
        Vec2 o{pos(rng), pos(rng)}, ex{std::cos(a) * len(rng), std::sin(a) * len(rng)};
        Vec2 ey{-std::sin(a + shear) * len(rng), std::cos(a + shear) * len(rng)};
        // Every tenth outline shrinks to less than a pixel along each axis of this edge, a sliver
        // that covers pixels only in part.
        if (n % 10 == 0) ex = ex * 0.01f;
        const Vec2 quad[4] = {o, o + ex, o + ex + ey, o + ey};
        const PixelBox& clip = clips[n % 2];
        CoverageGrid fast, general;
        convexQuadCoverage(quad, clip, fast);
        Rasterizer& r = threadRasterizer();
        r.addPolygon({quad[0], quad[1], quad[2], quad[3]});
        // With the non-zero rule the outline fills the same whichever way round its corners run,
        // and random edges give both.
        r.render(clip, FillRule::NonZero, general);
        float worst = 0;
        for (size_t i = 0; i < fast.cov.size(); ++i)
            worst = std::max(worst, std::fabs(fast.cov[i] - general.cov[i]));
        // 0.002 of full coverage is about half a step of a 0..255 channel.
        EXPECT_LT(worst, 2e-3f) << n;
    }
}

// Frames and textures small enough to compare every pixel.
constexpr int kW = 96, kH = 80;

// Rows are packed with no padding, so pixel (x, y) is px[y * kW + x]. The default fill is the
// value the tests look for to tell untouched pixels from drawn ones.
struct Frame {
    std::vector<uint32_t> px;
    explicit Frame(uint32_t fill = 0xFF304050u) : px(size_t(kW) * kH, fill) {}
    // The view points into px, so it must not outlive the frame or a resize of the vector.
    SurfaceView view() { return {px.data(), kW, {0, 0, kW, kH}}; }
};

Image testImage(int w, int h, bool opaque) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            // Red rises along x and green along y, so a shifted or mirrored sample changes the
            // colour. The max avoids dividing by zero for an image one texel wide or high.
            p[0] = uint8_t(x * 255 / std::max(1, w - 1)),
            p[1] = uint8_t(y * 255 / std::max(1, h - 1));
            // Blue alternates between 30 and 220 in blocks of 3 texels, giving hard edges that
            // show a wrong filter weight.
            p[2] = uint8_t(((x / 3) ^ (y / 3)) & 1 ? 220 : 30);
            // The see-through image has fully transparent diagonals, and elsewhere an alpha from
            // 60 to 255. Its colour bytes are not multiplied by alpha.
            p[3] = opaque ? 255 : uint8_t((x + y) % 5 == 0 ? 0 : 60 + (x * 7 + y * 3) % 196);
        }
    return img;
}

// The upright fast path (no coverage rasteriser, whole-coverage runs, texel copies)
// against the general path, forced by a turn too small to see.
TEST(SoftDrawTest, UprightSpritesMatchTheGeneralPath) {
    MipChain opaque(testImage(20, 16, true)), clear(testImage(20, 16, false));
    // dst is in frame pixels and uv in fractions of the texture: {0.25, 0.1, 0.5, 0.8} of the 20
    // by 16 image starts at texel (5, 1.6) and spans 10 by 12.8.
    struct Case {
        const char* name;
        const MipChain* tex;
        Rect dst;
        Rect uv;
        Color tint;
        BlendMode blend;
        bool mirrored;
    } cases[] = {
        {"texel for pixel",
         &opaque,
         {10, 12, 20, 16},
         {0, 0, 1, 1},
         {1, 1, 1, 1},
         BlendMode::Alpha,
         false},
        {"see-through, fractional",
         &clear,
         {10.3f, 12.6f, 47.5f, 33.2f},
         {0, 0, 1, 1},
         {1, 1, 1, 1},
         BlendMode::Alpha,
         false},
        {"minified",
         &opaque,
         {3.5f, 4.25f, 9.7f, 7.1f},
         {0, 0, 1, 1},
         {1, 1, 1, 1},
         BlendMode::Alpha,
         false},
        {"grey tint",
         &clear,
         {5.2f, 5.8f, 60, 40},
         {0, 0, 1, 1},
         {1, 1, 1, 0.55f},
         BlendMode::Alpha,
         false},
        {"colour tint",
         &opaque,
         {5.2f, 5.8f, 60, 40},
         {0, 0, 1, 1},
         {0.9f, 0.3f, 0.6f, 0.8f},
         BlendMode::Alpha,
         false},
        {"additive",
         &clear,
         {20.5f, 10.5f, 30, 30},
         {0, 0, 1, 1},
         {1, 1, 1, 0.7f},
         BlendMode::Additive,
         false},
        {"mirrored part",
         &clear,
         {8.4f, 9.1f, 50, 30},
         {0.25f, 0.1f, 0.5f, 0.8f},
         {1, 1, 1, 1},
         BlendMode::Alpha,
         true},
        {"clipped by the frame",
         &opaque,
         {-10.7f, 60.3f, 120, 40},
         {0, 0, 1, 1},
         {1, 1, 1, 1},
         BlendMode::Alpha,
         false},
        {"under a pixel",
         &opaque,
         {40.2f, 40.3f, 0.5f, 0.4f},
         {0, 0, 1, 1},
         {1, 1, 1, 1},
         BlendMode::Alpha,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Affine2D xf = Affine2D::unitToRect(c.dst);
        // Applied before the rectangle mapping, this sends x to 1 - x, so the picture flips while
        // its outline stays where it was.
        if (c.mirrored) xf = xf * Affine2D{-1, 0, 0, 1, 1, 0};
        Affine2D nearly = xf;
        // Over the sprite's full width this moves y by a ten-millionth of a pixel: nothing to see,
        // but enough that the matrix no longer counts as upright.
        nearly.b = 1e-7f;  // not upright: through the coverage rasteriser
        Frame fast, general;
        softDrawSprite(fast.view(), *c.tex, xf, c.uv, c.tint, c.blend);
        softDrawSprite(general.view(), *c.tex, nearly, c.uv, c.tint, c.blend);
        int worst = 0, drawn = 0;
        for (size_t i = 0; i < fast.px.size(); ++i) {
            worst = std::max(worst, maxChannelDiff(fast.px[i], general.px[i]));
            // Counting changed pixels guards against a pass in which both routes drew nothing and
            // so agreed.
            drawn += fast.px[i] != 0xFF304050u;
        }
        EXPECT_LE(worst, 2);
        EXPECT_GT(drawn, 0);
    }
}

// Every pixel of a mesh is drawn exactly once: half-transparent white over black shows a
// gap as black and a double blend as brighter.
TEST(SoftDrawTest, MeshesHaveNoSeamsAndNoDoubleBlending) {
    std::mt19937 rng(3);
    const int cols = 7, rows = 6;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // A jittered grid over most of the frame, each cell split on a random diagonal.
        std::vector<Vertex> verts;
        std::uniform_real_distribution<float> jitter(-4.0f, 4.0f);
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i) {
                // Border points are not jittered, so the mesh always fills the rectangle from (6,
                // 5) to (90, 74) and the checked area below can be fixed.
                bool border = i == 0 || j == 0 || i == cols || j == rows;
                Vec2 p{6.0f + float(i) * 12.0f, 5.0f + float(j) * 11.5f};
                if (!border) p = p + Vec2{jitter(rng), jitter(rng)};
                verts.push_back({p, Color(1, 1, 1, 0.5f), {}});
            }
        std::vector<int> idx;
        auto at = [&](int i, int j) { return j * (cols + 1) + i; };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                // The cell's corners in order around it from the top left. A row has cols + 1
                // points, so the corner below a is 8 indices on.
                int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                if (rng() % 2)
                    idx.insert(idx.end(), {a, b, c, a, c, d});
                else
                    idx.insert(idx.end(), {a, b, d, b, c, d});  // some wound the other way
                // Swapping the last two indices reverses the winding of the cell's second
                // triangle, so neither coverage nor shared edges may depend on it.
                if (rng() % 3 == 0) std::swap(idx[idx.size() - 1], idx[idx.size() - 2]);
            }
        Frame f(0xFF000000u);
        softDrawTriangles(f.view(), nullptr, verts, idx, BlendMode::Alpha);
        // Inside the outer border every pixel centre lies in exactly one triangle.
        const int once = channel(f.px[size_t(20) * kW + 20], 0);
        ASSERT_NEAR(once, 128, 1);
        // The bounds stop short of the mesh's outer edges, where pixels may be only partly
        // covered.
        for (int y = 6; y < 5 + rows * 11 - 1; ++y)
            for (int x = 7; x < 6 + cols * 12 - 1; ++x)
                ASSERT_EQ(channel(f.px[size_t(y) * kW + x], 0), once) << x << "," << y;
    }
}

TEST(SoftDrawTest, TrianglesSpanFastAndGeneralColourPaths) {
    // A varying colour that reaches the same value everywhere draws like a flat one.
    MipChain tex(testImage(16, 16, false));
    std::vector<Vertex> flat{{{3.3f, 2.1f}, Color(0.8f, 0.4f, 0.2f, 0.7f), {0, 0}},
                             {{90.2f, 10.7f}, Color(0.8f, 0.4f, 0.2f, 0.7f), {1, 0}},
                             {{30.6f, 77.9f}, Color(0.8f, 0.4f, 0.2f, 0.7f), {0.3f, 1}}};
    // Every vertex of flat has the same colour, which allows one colour for the whole triangle.
    // The copy differs by the smallest amount that breaks this.
    std::vector<Vertex> varying = flat;
    varying[1].color.r = 0.8000001f;  // not equal, so per-pixel colour
    const MipChain* textures[] = {nullptr, &tex};
    for (const MipChain* t : textures) {
        Frame a, b;
        // With an empty index list the vertices are taken in order, three to a triangle.
        softDrawTriangles(a.view(), t, flat, {}, BlendMode::Alpha);
        softDrawTriangles(b.view(), t, varying, {}, BlendMode::Alpha);
        int worst = 0;
        for (size_t i = 0; i < a.px.size(); ++i)
            worst = std::max(worst, maxChannelDiff(a.px[i], b.px[i]));
        EXPECT_LE(worst, 1);
    }
    // Vertices far outside the frame still draw the part inside; nonsense draws nothing.
    std::vector<Vertex> huge{{{-5e5f, -5e5f}, Color(1, 1, 1, 1), {}},
                             {{5e5f, -5e5f}, Color(1, 1, 1, 1), {}},
                             {{0, 5e5f}, Color(1, 1, 1, 1), {}}};
    // At the height of the frame this triangle still reaches about 250000 pixels to each side, so
    // each pixel must come out opaque white.
    Frame h;
    softDrawTriangles(h.view(), nullptr, huge, {}, BlendMode::Alpha);
    for (uint32_t p : h.px) ASSERT_EQ(p, 0xFFFFFFFFu);
    // One NaN coordinate drops the whole triangle and leaves the fill untouched. Comparisons with
    // NaN are false, and converting it to an integer is undefined in C++, so ordinary bounds
    // arithmetic cannot deal with it.
    std::vector<Vertex> bad{{{NAN, 0}, Color(1, 1, 1, 1), {}},
                            {{50, 0}, Color(1, 1, 1, 1), {}},
                            {{0, 50}, Color(1, 1, 1, 1), {}}};
    Frame g;
    softDrawTriangles(g.view(), nullptr, bad, {}, BlendMode::Alpha);
    for (uint32_t p : g.px) ASSERT_EQ(p, 0xFF304050u);
}

}  // namespace
}  // namespace eng
