// The CPU draws of offscreen frames one at a time: a shaded, textured ball mesh and
// sprites upright and turned, each onto a 750 x 1334 frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/src/core/render_sphere.h"
#include "engine/src/gfx/soft_draw.h"

namespace eng {
namespace {

constexpr int kW = 750, kH = 1334;

Image pattern(int w, int h, bool opaque) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h),
            p[2] = uint8_t((x ^ y) & 0xFF);
            // Unless opaque, alpha alternates in 8-pixel checks, 128 at (0, 0) and 255 at (8, 0),
            // so a draw meets both solid and half-transparent texels.
            p[3] = opaque ? 255 : uint8_t(((x / 8 + y / 8) & 1) ? 255 : 128);
        }
    return img;
}

struct Frame {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kW) * kH, 0xFFFFE4C4u);
    // The view points into this frame's own pixels, so it must not outlive the frame.
    gfx::SurfaceView view() { return {pixels.data(), kW, {0, 0, kW, kH}}; }
};

// Texture, frame and mesh are built before the loop, so only the draw is timed. The frame is not
// cleared between iterations: each draw lands on the one before.
void BM_SoftBallMesh(benchmark::State& state) {
    const float diameter = float(state.range(0));
    gfx::MipChain tex(pattern(256, 256, true));
    Frame f;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    const auto& sphere = render_detail::SphereMesh::shared();
    sphere.appendIndices(0, idx);
    sphere.appendVertices(Quat::fromEuler({20, 30, 40}), {375.3f, 600.7f},
                          {diameter / 2, diameter / 2}, {1, 1, 1, 1}, true, verts);
    for (auto _ : state) {
        gfx::softDrawTriangles(f.view(), &tex, verts, idx, BlendMode::Alpha);
        benchmark::DoNotOptimize(f.pixels.data());
    }
    // The area of the ball's disc, for relating time to pixels: diameter 100 gives about 7854,
    // diameter 50 about 1963.
    state.counters["px"] = 3.14159f * diameter * diameter / 4;
}
BENCHMARK(BM_SoftBallMesh)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same ball drawn exactly, per pixel, as offscreen frames draw it.
void BM_SoftBall(benchmark::State& state) {
    const float diameter = float(state.range(0));
    gfx::MipChain tex(pattern(256, 256, true));
    Frame f;
    SphereShade ball = render_detail::SphereMesh::shared().shade(
        Quat::aroundZ(40), {375.3f, 600.7f}, {diameter / 2, diameter / 2}, {1, 1, 1, 1}, true);
    for (auto _ : state) {
        gfx::softDrawSphere(f.view(), &tex, ball);
        benchmark::DoNotOptimize(f.pixels.data());
    }
}
BENCHMARK(BM_SoftBall)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_SoftSprite(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    gfx::MipChain tex(pattern(128, 128, false));
    Frame f;
    // Applied right to left: the unit square is centred on the origin, scaled to 150, turned, then
    // moved. Upright, its corner (0, 0) goes to (-75, -75) and ends at (225.4, 425.6), off the
    // pixel grid.
    Affine2D xf = Affine2D::translation({300.4f, 500.6f}) *
                  Affine2D::rotation(turned ? 0.4f : 0.0f) * Affine2D::scaling({150, 150}) *
                  Affine2D::translation({-0.5f, -0.5f});
    for (auto _ : state) {
        gfx::softDrawSprite(f.view(), tex, xf, {0, 0, 1, 1}, {1, 1, 1, 1}, BlendMode::Alpha);
        benchmark::DoNotOptimize(f.pixels.data());
    }
}
// The argument picks the case: 0 draws the sprite upright, 1 turned.
BENCHMARK(BM_SoftSprite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
