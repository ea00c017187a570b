// One fixed physics step with a full trough: 100 balls piled in a box 6 units wide.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics.h"

using namespace eng;

namespace {

// A behaviour that listens, like the game's balls do, so reports cost what they cost.
struct Listener : Component {
    int heard = 0;
    void onContactBegin(const Contact&) override { ++heard; }
    void onContactStay(const Contact&) override { ++heard; }
};

std::vector<Object*> pile(int count, float radius) {
    static bool started = [] {
        EngineConfig cfg;
        cfg.headless = true;
        setLogQuiet(true);
        engine().init(cfg);
        engine().scenes().registerScene("bench", [](Scene&) {});
        return true;
    }();
    (void)started;
    engine().scenes().loadScene("bench");
    engine().runFrame();  // frees the previous pile
    Object::create("floor")->add<BoxShape>()->setSize({8, 1});
    for (float x : {-3.5f, 3.5f}) {
        Object* wall = Object::create("wall");
        wall->setPosition({x, 10, 0});
        wall->add<BoxShape>()->setSize({1, 20});
    }
    std::vector<Object*> balls;
    for (int i = 0; i < count; ++i) {
        Object* b = Object::create("ball");
        b->setPosition(
            {-2.5f + float(i % 7) * 0.8f + float(i % 3) * 0.02f, 1 + float(i / 7) * 0.8f, 0});
        b->add<Body>();
        b->add<CircleShape>()->setRadius(radius);
        b->add<Listener>();
        balls.push_back(b);
    }
    for (int i = 0; i < 1500; ++i) engine().physics().step(0.02f);  // 30 s: settled, asleep
    return balls;
}

// The pile at rest: Box2D has put the settled island to sleep; reports still go out.
void BM_StepRestingPile(benchmark::State& state) {
    pile(int(state.range(0)), 0.35f);
    for (auto _ : state) engine().physics().step(0.02f);
}
BENCHMARK(BM_StepRestingPile)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same pile kept awake, as after a drop or a merge shakes it.
void BM_StepAwakePile(benchmark::State& state) {
    std::vector<Object*> balls = pile(int(state.range(0)), 0.35f);
    std::vector<Body*> bodies;
    for (Object* b : balls) bodies.push_back(b->get<Body>());
    for (auto _ : state) {
        for (Body* rb : bodies) rb->wakeUp();
        engine().physics().step(0.02f);
    }
}
BENCHMARK(BM_StepAwakePile)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
