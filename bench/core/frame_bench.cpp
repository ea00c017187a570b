// One engine frame, headless and without rendering: 200 objects with a per-frame
// behaviour, 100 of them tweening.
#include <benchmark/benchmark.h>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/pointer_area.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"

namespace {

// The headless engine, started once for every benchmark here.
bool startEngine(benchmark::State& state) {
    static const bool ok = [] {
        eng::EngineConfig cfg;
        cfg.headless = true;
        eng::setLogQuiet(true);
        return eng::engine().init(cfg);
    }();
    if (!ok) state.SkipWithError("engine did not start");
    return ok;
}

struct Spinner : eng::Component {
    float angle = 0;
    void update() override { angle += eng::engine().time().deltaTime; }
};

void BM_EngineFrame(benchmark::State& state) {
    if (!startEngine(state)) return;
    auto& scenes = eng::engine().scenes();
    scenes.registerScene("bench", [](eng::Scene&) {
        for (int i = 0; i < 200; ++i) {
            eng::Object* o = eng::Object::create("o" + std::to_string(i));
            o->add<Spinner>();
            if (i % 2 == 0)
                eng::tw::moveLocal(o, {float(i % 7), float(i % 5), 0}, 2.0f)
                    ->setLoops(-1, eng::LoopType::Yoyo);
        }
    });
    scenes.loadScene("bench");
    for (auto _ : state) eng::engine().runFrame();
    state.counters["objects"] = 200;
    state.counters["tweens"] = double(eng::engine().tweens().playingCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// A pointer move while a press is held, over a screen of 3 canvases with 40 images each
// (a menu's worth): the lookup of what lies under the pointer.
void BM_PointerMoveOverUi(benchmark::State& state) {
    if (!startEngine(state)) return;
    auto& scenes = eng::engine().scenes();
    scenes.registerScene("ui bench", [](eng::Scene&) {
        for (int c = 0; c < 3; ++c) {
            eng::Object* canvas = eng::Object::create("canvas" + std::to_string(c));
            canvas->add<eng::Canvas>()->drawOrder = c;
            for (int i = 0; i < 40; ++i) {
                eng::Object* o = eng::Object::create("img" + std::to_string(i), canvas);
                o->add<eng::UiRect>()->rectSize = {60, 60};
                o->setLocalPosition({float(i % 8) * 80 - 300, float(i / 8) * 80 - 200, 0});
                o->add<eng::UiImage>();
                if (i % 5 == 0) o->add<eng::PointerArea>();
            }
        }
    });
    scenes.loadScene("ui bench");
    eng::engine().runFrame();
    auto& ui = eng::engine().ui();
    ui.dispatch({eng::PointerPhase::Down, {75, 867}});  // on the first image, a receiver
    if (!ui.pressedReceiver()) state.SkipWithError("the press reached no receiver");
    float x = 0;
    for (auto _ : state) {
        x = x > 700 ? 0 : x + 7;
        ui.dispatch({eng::PointerPhase::Move, {x, 500}});
    }
    ui.dispatch({eng::PointerPhase::Up, {x, 500}});
}
BENCHMARK(BM_PointerMoveOverUi)->Unit(benchmark::kMicrosecond);
