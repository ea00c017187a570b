// The ball behaviours on a real trough under the real match controller, in a bare test
// scene: merges and their handshake, growth, the win move, the colour ball, the bomb and
// what happens when a blast takes one ball of a merge during its glide.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/free_ball_control.h"
#include "board_scene_fixture.h"
#include "data/common_data.h"
#include "data/level_table.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "match/game_manage.h"
#include "match/trough_control.h"
#include "scenes/art/ball_faces.h"
#include "scenes/board_templates.h"
#include "tests/game/match_setup.h"

namespace mf {
namespace {

using eng::Object;
using eng::Vec3;

// A trough at the origin under a controller that has the board templates and nothing
// else: no HUD, no menu, no music.
void buildBallScene(eng::Scene&) {
    Object* models = Object::create("models");
    auto* gm = Object::create("gameManage")->add<gameManage>();
    gm->Ball = &ballTemplate();
    gm->FreeBall = &freeBallTemplate();
    gm->Boom = &boomTemplate();
    gm->Trough = &troughTemplate();
    gm->comPar = &mergeEffectTemplate();
    gm->models.reset(models);
    Object* trough = troughTemplate().instantiate(models, {0, 0, 0});
    trough->get<troughControl>()->isNowThrough = true;
    gm->nowTrough.reset(trough);
    setMatch(gm->match(), [&](matchModel::values& v) { v.targetBallLayer = maxLayer; });
}

class BallTest : public board_testing::BoardSceneFixture {
protected:
    static void SetUpTestSuite() { startSuite("ballTest", buildBallScene); }

