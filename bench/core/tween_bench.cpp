// The tween phase with a busy screen's worth of tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/tween.h"

namespace {

constexpr int kTweens = 100;
constexpr float kFrame = 1.0f / 60.0f;

void initEngine() {
    static bool done = [] {
        eng::EngineConfig cfg;
        cfg.headless = true;
        return eng::engine().init(cfg);
    }();
    (void)done;
}

// 100 objects, each moving with its own looping tween: one tween phase per iteration.
void BM_TweenPhase100Moves(benchmark::State& state) {
    initEngine();
    std::vector<eng::Object*> objs;
    for (int i = 0; i < kTweens; ++i) {
        auto* o = eng::Object::create("ball");
        eng::tw::moveLocal(o, {float(i), 5, 0}, 1)->setLoops(-1, eng::LoopType::Yoyo);
        objs.push_back(o);
    }
    eng::TweenManager& tweens = eng::engine().tweens();
    tweens.update(kFrame, kFrame);  // every tween has begun
    for (auto _ : state) tweens.update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
    eng::tw::killAll();
    for (auto* o : objs) eng::destroy(o);
    eng::engine().runFrame();
}
BENCHMARK(BM_TweenPhase100Moves);

// The same count spread over 20 sequences of 5 parts (move, scale, rotate, ...).
void BM_TweenPhase100InSequences(benchmark::State& state) {
    initEngine();
    std::vector<eng::Object*> objs;
    for (int i = 0; i < kTweens / 5; ++i) {
        auto* o = eng::Object::create("card");
        auto s = eng::tw::sequence();
        s->then(eng::tw::moveLocal(o, {1, 2, 0}, 0.5f))
            ->with(eng::tw::scale(o, 1.2f, 0.5f))
            ->then(eng::tw::rotate(o, {0, 0, 90}, 0.5f))
            ->with(eng::tw::moveLocalY(o, 0, 0.5f))
            ->then(eng::tw::scale(o, 1, 0.5f));
        s->setLoops(-1, eng::LoopType::Yoyo);
        objs.push_back(o);
    }
    eng::TweenManager& tweens = eng::engine().tweens();
    tweens.update(kFrame, kFrame);
    for (auto _ : state) tweens.update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
    eng::tw::killAll();
    for (auto* o : objs) eng::destroy(o);
    eng::engine().runFrame();
}
BENCHMARK(BM_TweenPhase100InSequences);

}  // namespace
