// Headless autoplay, no rendering: how many frames a second the bot and the game run,
// with and without the invariant check; and one frame of a full board, the trough piled
// up to its dead line, with and without the check.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "app/check.h"
#include "balls/ball_control.h"
#include "data/common_data.h"
#include "engine/engine.h"
#include "headless_game.h"
#include "match/game_manage.h"
#include "scenes/game.h"
#include "screens/main_manage.h"
#include "tests/game/match_setup.h"

namespace {

// A trough piled up to its dead line holds about this many balls of the first stages.
constexpr size_t kFullBoard = 45;

struct Game {
    app::Autoplay bot{"normal", 1};
    mf::invariantCheck check;
    int64_t frames = 0;
};

Game& game() {
    static Game* g = [] {
        bench_game::bootHeadlessGame("autoplay_bench", "record");
        return new Game;
    }();
    return *g;
}

// One frame as --autoplay runs it, checked as --check does when `checked`.
void frame(Game& g, bool checked) {
    g.bot.step();
    eng::engine().runFrame();
    ++g.frames;
    if (checked) benchmark::DoNotOptimize(g.check.afterFrame());
}

size_t boardBalls() {
    mf::gameManage* gm = mf::gameManage::instance.get();
    return gm ? gm->BallList.size() : 0;
}

void BM_AutoplayFrame(benchmark::State& state) {
    Game& g = game();
    bool checked = state.range(0) != 0;
    g.check.reset();
    double balls = 0;
    for (auto _ : state) {
        frame(g, checked);
        balls += double(boardBalls());
    }
    state.SetItemsProcessed(state.iterations());  // frames: items/s is frames per second
    state.counters["balls"] = balls / double(state.iterations());
}
BENCHMARK(BM_AutoplayFrame)
    ->ArgName("check")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5.0);

// The bot's share of a frame: the same autoplayed game, timed with the bot's look at
// the screen (bot:1) and without it (bot:0: the bot still plays, untimed).
void BM_AutoplayBotShare(benchmark::State& state) {
    Game& g = game();
    bool timeBot = state.range(0) != 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        g.bot.step();
        Clock::time_point t1 = Clock::now();
        eng::engine().runFrame();
        Clock::time_point t2 = Clock::now();
        ++g.frames;
        Clock::duration spent = (t2 - t1) + (timeBot ? t1 - t0 : Clock::duration{});
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
}
BENCHMARK(BM_AutoplayBotShare)
    ->ArgName("bot")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5.0);

// Balls that grew this far below the mission are taken out while the board fills, so
// merges never make the mission ball and the pile stays one of the stage's new balls.
constexpr int kTakeOutBelowMission = 2;
constexpr int kFillLayers = 9;

void takeOutGrown(mf::gameManage& gm) {
    for (size_t i = gm.BallList.size(); i-- > 0;) {
        auto* b = gm.BallList[i] ? gm.BallList[i]->get<mf::ballControl>() : nullptr;
        if (b && b->getLayer() >= gm.match().targetBallLayer() - kTakeOutBelowMission &&
            !b->isCompositing)
            gm.destoryBall(gm.BallList[i].get());
    }
}

// The bot plays on until a stage is in play; then the board is filled by dropping ball
// after ball at spread places, the layers taking turns, the stage held open the way a growing
// mission ball holds it (readyWin), so the pile can reach the dead line without failing the stage.
bool fillBoard(Game& g) {
    auto inPlay = [] {
        mf::gameManage* gm = mf::gameManage::instance.get();
        mf::mainManage* hud = mf::mainManage::instance.get();
        return gm && hud && hud->object()->activeInTree() && gm->match().gameState() == 0 &&
               gm->nowBall && eng::engine().time().timeScale == 1;
    };
    for (int i = 0; i < 20000 && !inPlay(); ++i) frame(g, false);
    if (!inPlay()) return false;
    mf::gameManage& gm = *mf::gameManage::instance.get();
    mf::setMatch(gm.match(), [&](mf::matchModel::values& v) { v.readyWin = true; });
    // Nine layers in play, as from stage 3 on, whatever stage the bot has reached.
    mf::setMatch(gm.match(), [&](mf::matchModel::values& v) {
        v.targetBallLayer = kFillLayers + kTakeOutBelowMission;
    });
    for (int drop = 0; drop < 3000 && gm.BallList.size() < kFullBoard; ++drop) {
        for (int i = 0; i < 90 && !gm.nowBall; ++i) {
            eng::engine().runFrame();
            takeOutGrown(gm);
        }
        if (gm.match().gameState() != 0 || !gm.nowBall) return false;
        // No level-up screen in the middle: it would freeze the match.
        mf::commonData::changeUnsaved().dropBallNums = 0;
        // Layers in turn, so that neighbours seldom match and the pile grows.
        gm.setNowBall(drop % kFillLayers);
        gm.moveNowBall(-2.2f + 4.4f * float((drop * 7) % 11) / 10);
        gm.dropNowBall();
        eng::engine().runFrame();
        takeOutGrown(gm);
    }
    // Let the last drops land and the pile settle.
    for (int i = 0; i < 180; ++i) {
        eng::engine().runFrame();
        takeOutGrown(gm);
    }
    return gm.match().gameState() == 0 && gm.BallList.size() >= kFullBoard - 5;
}

void BM_FullBoardFrame(benchmark::State& state) {
    Game& g = game();
    static const bool full = fillBoard(g);
    if (!full) {
        state.SkipWithError("the board could not be filled");
        return;
    }
    bool checked = state.range(0) != 0;
    g.check.reset();
    double balls = 0;
    for (auto _ : state) {
        eng::engine().runFrame();
        if (checked) benchmark::DoNotOptimize(g.check.afterFrame());
        balls += double(boardBalls());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["balls"] = balls / double(state.iterations());
}
BENCHMARK(BM_FullBoardFrame)
    ->ArgName("check")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

}  // namespace
