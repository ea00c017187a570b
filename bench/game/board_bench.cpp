// One frame of a full normal board, without rendering: the real game booted headless,
// a match running, and 60 live number balls resting in a box with merges going on.
//
// One trough holds about two dozen balls, so the board is kept in a wide box of its own
// beside the trough; everything else (the controller, the ball behaviours, physics,
// tweens, timers, the HUD) is the game's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "match/game_manage.h"
#include "scenes/game.h"
#include "screens/menu_manage.h"

namespace {

constexpr int kBalls = 60;
// Stage 25: base layer 22, mission 30, so merges among the small layers never win.
constexpr int kLevel = 25;
constexpr int kLowLayer = 22, kHighLayer = 26;  // new balls: 22..25
constexpr int kRemoveFrom = 28;                 // grown this far, a ball leaves the box
constexpr float kBoxX = 40, kBoxHalfWidth = 7, kBoxFloor = -10, kBoxTop = 14;

bool runUntil(bool (*done)(), int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) eng::engine().runFrame();
    return done();
}

void wall(eng::GameObject* parent, float x, float y, float w, float h) {
    eng::GameObject* o = eng::GameObject::create("benchWall", parent);
    o->setLocalPosition({x, y, 0});
    o->add<eng::BoxCollider2D>()->setSize({w, h});
}

// A live ball of a random small layer dropped into the box from above.
void addBall(int i) {
    mf::gameManage& gm = *mf::gameManage::instance.get();
    int layer = eng::rng().range(kLowLayer, kHighLayer);
    float x = kBoxX - kBoxHalfWidth + 1.2f + float(i % 6) * 2.3f;
    float y = kBoxTop - 1.5f - float(i / 6 % 4) * 2.3f;
    eng::GameObject* obj = gm.Ball->instantiate(gm.models.get(), {x, y, 0});
    auto* b = obj->get<mf::ballControl>();
    b->initBall(layer, gm.ballScaleOf(layer), -1);
    b->dropNowBall(false);
    b->ballState = 0;
    gm.BallList.emplace_back(obj);
}

// Keeps the board at kBalls balls of moderate size; returns the merges since last time.
int topUp() {
    mf::gameManage& gm = *mf::gameManage::instance.get();
    for (size_t i = gm.BallList.size(); i-- > 0;) {
        auto* b = gm.BallList[i] ? gm.BallList[i]->get<mf::ballControl>() : nullptr;
        if (b && b->getLayer() >= kRemoveFrom && !b->isCompositing)
            gm.destoryBall(gm.BallList[i].get());
    }
    int added = 0;
    for (int i = 0; int(gm.BallList.size()) < kBalls; ++i, ++added) addBall(i);
    return added;
}

bool setUp() {
    eng::setLogQuiet(true);
    eng::EngineConfig cfg;
    cfg.headless = true;
    if (!eng::engine().init(cfg)) return false;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mf_board_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    eng::prefs().open(dir.string());
    mf::gameData r;
    r.level = kLevel;
    eng::prefs().setString("gameData", r.toJson());
    mf::GameOptions o;
    o.host = "none";
    o.dataDir = dir.string();
    mf::installGame(o);
    if (!runUntil([] { return mf::menuManage::instance.get() != nullptr; }, 900)) return false;
    for (int i = 0; i < 3; ++i) eng::engine().runFrame();
    auto start = eng::UiSystem::buttonsBoundTo("menuManage.onStartClick");
    if (start.empty()) return false;
    start[0]->click();
    for (int i = 0; i < 10; ++i) eng::engine().runFrame();

    mf::gameManage& gm = *mf::gameManage::instance.get();
    eng::GameObject* box = eng::GameObject::create("benchBox", gm.models.get());
    box->setLocalPosition({kBoxX, 0, 0});
    wall(box, 0, kBoxFloor - 0.5f, 2 * kBoxHalfWidth + 2, 1);
    wall(box, -kBoxHalfWidth - 0.5f, (kBoxFloor + kBoxTop) / 2, 1, kBoxTop - kBoxFloor);
    wall(box, kBoxHalfWidth + 0.5f, (kBoxFloor + kBoxTop) / 2, 1, kBoxTop - kBoxFloor);
    // Let the board settle into a resting pile, topping it up as balls merge.
    for (int i = 0; i < 600; ++i) {
        if (i % 10 == 0) topUp();
        eng::engine().runFrame();
    }
    return true;
}

void BM_FullBoardFrame(benchmark::State& state) {
    static const bool ready = setUp();
    if (!ready) {
        state.SkipWithError("the game did not boot into a match");
        return;
    }
    mf::gameManage& gm = *mf::gameManage::instance.get();
    double ballsSum = 0;
    int64_t frames = 0, added = 0;
    for (auto _ : state) {
        eng::engine().runFrame();
        state.PauseTiming();
        ballsSum += double(gm.BallList.size());
        ++frames;
        added += topUp();
        state.ResumeTiming();
    }
    state.counters["balls"] = ballsSum / double(frames);
    // Balls put back per frame: each one replaces a merge (or a grown ball taken out).
    state.counters["merges_per_s"] = benchmark::Counter(double(added) * 60 / double(frames));
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
