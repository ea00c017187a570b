// One offscreen frame at 750 x 1334 of a full normal-mode board: the current trough
// with about sixty settled balls of mixed layers, the next trough below, the aim line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "data/level_table.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gfx.h"
#include "engine/render.h"
#include "match/trough_control.h"
#include "scenes/board_templates.h"

namespace {

using namespace eng;

constexpr int kBalls = 60;

int buildBoard() {
    Object* cam = Object::create("Main Camera");
    cam->setLocalPosition({0, -0.23f, -70});
    auto* c = cam->add<Camera>();
    c->halfHeight = 6.6f;
    c->backgroundColor = Color::bytes(255, 228, 196);
    Object* now = mf::troughTemplate().instantiate(nullptr, {0, 0, 0});
    auto* trough = now->get<mf::troughControl>();
    trough->isNowThrough = true;
    mf::troughTemplate().instantiate(nullptr, {0, -11.95f, 0})->get<mf::troughControl>()->openTop();
    trough->showAimLine(3);
    // Stage 1 sizes, small balls more often than big ones, as a real board has.
    const int layers[] = {0, 1, 0, 2, 1, 3, 0, 2, 4, 1, 5, 0};
    for (int i = 0; i < kBalls; ++i) {
        int layer = layers[i % 12];
        Object* o = mf::ballTemplate().instantiate(nullptr);
        auto* b = o->get<mf::ballControl>();
        b->initBall(layer, mf::controllerBallScale(layer), i % 3);
        o->setLocalPosition({-2.4f + 0.96f * float(i % 6), -3.9f + 0.95f * float(i / 6), 0});
        b->dropNowBall(false);
        b->hideTrail();
    }
    for (int i = 0; i < 360; ++i) engine().runFrame();  // let the pile settle
    int count = 0;
    for (auto* b : engine().findAll<mf::ballControl>()) (void)b, ++count;
    return count;
}

int boardOnce() {
    static const int balls = [] {
        setLogQuiet(true);
        EngineConfig cfg;
        cfg.headless = true;
        cfg.width = 750;
        cfg.height = 1334;
        engine().init(cfg);
        auto dir = std::filesystem::temp_directory_path() /
                   ("mf_render_board_" + std::to_string(getpid()));
        prefs().open(dir.string());
        mf::commonData::initData();
        engine().scenes().registerScene("boardBench", [](Scene&) {});
        engine().scenes().loadScene("boardBench");
        return buildBoard();
    }();
    return balls;
}

// Large draws share their rows among threads: times are the frame's wall time, CPU the
// whole process's (every drawing thread's).
void BM_RenderFullBoard(benchmark::State& state) {
    const int balls = boardOnce();
    for (auto _ : state) {
        Image img = engine().screenshot();
        benchmark::DoNotOptimize(img.pixels.data());
    }
    state.counters["balls"] = balls;
    state.counters["drawn"] = engine().render().lastDrawn();
}
BENCHMARK(BM_RenderFullBoard)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same frame with everything moving (the camera sways a hair each frame), so no ball
// or sprite is drawn twice the same way and nothing kept can be blended again: the most a
// frame of this board costs.
void BM_RenderFullBoardAllMoving(benchmark::State& state) {
    const int balls = boardOnce();
    Object* cam = engine().findAll<Camera>().front()->object();
    const Vec3 at = cam->localPosition();
    int frame = 0;
    for (auto _ : state) {
        cam->setLocalPosition(at + Vec3{(++frame % 2) ? 0.002f : -0.002f, 0, 0});
        Image img = engine().screenshot();
        benchmark::DoNotOptimize(img.pixels.data());
    }
    cam->setLocalPosition(at);
    state.counters["balls"] = balls;
}
BENCHMARK(BM_RenderFullBoardAllMoving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Frames of the board drawn through `gfx` without reading them back.
void drawBoardFrames(benchmark::State& state, std::unique_ptr<GfxDevice> gfx) {
    const int balls = boardOnce();
    for (auto _ : state) {
        gfx->beginFrame({0, 0, 0, 1});
        engine().render().draw(*gfx);
        gfx->endFrame();
    }
    state.counters["balls"] = balls;
}

// The same frame drawn as a window draws it when its renderer is SDL's software one:
// drawn as offscreen, right in the window's surface (no read-back).
void BM_RenderFullBoardSoftwareWindow(benchmark::State& state) {
    drawBoardFrames(state, GfxDevice::createSoftwareWindowLike(750, 1334));
}
BENCHMARK(BM_RenderFullBoardSoftwareWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Everything through SDL's calls on its software renderer, as such a window drew before.
void BM_RenderFullBoardSdlDrawn(benchmark::State& state) {
    drawBoardFrames(state, GfxDevice::createSdlDrawnOffscreen(750, 1334));
}
BENCHMARK(BM_RenderFullBoardSdlDrawn)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
