// One frame of a full normal board, without rendering: the real game booted headless
// and a stage-1 match running, the stage held open the way the growth of a mission ball
// holds it (readyWin), so the dead line goes on counting every step without ending it.
//
// BM_FullBoardAtPlayerPace: sixty live balls resting in the trough up to its dead line,
// a ball dropped every second as a player at full speed drops them, merges where the
// drops land. BM_FullBoardFrame: a merge storm no game reaches: sixty small balls
// topped up every frame from just below the dead line, ~46 merges a second, balls grown
// to layer 4 taken out so the pile never reaches the mission.
//
// BM_RestingBoardFrame: the same sixty-ball pile left alone until every ball sleeps: what
// a frame costs while the player thinks. BM_RawRestingPileStep: one step of a bare Box2D
// world holding the same balls (positions, radii, materials) in a box, sleeping on: what
// stepping the pile costs by itself. The game leaves Box2D out of a step where every body
// sleeps and nothing changed, so its frame is then mostly the stay reports every
// touching pair still gets, and the frame's passes.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "headless_game.h"
#include "match/game_manage.h"
#include "scenes/board_templates.h"
#include "scenes/game.h"
#include "screens/menu_manage.h"
#include "tests/game/match_setup.h"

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

// A live number ball of `layer` on the board at (x, y), as a restored board makes them.
void placeBall(int layer, float x, float y) {
    mf::gameManage& gm = *mf::gameManage::instance();
    eng::Object* obj = gm.Ball->instantiate(gm.models.get(), {x, y, 0});
    auto* b = obj->get<mf::ballControl>();
    b->initBall(layer, gm.ballScaleOf(layer), -1);
    b->dropNowBall(false);
    b->ballState = mf::ballStage::live;
    gm.BallList.emplace_back(obj);
}

// A live ball of a random small layer let in across the trough; the columns take turns
// so that balls let in one after the other do not land on each other.
void addBall() {
    static int column = 0;
    int i = column++ % kSpawnColumns;
    int layer = eng::rng().range(kLowLayer, kHighLayer);
    float x = -kSpawnHalfWidth + float(i) * (2 * kSpawnHalfWidth / (kSpawnColumns - 1));
    placeBall(layer, x, kSpawnY);
}

// Takes out grown balls and lets in up to one row of new ones, towards kBalls; returns
// how many came in.
int topUp() {
    mf::gameManage& gm = *mf::gameManage::instance();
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
    const std::string dir = bench_game::bootHeadlessGame("board_bench", "none", [] {
        mf::gameData r;
        r.level = 1;
        eng::prefs().setString("gameData", r.toJson());
    });
    if (dir.empty()) return false;
    if (!runUntil([] { return mf::menuManage::instance() != nullptr; }, 900)) return false;
    for (int i = 0; i < 3; ++i) eng::engine().runFrame();
    auto start = eng::UiSystem::buttonsBoundTo("menuManage.onStartClick");
    if (start.empty()) return false;
    start[0]->click();
    for (int i = 0; i < 10; ++i) eng::engine().runFrame();

    mf::setMatch(mf::gameManage::instance()->match(),
                 [&](mf::matchModel::values& v) { v.readyWin = true; });
    // Let the board settle into a resting pile, topping it up as balls merge.
    for (int i = 0; i < 600; ++i) {
        if (i % 10 == 0) topUp();
        eng::engine().runFrame();
    }
    return mf::gameManage::instance()->match().gameState() == 0;
}

