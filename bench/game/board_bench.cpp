// One frame of a full normal board, without rendering: the real game booted headless,
// a stage-1 match running, and 60 live number balls resting in the trough with merges
// going on. Balls that merge away are put back from just below the dead line, and balls
// that grow to layer 4 are taken out, so the pile stays full and never reaches the
// mission. Sixty balls fill the trough up to its dead line; the stage is held open the
// way the growth of a mission ball holds it (readyWin), so the line goes on counting
// every step without ending the stage.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "match/game_manage.h"
#include "scenes/game.h"
#include "screens/menu_manage.h"

namespace {

constexpr int kBalls = 60;
constexpr int kLowLayer = 0, kHighLayer = 3;  // new balls: layers 0..2, the smallest
constexpr int kRemoveFrom = 4;                // grown this far, a ball leaves the trough
// Where new balls come in: across the trough, under the dead line (2.95).
constexpr float kSpawnY = 2.3f, kSpawnHalfWidth = 2.4f;
constexpr int kSpawnColumns = 7;

bool runUntil(bool (*done)(), int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) eng::engine().runFrame();
    return done();
}

// A live ball of a random small layer let in across the trough; the columns take turns
// so that balls let in one after the other do not land on each other.
void addBall() {
    static int column = 0;
    int i = column++ % kSpawnColumns;
    mf::gameManage& gm = *mf::gameManage::instance.get();
    int layer = eng::rng().range(kLowLayer, kHighLayer);
    float x = -kSpawnHalfWidth + float(i) * (2 * kSpawnHalfWidth / (kSpawnColumns - 1));
    float y = kSpawnY;
    eng::GameObject* obj = gm.Ball->instantiate(gm.models.get(), {x, y, 0});
    auto* b = obj->get<mf::ballControl>();
    b->initBall(layer, gm.ballScaleOf(layer), -1);
    b->dropNowBall(false);
    b->ballState = 0;
    gm.BallList.emplace_back(obj);
}

// Takes out grown balls and lets in up to one row of new ones, towards kBalls; returns
// how many came in.
int topUp() {
    mf::gameManage& gm = *mf::gameManage::instance.get();
    for (size_t i = gm.BallList.size(); i-- > 0;) {
        auto* b = gm.BallList[i] ? gm.BallList[i]->get<mf::ballControl>() : nullptr;
        if (b && b->getLayer() >= kRemoveFrom && !b->isCompositing)
            gm.destoryBall(gm.BallList[i].get());
    }
    int added = 0;
    while (added < kSpawnColumns && int(gm.BallList.size()) < kBalls) {
        addBall();
        ++added;
    }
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
    r.level = 1;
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

    mf::gameManage::instance->readyWin = true;
    // Let the board settle into a resting pile, topping it up as balls merge.
    for (int i = 0; i < 600; ++i) {
        if (i % 10 == 0) topUp();
        eng::engine().runFrame();
    }
    return mf::gameManage::instance->gameState == 0;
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
        if (gm.gameState != 0) {
            state.SkipWithError("the stage ended: the board is no longer in play");
            break;
        }
    }
    state.counters["balls"] = ballsSum / double(frames);
    // Balls put back per frame: each one replaces a merge (or a grown ball taken out).
    state.counters["merges_per_s"] = benchmark::Counter(double(added) * 60 / double(frames));
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
