#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/gfx.h"
#include "engine/painter.h"

namespace eng {
namespace {

constexpr int kW = 750, kH = 1334;

struct Scene {
    SpritePtr background;
    std::vector<SpritePtr> balls;
};

Scene makeScene() {
    Scene s;
    Image bg(kW, kH);
    Painter(bg).fillRect({0, 0, kW, kH}, Paint::linear({0, 0}, {0, kH}, Color::bytes(255, 236, 210),
                                                       Color::bytes(250, 190, 160)));
    s.background = Sprite::make("bg", std::move(bg));
    for (int i = 0; i < 10; ++i) {
        Image img(128, 128);
        Painter p(img);
        Color c = Color::bytes(40 + i * 20, 200 - i * 15, 120 + i * 10);
        p.fillCircle({64, 64}, 60,
                     Paint::radial({50, 45}, 70, lerp(c, Color(1, 1, 1, 1), 0.4f), c));
        TextStyle ts;
        ts.sizePx = 44;
        ts.align = kAlignCenter;
        ts.outlineWidth = 3;
        p.drawText(std::to_string(2 << i), {64, 64}, ts);
        s.balls.push_back(Sprite::make("ball", std::move(img)));
    }
    return s;
}

// A busy match frame: a background, 79 balls of many sizes and turns, 20 texts of
// which two change every frame (score and gold counters).
void drawFrame(GfxDevice& dev, const Scene& s, int frame) {
    dev.beginFrame(Color(0, 0, 0, 1));
    dev.drawSprite(*s.background, Rect{0, 0, kW, kH});
    for (int i = 0; i < 79; ++i) {
        float size = 60.0f + float((i * 37) % 90);
        Vec2 at{40.0f + float((i * 97) % 680), 200.0f + float((i * 53) % 1000)};
        Affine2D xf = Affine2D::translation(at) *
                      Affine2D::rotation(float(i) * 0.4f + float(frame) * 0.02f) *
                      Affine2D::scaling(size) * Affine2D::translation({-0.5f, -0.5f});
        dev.drawSprite(*s.balls[size_t(i) % s.balls.size()], xf);
    }
    TextOptions opt;
    opt.sizePx = 28;
    opt.align = kAlignCenter;
    for (int i = 0; i < 18; ++i)
        dev.drawText(parseRichText("<color=#5275ae>最高分数:</color>" + std::to_string(i * 111)),
                     {0, float(60 + i * 60), kW, 40}, opt);
    opt.outlineWidth = 2;
    dev.drawText(std::to_string(1000 + frame), {0, 10, kW, 40}, opt, Color(1, 1, 1, 1));
    dev.drawText(std::to_string(500 + frame % 7), {500, 10, 200, 40}, opt, Color(1, 0.8f, 0.2f, 1));
    dev.endFrame();
}

// Frames of the scene drawn through `dev`, the first (the uploads) outside the timing.
void drawFrames(benchmark::State& state, std::unique_ptr<GfxDevice> dev) {
    Scene s = makeScene();
    int frame = 0;
    drawFrame(*dev, s, frame++);
    for (auto _ : state) {
        drawFrame(*dev, s, frame++);
        benchmark::DoNotOptimize(dev->frameCount());
    }
}

void BM_OffscreenFrame750x1334(benchmark::State& state) {
    drawFrames(state, GfxDevice::createOffscreen(kW, kH));
}
BENCHMARK(BM_OffscreenFrame750x1334)->Unit(benchmark::kMillisecond);

void BM_OffscreenFrameAndReadback(benchmark::State& state) {
    auto dev = GfxDevice::createOffscreen(kW, kH);
    Scene s = makeScene();
    int frame = 0;
    drawFrame(*dev, s, frame++);
    for (auto _ : state) {
        drawFrame(*dev, s, frame++);
        Image img = dev->readPixels();
        benchmark::DoNotOptimize(img.pixels.data());
    }
}
BENCHMARK(BM_OffscreenFrameAndReadback)->Unit(benchmark::kMillisecond);

// Reading a drawn frame back into an image, alone.
void BM_Readback750x1334(benchmark::State& state) {
    auto dev = GfxDevice::createOffscreen(kW, kH);
    Scene s = makeScene();
    drawFrame(*dev, s, 0);
    for (auto _ : state) {
        Image img = dev->readPixels();
        benchmark::DoNotOptimize(img.pixels.data());
    }
}
BENCHMARK(BM_Readback750x1334)->Unit(benchmark::kMillisecond);

// What a window on SDL's software renderer adds to a frame drawn in memory: clearing
// and presenting an empty frame, against clearing alone.
void BM_EmptyFrame750x1334(benchmark::State& state) {
    auto dev = state.range(0) ? GfxDevice::createSoftwareWindowLike(kW, kH)
                              : GfxDevice::createOffscreen(kW, kH);
    for (auto _ : state) {
        dev->beginFrame(Color(0.2f, 0.3f, 0.4f, 1));
        dev->endFrame();
    }
    state.SetLabel(state.range(0) ? "software window" : "offscreen");
}
BENCHMARK(BM_EmptyFrame750x1334)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same frame through SDL's own calls on its software renderer: the price of the
// offscreen device's better filtering.
void BM_SdlDrawnFrame750x1334(benchmark::State& state) {
    drawFrames(state, GfxDevice::createSdlDrawnOffscreen(kW, kH));
}
BENCHMARK(BM_SdlDrawnFrame750x1334)->Unit(benchmark::kMillisecond);

// The same frame in a window on the dummy driver, whose renderer is SDL's software one:
// drawn as offscreen, right in the window's surface, then presented.
void BM_DummyWindowFrame750x1334(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no dummy video driver");
        return;
    }
    std::string err;
    auto dev = GfxDevice::createWindow("bench", kW, kH, &err);
    if (!dev) {
        state.SkipWithError(err.c_str());
        return;
    }
    Scene s = makeScene();
    int frame = 0;
    drawFrame(*dev, s, frame++);
    for (auto _ : state) {
        drawFrame(*dev, s, frame++);
        benchmark::DoNotOptimize(dev->frameCount());
    }
    dev.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_DummyWindowFrame750x1334)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