    // A dropped number ball on the board at (x, y), live unless `state` says otherwise.
    static ballControl* ball(int layer, float x, float y, int state = 0) {
        Object* o = ballTemplate().instantiate(gm().models.get(), {x, y, 0});
        auto* b = o->get<ballControl>();
        b->initBall(layer, gm().ballScaleOf(layer), 0);
        b->dropNowBall(false);
        b->ballState = ballStage(state);
        gm().BallList.emplace_back(o);
        return b;
    }
    static freeBallControl* colourBall(float x, float y) {
        Object* o = freeBallTemplate().instantiate(gm().models.get(), {x, y, 0});
        auto* f = o->get<freeBallControl>();
        f->dropNowBall();
        gm().BallList.emplace_back(o);
        return f;
    }
    static boomControl* bomb(float x, float y) {
        Object* o = boomTemplate().instantiate(gm().models.get(), {x, y, 0});
        auto* m = o->get<boomControl>();
        m->dropNowBall();
        gm().BallList.emplace_back(o);
        return m;
    }
    // Layers of the number balls on the board, sorted.
    static std::vector<int> boardLayers() {
        std::vector<int> out;
        for (auto& r : gm().BallList)
            if (Object* o = r.get())
                if (auto* b = o->get<ballControl>()) out.push_back(b->getLayer());
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool anyCompositing() {
        for (auto& r : gm().BallList)
            if (Object* o = r.get())
                if (auto* b = o->get<ballControl>(); b && b->isCompositing) return true;
        return false;
    }

    // Resting on the floor: the centre one radius above it.
    static float floorY(int layer) { return kTroughFloorY + 0.25f * gm().ballScaleOf(layer); }
};

// What a piece is comes from one call on its object or its collider; the saved board
// writes its code, and the lines watch only the balls.
TEST_F(BallTest, EachPieceTellsItsKindItsSavedCodeAndWhetherTheLinesWatchIt) {
    struct Case {
        const eng::Template& tmpl;
        pieceKind kind;
        int saveCode;
        bool ball;
    };
    const Case cases[] = {{ballTemplate(), pieceKind::ball, 0, true},
                          {freeBallTemplate(), pieceKind::freeBall, 1, false},
                          {boomTemplate(), pieceKind::boom, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveCode);
        Object* o = c.tmpl.instantiate(gm().models.get(), {0, 2, 0});
        boardPiece* piece = boardPiece::of(o);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->kind(), c.kind);
        EXPECT_EQ(gameManage::kindOf(o), c.kind);
        EXPECT_EQ(piece->saveCode(), c.saveCode);
        EXPECT_EQ(piece->isBall(), c.ball);
        ASSERT_NE(piece->ballCollider, nullptr);
        EXPECT_EQ(boardPiece::of(piece->ballCollider), piece);
        EXPECT_EQ(boardPiece::ballOf(piece->ballCollider), c.ball ? piece : nullptr);
        EXPECT_EQ(piece->ballState, ballStage::waiting);
        piece->dropNowBall(false);
        EXPECT_EQ(piece->ballState, c.ball ? ballStage::dropped : ballStage::waiting);
    }
    EXPECT_EQ(boardPiece::of(gm().nowTrough.get()), nullptr);
    EXPECT_EQ(boardPiece::of(static_cast<const eng::Shape*>(nullptr)), nullptr);
}

TEST_F(BallTest, TwoTouchingBallsOfOneLayerMergeIntoOneBallOneLayerUp) {
    ball(0, -0.35f, floorY(0));
    ball(0, 0.35f, floorY(0));
    run(45);  // glide 0.1 s, growth 0.4 s
    EXPECT_EQ(boardLayers(), std::vector<int>{1});
    EXPECT_EQ(gm().match().score(), 1);
    EXPECT_FALSE(anyCompositing());
}

TEST_F(BallTest, ThreeTouchingBallsMergeOnePairAndTheThirdWaits) {
    float r = 0.25f * gm().ballScaleOf(2);
    ball(2, -r, floorY(2));
    ball(2, r, floorY(2));
    ball(2, 0, floorY(2) + 1.7f * r);
    // The claim marks both balls at once: never more than two are merging.
    for (int i = 0; i < 60; ++i) {
        int merging = 0;
        for (auto& p : gm().BallList)
            if (auto* b = p.get() ? p->get<ballControl>() : nullptr; b && b->isCompositing)
                ++merging;
        ASSERT_LE(merging, 2);
        run(1);
    }
    EXPECT_EQ(boardLayers(), (std::vector<int>{2, 3}));
}

TEST_F(BallTest, BallsPouredInFromTheTopStayInsideTheTrough) {
    // No merges: a pile of mixed layers that only has to settle.
    setMatch(gm().match(), [&](matchModel::values& v) { v.phase = matchPhase(1); });
    for (int i = 0; i < 40; ++i)
        ball(i % 7, -2.3f + 0.23f * float(i % 21), kNowBallY - 0.1f * float(i % 3), 0);
    run(240);
    for (auto& p : gm().BallList) {
        Vec3 at = p->position();
        float r = 0.25f * p->localScale().x;
        EXPECT_LE(std::abs(at.x) + r, kTroughInnerHalfWidth + 0.02f);
        EXPECT_GE(at.y - r, kTroughFloorY - 0.02f);
    }
}

struct NoMergeCase {
    const char* name;
    int layerB;
    int stateA, stateB;
    int gameState;
};

TEST_F(BallTest, BallsThatMayNotMergeStayAsTheyAre) {
    const NoMergeCase cases[] = {
        {"different layers", 1, 0, 0, 0},   {"one not yet live", 0, 0, -1, 0},
        {"one never dropped", 0, -2, 0, 0}, {"stage won", 0, 0, 0, 1},
        {"stage failed", 0, 0, 0, -1},
    };
    for (const NoMergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setMatch(gm().match(), [&](matchModel::values& v) { v.phase = matchPhase(c.gameState); });
        ball(0, -0.4f, floorY(0), c.stateA);
        ball(c.layerB, 0.4f, floorY(c.layerB), c.stateB);
        run(40);
        EXPECT_EQ(boardLayers().size(), 2u);
        EXPECT_EQ(gm().match().score(), 0);
    }
}

TEST_F(BallTest, ABallThatTurnsLiveMergesWithTheBallItRestsAgainst) {
    ball(0, -0.35f, floorY(0));
    ballControl* late = ball(0, 0.35f, floorY(0), -1);
    run(20);
    ASSERT_EQ(boardLayers().size(), 2u);
    late->ballState = ballStage::live;
    run(40);
    EXPECT_EQ(boardLayers(), std::vector<int>{1});
}

TEST_F(BallTest, TheMergedBallWaitsOutItsGrowthBeforeMergingAgain) {
    ball(0, -0.35f, floorY(0));
    ball(0, 0.35f, floorY(0));
    ASSERT_TRUE(runUntil([] { return boardLayers() == std::vector<int>{1}; }, 30));
    ballControl* grown = gm().BallList[0]->get<ballControl>();
    ASSERT_TRUE(grown->isCompositing);
    // A "4" held just on top of the growing ball, pressing on it once it is full size.
    float x = grown->object()->localPosition().x;
    ballControl* waiting = ball(1, x, floorY(1) + 0.5f * gm().ballScaleOf(1) - 0.02f);
    waiting->ballRigidbody->setBodyType(eng::BodyType::Kinematic);
    run(12);  // well inside the 0.4 s of growth
    EXPECT_EQ(boardLayers(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(runUntil([] { return boardLayers() == std::vector<int>{2}; }, 60));
}

TEST_F(BallTest, AMergedBallGrowsToItsSizeFromTheFortyEntryTable) {
    struct Case {
        int baseLayer, layer;
        float scale;  // after the merge into layer + 1
    } cases[] = {
        {0, 0, 1.56f},   // "4" at stage 1
        {0, 9, 3.68f},   // "2048"
        {0, 10, 3.68f},  // size index 11: the table's tail
        {7, 7, 1.9f},    // stage 10: index 8 - 7 + 2 = 3
        {7, 15, 3.68f},  // index 11 again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        SetUp();
        setMatch(gm().match(), [&](matchModel::values& v) { v.baseLayer = c.baseLayer; });
        float r = 0.25f * gm().ballScaleOf(c.layer);
        ball(c.layer, -r, floorY(c.layer));
        ball(c.layer, r, floorY(c.layer));
        run(50);
        ASSERT_EQ(boardLayers(), std::vector<int>{c.layer + 1});
        EXPECT_FLOAT_EQ(gm().BallList[0]->localScale().x, c.scale);
    }
}

TEST_F(BallTest, AMergeIntoTheMissionLayerStartsTheWinMoveAfterTheGrowth) {
    setMatch(gm().match(), [&](matchModel::values& v) { v.targetBallLayer = 1; });
    ball(0, -0.35f, floorY(0));
    ball(0, 0.35f, floorY(0));
    ASSERT_TRUE(runUntil([] { return gm().match().readyWin(); }, 20));
    EXPECT_EQ(gm().match().gameState(), 0);
    ASSERT_TRUE(runUntil([] { return gm().match().gameState() == 1; }, 40));
    ballControl* winner = gm().BallList[0]->get<ballControl>();
    EXPECT_EQ(winner->ballRigidbody->bodyType(), eng::BodyType::Static);
    EXPECT_FALSE(winner->ballCollider->enabled());
    run(70);
    Vec3 mid = gm().getMidBallPos();
    EXPECT_NEAR(winner->object()->position().x, mid.x, 1e-3);
    EXPECT_NEAR(winner->object()->position().y, mid.y, 1e-3);
}

TEST_F(BallTest, TheSecondFaceShowsForThe2048LayersOfTheFirstSkinOnly) {
    struct Case {
        int layer, skin;
        bool second;
    } cases[] = {{9, 0, false}, {10, 0, true},  {20, 0, true},
                 {30, 0, true}, {10, 1, false}, {10, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + "/" + std::to_string(c.skin));
        ballControl* b = ball(0, 0, 0, -2);
        b->initBall(c.layer, 1.5f, c.skin);
        EXPECT_EQ(b->ballMaterial_2048->object()->activeSelf(), c.second);
        EXPECT_EQ(b->ballMaterial->object()->activeSelf(), !c.second);
        eng::MeshRenderer* shown = c.second ? b->ballMaterial_2048 : b->ballMaterial;
        EXPECT_EQ(shown->material().texture, b->materials[size_t(c.skin)][size_t(c.layer)].texture);
    }
}

// Faces cost 256 KB each: a ball holds only the ones it has worn, and those are the
// cache's, so every ball of a layer shares one picture.
TEST_F(BallTest, ABallPaintsOnlyTheFacesItWears) {
    ballControl* b = ball(0, 0, 0, -2);  // wears layer 0 of the first skin
    b->initBall(4, 1.5f, 1);
    b->changeSKin();  // to the skin in use, the first
    std::vector<std::pair<int, int>> worn;
    for (int skin = 0; skin < int(b->materials.size()); ++skin)
        for (int m = 0; m < int(b->materials[size_t(skin)].size()); ++m)
            if (const eng::SpritePtr& t = b->materials[size_t(skin)][size_t(m)].texture) {
                worn.emplace_back(skin, m);
                EXPECT_EQ(t, art::ballFace(skin, m));
            }
    EXPECT_EQ(worn, (std::vector<std::pair<int, int>>{{0, 0}, {0, 4}, {1, 4}}));
}

TEST_F(BallTest, TheColourBallRaisesTheFirstLiveBallItTouchesWhateverItsLayer) {
    ball(5, 0, floorY(5));
    colourBall(0, 1.5f);
    run(80);
    EXPECT_EQ(boardLayers(), std::vector<int>{6});
    EXPECT_EQ(gm().BallList.size(), 1u);
    EXPECT_EQ(gm().match().score(), 6);
}

TEST_F(BallTest, TheColourBallWaitsForABallToTurnLiveAndIgnoresTheStageState) {
    ballControl* late = ball(3, 0, floorY(3), -1);
    colourBall(0, 1.5f);
    setMatch(gm().match(), [&](matchModel::values& v) { v.phase = matchPhase(-1); });
    run(60);
    ASSERT_EQ(gm().BallList.size(), 2u);
    late->ballState = ballStage::live;
    run(40);
    EXPECT_EQ(boardLayers(), std::vector<int>{4});
    EXPECT_EQ(gm().BallList.size(), 1u);
}

TEST_F(BallTest, TheBombGoesOffAtItsFirstBallAndTakesEverythingWithinTwoUnits) {
    bomb(-2.4f, kTroughFloorY + 0.4f);  // on the floor, touching nothing yet
    run(30);
    ASSERT_EQ(gm().BallList.size(), 1u);
    ball(1, -1.0f, floorY(1));  // within the blast
    ball(4, 2.45f, floorY(4));  // well beyond it
    ball(2, -2.4f, 1.5f);       // falls onto the bomb
    run(90);
    EXPECT_EQ(boardLayers(), std::vector<int>{4});
    for (auto& p : gm().BallList) EXPECT_EQ(p->get<boomControl>(), nullptr);
}

// Nothing would finish a win whose ball is gone: the stage goes on instead, with a current
// ball, and can fail again.
TEST_F(BallTest, ABlastThatTakesTheMissionBallBeforeTheWinSpotLetsTheStageGoOn) {
    struct Case {
        const char* when;
        bool (*reached)();
    } cases[] = {
        {"while it grows", [] { return gm().match().readyWin(); }},
        {"on its way to the win spot", [] { return gm().match().gameState() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        SetUp();
        setMatch(gm().match(), [&](matchModel::values& v) { v.targetBallLayer = 1; });
        ball(0, -0.35f, floorY(0));
        ball(0, 0.35f, floorY(0));
        ASSERT_TRUE(runUntil(c.reached, 40));
        run(2);
        ASSERT_EQ(boardLayers(), std::vector<int>{1});
        gm().playBoom(gm().BallList[0]->position());
        EXPECT_TRUE(gm().BallList.empty());
        EXPECT_EQ(gm().match().gameState(), 0);
        EXPECT_FALSE(gm().match().readyWin());
        ASSERT_TRUE(gm().nowBall);
        gm().dropNowBall();
        EXPECT_EQ(gm().BallList.size(), 1u);
        EXPECT_TRUE(gm().checkFail());
    }
}

// Finds the two balls of a merge once one of them has claimed the other.
struct Glide {
    ballControl* mover = nullptr;
    ballControl* receiver = nullptr;
};
Glide findGlide() {
    Glide g;
    for (auto& p : gameManage::instance->BallList) {
        auto* b = p.get() ? p->get<ballControl>() : nullptr;
        if (!b || !b->isCompositing) continue;
        (b->claimant() ? g.receiver : g.mover) = b;
    }
    return g;
}

TEST_F(BallTest, AGliderWhosePartnerIsBlownUpDropsBackIntoPlay) {
    ball(0, -0.35f, floorY(0));
    ball(0, 0.35f, floorY(0));
    ASSERT_TRUE(runUntil([] { return findGlide().receiver != nullptr; }, 10));
    Glide g = findGlide();
    ASSERT_NE(g.mover, nullptr);
    gm().destoryBall(g.receiver->object());
    run(20);
    ASSERT_EQ(gm().BallList.size(), 1u);
    EXPECT_FALSE(g.mover->isCompositing);
    EXPECT_EQ(g.mover->ballRigidbody->bodyType(), eng::BodyType::Dynamic);
    EXPECT_TRUE(g.mover->ballCollider->enabled());
    EXPECT_EQ(g.mover->getLayer(), 0);
    EXPECT_EQ(gm().match().score(), 0);
    // Still a ball like any other: a new partner merges with it.
    ball(0, g.mover->object()->localPosition().x + 0.7f, floorY(0));
    run(50);
    EXPECT_EQ(boardLayers(), std::vector<int>{1});
}

TEST_F(BallTest, AReceiverWhoseGliderIsBlownUpIsFreedToMergeAgain) {
    ball(0, -0.35f, floorY(0));
    ball(0, 0.35f, floorY(0));
    ASSERT_TRUE(runUntil([] { return findGlide().receiver != nullptr; }, 10));
    Glide g = findGlide();
    gm().destoryBall(g.mover->object());
    run(2);
    ASSERT_EQ(gm().BallList.size(), 1u);
    EXPECT_FALSE(g.receiver->isCompositing);
    EXPECT_EQ(g.receiver->getLayer(), 0);
    ball(0, g.receiver->object()->localPosition().x + 0.7f, floorY(0));
    run(50);
    EXPECT_EQ(boardLayers(), std::vector<int>{1});
}

// The glide is driven by a tween: it must not shove its partner, pinned under it, into
// the floor on the way.
TEST_F(BallTest, TheColourBallsGlideDoesNotPushItsPartnerIntoTheFloor) {
    float r3 = 0.25f * gm().ballScaleOf(3);
    ballControl* target = ball(3, 0, floorY(3));
    run(20);
    eng::Ref<freeBallControl> c(colourBall(0, 2.5f));  // falls on it from high up
    float lowest = target->object()->localPosition().y;
    for (int i = 0; i < 90 && target->getLayer() == 3; ++i) {
        run(1);
        lowest = std::min(lowest, target->object()->localPosition().y);
    }
    EXPECT_EQ(c.get(), nullptr);  // merged away at the end of its glide
    EXPECT_EQ(target->getLayer(), 4);
    EXPECT_GE(lowest - r3, kTroughFloorY - 0.02f);
}

TEST_F(BallTest, AColourBallWhosePartnerIsBlownUpStaysInPlay) {
    ballControl* target = ball(3, 0, floorY(3));
    freeBallControl* c = colourBall(0, floorY(3) + 0.25f * gm().ballScaleOf(3) + 0.45f);
    ASSERT_TRUE(runUntil([&] { return c->isCompositing; }, 30));
    gm().destoryBall(target->object());
    run(20);
    ASSERT_EQ(gm().BallList.size(), 1u);
    EXPECT_FALSE(c->isCompositing);
    EXPECT_EQ(c->ballRigidbody->bodyType(), eng::BodyType::Dynamic);
    EXPECT_TRUE(c->ballCollider->enabled());
    // ... and merges with the next live ball it meets.
    ball(7, c->object()->localPosition().x, 3.0f);
    run(90);
    EXPECT_EQ(boardLayers(), std::vector<int>{8});
}

}  // namespace
}  // namespace mf
