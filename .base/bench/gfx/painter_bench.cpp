/*
 * Times three painting jobs: a complete ball face, one large translucent circle and a blur. The
 * face is built from many painter calls on a new image each pass, so its time includes creating
 * the image. The other two reuse one image, which keeps that cost out. Each pass hands the pixels
 * to DoNotOptimize so the painting cannot be dropped as unused.
 */
#include <benchmark/benchmark.h>

#include "engine/painter.h"

namespace eng {
namespace {

// A finished ball face as the game paints one: drop shadow, shaded sphere, rim, gloss
// and an outlined, shadowed label.
void paintBallFace(Image& img, const char* label) {
    Painter p(img);
    // Sizes are fractions of the width, so a square image is expected. At 256 the radius is
    // 117.76, leaving about 10 pixels around the ball for the shadow.
    float s = float(img.width), r = s * 0.46f;
    Vec2 c{s * 0.5f, s * 0.5f};
    Color base = Color::bytes(80, 170, 255);
    Color light = lerp(base, Color(1, 1, 1, 1), 0.45f), dark = lerp(base, Color(0, 0, 0, 1), 0.35f);
    p.drawShadow(Path().addCircle(c, r), Color(0, 0, 0, 0.35f), {0, s * 0.015f}, s * 0.05f);
    p.fillCircle(c, r,
                 Paint::radialFocal(c, r, c + Vec2{-r * 0.35f, -r * 0.4f},
                                    {{0, light}, {0.6f, base}, {1, dark}}));
    // The radius is pulled in by half the stroke width, so the rim's outer edge meets the ball's
    // edge.
    p.strokeCircle(c, r - s * 0.01f, s * 0.02f, Color(1, 1, 1, 0.35f));
    p.fillEllipse(c + Vec2{-r * 0.25f, -r * 0.5f}, {r * 0.45f, r * 0.22f},
                  Paint::linear(c + Vec2{0, -r * 0.75f}, c + Vec2{0, -r * 0.25f},
                                Color(1, 1, 1, 0.7f), Color(1, 1, 1, 0)));
    TextStyle ts;
    ts.sizePx = s * 0.34f;
    ts.align = kAlignCenter;
    ts.outlineWidth = s * 0.025f;
    ts.outlineColor = dark;
    ts.shadowColor = Color(0, 0, 0, 0.4f);
    ts.shadowOffset = {0, s * 0.015f};
    ts.shadowBlur = s * 0.03f;
    p.drawText(label, c, ts);
}

void BM_PaintBallFace256(benchmark::State& state) {
    // 87 is the face's label size, 256 * 0.34, in whole pixels.
    measureText("2048", 87);  // fonts open once, outside the timing
    for (auto _ : state) {
        Image img(256, 256);
        paintBallFace(img, "2048");
        benchmark::DoNotOptimize(img.pixels.data());
    }
}
BENCHMARK(BM_PaintBallFace256)->Unit(benchmark::kMillisecond);

void BM_FillCircle512(benchmark::State& state) {
    Image img(512, 512);
    for (auto _ : state) {
        Painter(img).fillCircle({256, 256}, 250, Color(1, 0, 0, 0.5f));
        benchmark::DoNotOptimize(img.pixels.data());
    }
}
BENCHMARK(BM_FillCircle512)->Unit(benchmark::kMillisecond);

void BM_BlurImage512(benchmark::State& state) {
    Image img(512, 512);
    Painter(img).fillCircle({256, 256}, 150, Color(1, 1, 1, 1));
    for (auto _ : state) {
        // Each pass blurs the previous result, so the picture softens while its size stays the
        // same.
        blurImage(img, 20);
        benchmark::DoNotOptimize(img.pixels.data());
    }
}
BENCHMARK(BM_BlurImage512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
