// Large CPU draws are shared by rows among threads: every row must be drawn once, and
// the frame must come out the same as one thread draws it.
#include "engine/src/gfx/draw_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/src/gfx/soft_draw.h"

namespace eng {
namespace {

using namespace eng::gfx;

TEST(DrawThreads, EveryRowOnceAndAllDoneOnReturn) {
    // The ranges include fewer rows than threads (1 row for 2, 3 rows for 4), a negative first row
    // and a start above zero.
    struct Case {
        int threads, y0, y1;
    } cases[] = {{1, 0, 100}, {2, 0, 1}, {2, 0, 2}, {3, -7, 13}, {4, 5, 1339}, {4, 0, 3}};
    for (const Case& c : cases) {
        DrawThreads threads(c.threads);
        EXPECT_EQ(threads.threads(), c.threads);
        // Many jobs back to back, as a frame's draws come: none may see another's rows.
        for (int round = 0; round < 50; ++round) {
            // One counter per row, indexed from y0: for -7 to 13 there are 20, with row -7 at
            // index 0 and row 12 at index 19.
            std::vector<std::atomic<int>> seen(size_t(c.y1 - c.y0));
            const auto count = [&](int a, int b) {
                // A band is never empty, even when there are more threads than rows.
                ASSERT_LT(a, b);
                for (int y = a; y < b; ++y) seen[size_t(y - c.y0)].fetch_add(1);
            };
            // run() must not return before the last band is done, because the callback and the
            // counters it refers to live only for this round.
            threads.run(c.y0, c.y1, count);
            for (size_t i = 0; i < seen.size(); ++i)
                ASSERT_EQ(seen[i].load(), 1) << c.threads << " threads, row " << c.y0 + int(i);
        }
        threads.run(4, 4, [](int, int) { FAIL() << "no rows, no call"; });
    }
}

Image texture(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            // Ramps from 0 to 255 across and down; the divisions need a width and height of at
            // least 2.
            p[0] = uint8_t(x * 255 / (w - 1)), p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = uint8_t(((x / 4) ^ (y / 4)) & 1 ? 210 : 40);
            // Mixes fully clear pixels with alphas from 90 to 255: pixel (0, 0) gets 0 and pixel
            // (1, 0) gets 95.
            p[3] = uint8_t((x + 2 * y) % 7 == 0 ? 0 : 90 + (x * 5 + y * 3) % 166);
        }
    return img;
}

constexpr int kW = 160, kH = 120;

// Every frame starts from the same colour, since blended results depend on what lies beneath.
struct Frame {
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kW) * kH, 0xFF405060u);
    // The view points into px, so the Frame must outlive it.
    SurfaceView view(PixelBox clip) { return {px.data(), kW, clip}; }
};

// Each kind of CPU draw, whole and with its rows shared among threads into bands of every
// size, under a clip that cuts the draw: the frames must be equal to the bit.
TEST(DrawThreads, RowsSharedOutDrawTheSameFrame) {
    const MipChain tex(texture(37, 29));
    SphereShade ball;
    ball.center = {81.3f, 57.6f};
    ball.radius = {44.2f, 41.7f};
    ball.fringePx = 1.5f;
    const float turn = 0.6f;
    // A turn of 0.6 radians about the y axis.
    const float m[9] = {std::cos(turn),  0, std::sin(turn), 0, 1, 0,
                        -std::sin(turn), 0, std::cos(turn)};
    std::copy(m, m + 9, ball.toObject);
    ball.color = {0.9f, 0.8f, 0.7f, 0.95f};
    ball.ambient = 0.45f, ball.rimDarkening = 0.3f;
    ball.light = Vec3{-0.4f, 0.5f, -0.75f};
    auto picture = std::make_shared<ShadedPicture>();
    const Affine2D turned = Affine2D::translation({70.4f, 8.7f}) * Affine2D::rotation(0.45f) *
                            Affine2D::scaling({96.3f, 71.9f});
    // Shaded once for the full frame, then only read, so several threads can draw from it at once
    // under either clip.
    shadeSprite({0, 0, kW, kH}, tex, turned, {0, 0, 1, 1}, {1, 1, 1, 0.8f}, BlendMode::Alpha,
                *picture);
    struct Case {
        const char* name;
        std::function<void(const SurfaceView&)> draw;
    } cases[] = {
        {"upright, magnified, fractional",
         [&](const SurfaceView& v) {
             softDrawSprite(v, tex, Affine2D::unitToRect({3.3f, 4.6f, 151.2f, 109.9f}),
                            {0, 0, 1, 1}, {1, 1, 1, 1}, BlendMode::Alpha);
         }},
        {"upright, minified, part, tinted, additive",
         [&](const SurfaceView& v) {
             softDrawSprite(v, tex, Affine2D::unitToRect({20.5f, 30.25f, 17.3f, 80.6f}),
                            {0.1f, 0.2f, 0.7f, 0.6f}, {0.9f, 0.4f, 0.6f, 0.7f},
                            BlendMode::Additive);
         }},
        {"turned",
         [&](const SurfaceView& v) {
             softDrawSprite(v, tex, turned, {0, 0, 1, 1}, {1, 1, 1, 0.8f}, BlendMode::Alpha);
         }},
        {"kept picture", [&](const SurfaceView& v) { drawShadedPicture(v, *picture); }},
        {"ball", [&](const SurfaceView& v) { softDrawSphere(v, &tex, ball); }},
    };
    // The second clip leaves 88 rows, 13 to 100, to share out.
    const PixelBox clips[] = {{0, 0, kW, kH}, {9, 13, 143, 101}};
    for (const PixelBox& clip : clips) {
        for (const Case& c : cases) {
            Frame whole;
            c.draw(whole.view(clip));
            for (int threads : {2, 3, 4}) {
                DrawThreads pool(threads);
                Frame shared;
                const SurfaceView view = shared.view(clip);
                pool.run(clip.y0, clip.y1, [&](int a, int b) {
                    // Each call narrows its own copy, as several bands run at the same time. Only
                    // the clip's rows change while the draw keeps its full geometry, so the bands
                    // must meet without a seam. They don't overlap, so the shared pixels need no
                    // lock.
                    SurfaceView rows = view;
                    rows.clip.y0 = a, rows.clip.y1 = b;
                    c.draw(rows);
                });
                // Compares the whole buffer, so a pixel written outside the clip by only one of
                // the two ways fails too.
                ASSERT_EQ(whole.px, shared.px)
                    << c.name << ", " << threads << " threads, clip " << clip.x0 << "," << clip.y0;
            }
        }
    }
}

}  // namespace
}  // namespace eng