void BM_FullBoardFrame(benchmark::State& state) {
    static const bool ready = setUp();
    if (!ready) {
        state.SkipWithError("the game did not boot into a match");
        return;
    }
    mf::gameManage& gm = *mf::gameManage::instance();
    double ballsSum = 0;
    int64_t frames = 0, added = 0;
    for (auto _ : state) {
        eng::engine().runFrame();
        state.PauseTiming();
        ballsSum += double(gm.BallList.size());
        ++frames;
        added += topUp();
        state.ResumeTiming();
        if (gm.match().gameState() != 0) {
            state.SkipWithError("the stage ended: the board is no longer in play");
            break;
        }
    }
    state.counters["balls"] = ballsSum / double(frames);
    // Balls put back per frame: each one replaces a merge (or a grown ball taken out).
    state.counters["merges_per_s"] = benchmark::Counter(double(added) * 60 / double(frames));
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// --- a resting board at a player's pace --------------------------------------------------

// Sixty live balls of layers 0..2 packed in rows across the trough, each layer differing
// from all six neighbours (colour (column - row / 2 - row) mod 3 of the triangular
// lattice), so the pile rests as a played board does: balls that touched their like
// would have merged already.
constexpr int kPileColumns = 6;
constexpr float kPileSpacing = 0.87f;  // just over the widest of the three

void buildPile(int balls = kBalls) {
    const int kPileRows = (balls + kPileColumns - 1) / kPileColumns;
    mf::gameManage& gm = *mf::gameManage::instance();
    for (auto& piece : gm.BallList)
        if (eng::Object* p = piece.get()) eng::destroy(p);
    gm.BallList.clear();
    const float rowHeight = kPileSpacing * 0.8660254f;
    const float left = -kPileSpacing * (kPileColumns - 0.5f) / 2;
    for (int r = 0; r < kPileRows; ++r)
        for (int c = 0; c < kPileColumns && r * kPileColumns + c < balls; ++c) {
            int layer = (((c - r / 2 - r) % 3) + 3) % 3;
            float x = left + kPileSpacing * (float(c) + (r % 2 ? 0.5f : 0.0f));
            float y = mf::kTroughFloorY + kPileSpacing / 2 + rowHeight * float(r);
            placeBall(layer, x, y);
        }
    for (int i = 0; i < 120; ++i) eng::engine().runFrame();  // settle
}

// A ball of a random small layer dropped from where the current ball waits.
void dropOne() {
    int layer = eng::rng().range(kLowLayer, kHighLayer);
    float x = eng::rng().range(-2.3f, 2.3f);
    placeBall(layer, x, mf::kNowBallY);
}

// The stage held open: no win, however long the chains of merges run.
void holdStageOpen(mf::gameManage& gm) {
    mf::setMatch(gm.match(), [](mf::matchModel::values& v) {
        v.readyWin = true;
        v.targetBallLayer = mf::maxLayer;
    });
}

// One ball dropped each second, the fastest the game allows (the next ball comes one
// second after a drop); the pile is rebuilt every ten seconds, outside the timing, so
// the board stays full.
void BM_FullBoardAtPlayerPace(benchmark::State& state) {
    static const bool ready = setUp();
    if (!ready) {
        state.SkipWithError("the game did not boot into a match");
        return;
    }
    mf::gameManage& gm = *mf::gameManage::instance();
    holdStageOpen(gm);
    buildPile();
    double ballsSum = 0, awakeSum = 0;
    int64_t frames = 0, merges = 0, before = int64_t(gm.BallList.size());
    for (auto _ : state) {
        eng::engine().runFrame();
        state.PauseTiming();
        ballsSum += double(gm.BallList.size());
        awakeSum += double(eng::engine().physics().awakeBodyCount());
        ++frames;
        if (frames % 60 == 0) {
            // Each merge since the last drop or rebuild took one ball off the board.
            merges += before - int64_t(gm.BallList.size());
            if (frames % 600 == 0)
                buildPile();
            else
                dropOne();
            before = int64_t(gm.BallList.size());
        }
        state.ResumeTiming();
        if (gm.match().gameState() != 0) {
            state.SkipWithError(("the stage ended: state " +
                                 std::to_string(gm.match().gameState()) + " at frame " +
                                 std::to_string(frames))
                                    .c_str());
            break;
        }
    }
    state.counters["balls"] = ballsSum / double(frames);
    state.counters["awake_bodies"] = awakeSum / double(frames);
    state.counters["merges_per_s"] = benchmark::Counter(double(merges) * 60 / double(frames));
}
BENCHMARK(BM_FullBoardAtPlayerPace)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// --- a resting board ---------------------------------------------------------------------

// The pile of `balls` built and left to sleep; the stage held open as above.
bool restingPile(int balls) {
    static const bool ready = setUp();
    if (!ready) return false;
    mf::gameManage& gm = *mf::gameManage::instance();
    holdStageOpen(gm);
    buildPile(balls);
    for (int i = 0; i < 600 && eng::engine().physics().awakeBodyCount() > 0; ++i)
        eng::engine().runFrame();
    return eng::engine().physics().awakeBodyCount() == 0;
}

void BM_RestingBoardFrame(benchmark::State& state) {
    if (!restingPile(int(state.range(0)))) {
        state.SkipWithError("the pile did not come to rest");
        return;
    }
    mf::gameManage& gm = *mf::gameManage::instance();
    for (auto _ : state) eng::engine().runFrame();
    state.counters["balls"] = double(gm.BallList.size());
    state.counters["awake_bodies"] = double(eng::engine().physics().awakeBodyCount());
}
BENCHMARK(BM_RestingBoardFrame)->Arg(60)->Arg(72)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A bare Box2D world holding the board's balls as they are now (positions, radii,
// materials) in a box as wide as the pile and as deep as its floor. follow() keeps it
// holding the board's balls as they come, grow and go.
struct RawPile {
    b2World world{b2Vec2(0, -9.81f)};
    float left = 1e9f, right = -1e9f, floor = 1e9f;
    std::map<eng::Object*, b2Body*> balls;

    RawPile() {
        for (auto& piece : mf::gameManage::instance()->BallList) {
            eng::Object* o = piece.get();
            if (!o || !o->get<eng::CircleShape>()) continue;
            eng::Vec3 p = o->position();
            float r = radiusOf(o);
            left = std::min(left, p.x - r);
            right = std::max(right, p.x + r);
            floor = std::min(floor, p.y - r);
            add(o);
        }
        b2BodyDef boxDef;
        b2Body* box = world.CreateBody(&boxDef);
        b2EdgeShape edge;
        edge.SetTwoSided({left, floor}, {right, floor});
        box->CreateFixture(&edge, 0);
        edge.SetTwoSided({left, floor}, {left, floor + 20});
        box->CreateFixture(&edge, 0);
        edge.SetTwoSided({right, floor}, {right, floor + 20});
        box->CreateFixture(&edge, 0);
    }
    static float radiusOf(eng::Object* o) {
        return o->get<eng::CircleShape>()->radius() * o->lossyScale().x;
    }
    void add(eng::Object* o) {
        auto* shape = o->get<eng::CircleShape>();
        auto* rb = o->get<eng::Body>();
        eng::Vec3 p = o->position();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.linearVelocity.Set(rb->velocity().x, rb->velocity().y);
        def.linearDamping = rb->linearDrag();
        def.angularDamping = rb->angularDrag();
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radiusOf(o);
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.friction = shape->friction();
        fd.restitution = shape->bounciness();
        fd.density = shape->density();
        body->CreateFixture(&fd);
        balls[o] = body;
    }
    // Balls the board took out leave, balls it let in come in where they are now, grown
    // balls grow.
    void follow() {
        std::map<eng::Object*, bool> onBoard;
        for (auto& piece : mf::gameManage::instance()->BallList)
            if (eng::Object* o = piece.get(); o && o->get<eng::CircleShape>()) onBoard[o] = true;
        for (auto it = balls.begin(); it != balls.end();) {
            if (onBoard.count(it->first)) {
                ++it;
                continue;
            }
            world.DestroyBody(it->second);
            it = balls.erase(it);
        }
        for (auto [o, _] : onBoard) {
            auto it = balls.find(o);
            if (it == balls.end()) {
                add(o);
                continue;
            }
            b2Fixture* f = it->second->GetFixtureList();
            float r = radiusOf(o);
            if (f->GetShape()->m_radius != r) {
                f->GetShape()->m_radius = r;
                it->second->ResetMassData();
                it->second->SetAwake(true);
            }
        }
    }
    int awake() {
        int n = 0;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            n += b->GetType() == b2_dynamicBody && b->IsAwake();
        return n;
    }
};

void BM_RawRestingPileStep(benchmark::State& state) {
    if (!restingPile(int(state.range(0)))) {
        state.SkipWithError("the pile did not come to rest");
        return;
    }
    RawPile pile;
    for (int i = 0; i < 3000; ++i) pile.world.Step(0.02f, 8, 3);  // settle and fall asleep
    int awake = pile.awake();
    for (auto _ : state) pile.world.Step(0.02f, 8, 3);
    state.counters["balls"] = double(pile.balls.size());
    state.counters["awake_bodies"] = double(awake);
}
BENCHMARK(BM_RawRestingPileStep)->Arg(60)->Arg(72)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Box2D alone at a player's pace: BM_FullBoardAtPlayerPace's board played outside the
// timing, frame for frame, and a bare Box2D world holding the same balls stepped within
// it: the pile copied in at each rebuild, then each ball the board lets in, grows or
// takes out (drops, merges) let in, grown or taken out there after the board's frame.
// What stepping that board costs by itself.
void BM_RawPileAtPlayerPace(benchmark::State& state) {
    static const bool ready = setUp();
    if (!ready) {
        state.SkipWithError("the game did not boot into a match");
        return;
    }
    mf::gameManage& gm = *mf::gameManage::instance();
    holdStageOpen(gm);
    buildPile();
    auto pile = std::make_unique<RawPile>();
    double ballsSum = 0, awakeSum = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        pile->world.Step(0.02f, 8, 3);
        state.PauseTiming();
        eng::engine().runFrame();
        ballsSum += double(pile->balls.size());
        awakeSum += double(pile->awake());
        ++frames;
        if (frames % 60 == 0) {
            if (frames % 600 == 0) {
                buildPile();
                pile = std::make_unique<RawPile>();
            } else {
                dropOne();
            }
        }
        pile->follow();
        state.ResumeTiming();
        if (gm.match().gameState() != 0) {
            state.SkipWithError("the stage ended: the board is no longer in play");
            break;
        }
    }
    state.counters["balls"] = ballsSum / double(frames);
    state.counters["awake_bodies"] = awakeSum / double(frames);
}
BENCHMARK(BM_RawPileAtPlayerPace)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
