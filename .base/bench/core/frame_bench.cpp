// One engine frame, headless and without rendering: 200 objects with a per-frame
// behaviour, 100 of them tweening.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/tween.h"

namespace {

struct Spinner : eng::Component {
    float angle = 0;
    void update() override { angle += eng::engine().time().deltaTime; }
};

void BM_EngineFrame(benchmark::State& state) {
    eng::EngineConfig cfg;
    cfg.headless = true;
    eng::setLogQuiet(true);
    // The library may call this function several times while it settles on an iteration count; the
    // static keeps engine start-up to one attempt per process and remembers its result.
    static bool ok = eng::engine().init(cfg);
    if (!ok) {
        state.SkipWithError("engine did not start");
        return;
    }
    auto& scenes = eng::engine().scenes();
    scenes.registerScene("bench", [](eng::Scene&) {
        for (int i = 0; i < 200; ++i) {
            eng::Object* o = eng::Object::create("o" + std::to_string(i));
            o->add<Spinner>();
            // Even indices get a tween, which makes 100 of the 200. Endless loops keep them all
            // playing, so the load does not thin out however many frames are timed.
            if (i % 2 == 0)
                eng::tw::moveLocal(o, {float(i % 7), float(i % 5), 0}, 2.0f)
                    ->setLoops(-1, eng::LoopType::Yoyo);
        }
    });
    scenes.loadScene("bench");
    for (auto _ : state) eng::engine().runFrame();
    state.counters["objects"] = 200;
    // Read after the timed loop, so it reports the tweens still playing then.
    state.counters["tweens"] = double(eng::engine().tweens().playingCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
