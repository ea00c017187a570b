// One world frame at the phone's reference size: a full trough of balls, some sprites
// and two effects, drawn offscreen.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gfx.h"
#include "engine/mesh_renderer.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/sprite_renderer.h"

namespace {

using namespace eng;

constexpr int kW = 750, kH = 1334;

SpritePtr faceSprite(int size) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = img.at(x, y);
            // Compares squared distances, so no root is needed. For size 128 the limit is 16384 /
            // 6 = 2730, a radius of about 52 pixels around (64, 64); everything beyond it, corners
            // included, gets the darker orange.
            bool ring = ((x - size / 2) * (x - size / 2) + (y - size / 2) * (y - size / 2)) >
                        (size * size) / 6;
            p[0] = ring ? 250 : 255, p[1] = ring ? 120 : 240, p[2] = ring ? 40 : 200, p[3] = 255;
        }
    return Sprite::make("face", std::move(img), float(size));
}

void buildScene() {
    // Both benchmarks call this, and the library may enter each more than once. The flag keeps one
    // engine start and one set of objects, where a repeat would pile a second scene on the first
    // and inflate the timings.
    static bool built = false;
    if (built) return;
    built = true;
    EngineConfig cfg;
    cfg.headless = true;
    cfg.width = kW;
    cfg.height = kH;
    setLogQuiet(true);
    engine().init(cfg);
    auto* cam = Object::create("camera")->add<Camera>();
    cam->object()->setPosition({0, 0, -70});
    cam->halfHeight = 6.6f;
    SpritePtr face = faceSprite(128);
    for (int i = 0; i < 60; ++i) {
        auto* ball = Object::create("ball")->add<MeshRenderer>();
        ball->material() = Material{face, Color{1, 1, 1, 1}};
        // Scales run from 0.6 to 1.3 in steps of 0.1, repeating every eight balls.
        float d = 0.6f + 0.1f * float(i % 8);
        ball->object()->setLocalScale({d, d, d});
        // Ten columns 0.65 apart and six rows 0.9 apart: ball 59 lands at x = 2.85, y = -1.0.
        ball->object()->setPosition(
            {-3.0f + float(i % 10) * 0.65f, -5.5f + float(i / 10) * 0.9f, 0});
        ball->object()->setLocalEulerAngles({float(i * 17), float(i * 29), float(i * 41)});
    }
    SpritePtr plate = Sprite::make("plate", Image(64, 64), 100);
    for (int i = 0; i < 10; ++i) {
        auto* sr = Object::create("sprite")->add<SpriteRenderer>();
        sr->sprite = plate;
        sr->color = Color{0.3f, 0.4f, 0.9f, 0.8f};
        sr->size = Vec2{6.5f, 0.3f};
        // The strips lie at z = 1, the balls at 0 and the effects at -0.5. With the camera at z =
        // -70, the strips are farthest from it and the effects nearest.
        sr->object()->setPosition({0, -6.0f + float(i) * 1.2f, 1});
    }
    for (int i = 0; i < 2; ++i) {
        auto* ps = Object::create("effect")->add<ParticleEffect>();
        ps->looping = true;
        ps->duration = 1;
        // With no steady rate, the particles come from the burst alone, repeated as the effect
        // loops.
        ps->emission.rateOverTime = 0;
        ps->emission.bursts = {{0, 60}};
        ps->startLifetime = MinMax(0.6f, 1.2f);
        ps->startSpeed = MinMax(1, 4);
        ps->startSize = MinMax(0.1f, 0.3f);
        // One effect of each blend mode, so both blending paths are part of the measured frame.
        ps->blend = i == 0 ? BlendMode::Additive : BlendMode::Alpha;
        ps->object()->setPosition({i == 0 ? -1.5f : 1.5f, 1, -0.5f});
    }
    // Let the effects fill up.
    for (int f = 0; f < 30; ++f) engine().runFrame();
}

void BM_WorldFrame(benchmark::State& state) {
    buildScene();
    auto gfx = GfxDevice::createOffscreen(kW, kH);
    for (auto _ : state) {
        gfx->beginFrame(Color{0, 0, 0, 1});
        // Only drawing is timed: no engine frame runs in the loop, so the effects do not advance
        // and each iteration draws the same scene.
        engine().render().draw(*gfx);
    }
    state.counters["drawn"] = engine().render().lastDrawn();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond);

void BM_Simulate(benchmark::State& state) {
    buildScene();
    // Advances the shared effects by a sixtieth of a second per iteration without drawing, so they
    // do not return to their earlier state afterwards.
    for (auto _ : state) engine().render().simulate(1.0f / 60);
}
BENCHMARK(BM_Simulate)->Unit(benchmark::kMicrosecond);

}  // namespace
