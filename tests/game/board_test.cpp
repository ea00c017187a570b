// The trough and the lines on a real trough under the real match controller, in a bare
// test scene; the aim line, combo tips and board effects on objects of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "balls/auto_particle.h"
#include "balls/ball_control.h"
#include "balls/double_hit_manage.h"
#include "balls/free_ball_control.h"
#include "balls/ghost_effect.h"
#include "board_scene_fixture.h"
#include "data/common_data.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "host/record_host.h"
#include "match/aim_line_control.h"
#include "match/dead_line_control.h"
#include "match/game_manage.h"
#include "match/gray_line_control.h"
#include "match/trough_control.h"
#include "platform/native_bridge.h"
#include "scenes/art/board_art.h"
#include "scenes/art/effects_art.h"
#include "scenes/board_templates.h"
#include "tests/game/match_setup.h"

namespace mf {
namespace {

using eng::Object;
using eng::Vec3;

// Runs the trough, the lines, the balls and their effects frame by frame on a small board and
// checks the state after a counted number of frames or seconds. The scene builder makes the
// controller with a current and a next trough, and the fixture's helpers put balls at exact places
// in a chosen state. Further fixtures compare runs with and without skipped physics steps and add
// the combo tip display. Most expectations depend on timing: frames come at 60 per second and
// physics steps every 0.02 s, so a frame may pass without a step.
constexpr float kNextTroughY = -11.95f;

// The current trough at the origin and the next one below it, under a controller with
// the board templates and nothing else.
void buildBoardScene(eng::Scene&) {
    Object* models = Object::create("models");
    auto* gm = Object::create("gameManage")->add<gameManage>();
    gm->Ball = &ballTemplate();
    gm->FreeBall = &freeBallTemplate();
    gm->Boom = &boomTemplate();
    gm->Trough = &troughTemplate();
    gm->comPar = &mergeEffectTemplate();
    gm->models.reset(models);
    Object* now = troughTemplate().instantiate(models, {0, 0, 0});
    now->get<troughControl>()->isNowThrough = true;
    gm->nowTrough.reset(now);
    Object* next = troughTemplate().instantiate(models, {0, kNextTroughY, 0});
    next->get<troughControl>()->openTop();
    gm->nextTrough.reset(next);
    // The tests give their balls layers 0 to 3, so a target of 30 stays far out of reach of any
    // merge here.
    setMatch(gm->match(), [&](matchModel::values& v) { v.targetBallLayer = 30; });
}

class BoardTest : public board_testing::BoardSceneFixture {
protected:
    static void SetUpTestSuite() { startSuite("boardTest", buildBoardScene); }

    static troughControl& now() { return *gm().nowTrough->get<troughControl>(); }
    static troughControl& next() { return *gm().nextTrough->get<troughControl>(); }
    static deadLineControl& deadLine() {
        return *gm().nowTrough->findDeep("deadLine")->get<deadLineControl>();
    }
    // The search takes in inactive objects, because the gray line's object stays inactive until
    // the stage fails.
    static grayLineControl& grayLine() {
        return *gm().nowTrough->findDeep("grayLine")->findInTree<grayLineControl>(true);
    }

    // A number ball at world (x, y). Held: kinematic, so it rests wherever it is put.
    static ballControl* ball(int layer, float x, float y, int state, bool held = false) {
        // State -2 means a ball still waiting: it skips the drop and stays out of BallList. Any
        // other state goes through the drop first.
        Object* o = ballTemplate().instantiate(gm().models.get(), {x, y, 0});
        auto* b = o->get<ballControl>();
        b->initBall(layer, 1.42f, 0);
        if (state != -2) b->dropNowBall(false);
        // Set after the drop, so that the state asked for is the one that stands, whatever the
        // drop itself wrote.
        b->ballState = ballStage(state);
        if (held) {
            // Switched on by hand because a held ball in state -2 never went through the drop and
            // must still be noticed by the trough's regions.
            b->ballCollider->setEnabled(true);
            b->ballRigidbody->setBodyType(eng::BodyType::Kinematic);
        }
        if (state != -2) gm().BallList.emplace_back(o);
        return b;
    }
    static freeBallControl* heldColourBall(float x, float y) {
        Object* o = freeBallTemplate().instantiate(gm().models.get(), {x, y, 0});
        auto* f = o->get<freeBallControl>();
        f->dropNowBall();
        // Made kinematic only after the drop, so the ball stays at the given height instead of
        // falling out of the region.
        f->ballRigidbody->setBodyType(eng::BodyType::Kinematic);
        gm().BallList.emplace_back(o);
        return f;
    }
};

// Heights inside the trough's regions (local = world for the current trough).
constexpr float kInDeadLine = 3.2f;
constexpr float kInWarning = 2.45f;

// --- dead line -------------------------------------------------------------------------------

TEST_F(BoardTest, ADroppedBallBecomesLiveOnItsWayThroughAndFailsNothing) {
    Vec3 top = gm().getNowBallPos();
    // The ball starts in state -1, dropped but not yet live, so the change to live must come from
    // the fall itself.
    ballControl* b = ball(0, 1.0f, top.y, -1);
    runSeconds(1.5);
    EXPECT_EQ(b->ballState, ballStage::live);
    EXPECT_LT(b->object()->position().y, 0.0f);
    EXPECT_EQ(deadLine().ballOnDeadLineTime, 0);
    EXPECT_EQ(gm().match().gameState(), 0);
}

// The warning means danger: a ball falling from the waiting place, of any size that may
// wait there, passes the warning region without lighting the line.
TEST_F(BoardTest, ADroppedBallFallingThroughNeverLightsTheWarning) {
    Vec3 top = gm().getNowBallPos();
    for (float scale : {1.0f, 1.42f, 2.2f}) {
        for (float x : {-2.0f, 0.0f, 1.5f}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " at x " << x);
            // Created as waiting because the helper fixes the scale at 1.42. The scale under test
            // is set first, then the ball is dropped and entered in BallList by hand, which the
            // helper leaves out for state -2.
            ballControl* b = ball(0, x, top.y, -2);
            b->initBall(0, scale, 0);
            b->dropNowBall(false);
            gm().BallList.emplace_back(b->object());
            bool lit = false;
            // The line is looked at after each of the 90 frames (1.5 s), since a short flash would
            // be over by the time the ball has landed.
            for (int i = 0; i < 90; ++i) {
                run(1);
                lit = lit || now().isShowDeadLine;
            }
            EXPECT_EQ(b->ballState, ballStage::live);
            EXPECT_LT(b->object()->position().y, 0.0f);
            EXPECT_FALSE(lit);
            // Removed so that the next size and place start on an empty board, with nothing to
            // land on or merge with.
            gm().destoryBall(b->object());
            run(2);
        }
    }
}

// One row of the failure table: what lies in the dead-line region, whether the mission ball is
// growing, and whether the stage must fail.
struct FailCase {
    const char* name;
    int liveBalls;     // held inside the dead-line region
    int waitingBalls;  // never dropped (state -2)
    bool colourBall;
    bool readyWin;
    bool fails;
};

TEST_F(BoardTest, BallsRestingInTheDeadLineFailTheStageAfterAboutASecond) {
    const FailCase cases[] = {
        {"one live ball", 1, 0, false, false, true},
        {"two live balls, faster", 2, 0, false, false, true},
        {"a waiting ball", 0, 1, false, false, false},
        {"a colour ball", 0, 0, true, false, false},
        {"a colour ball beside a live ball", 1, 0, true, false, true},
        {"the mission ball is growing", 1, 0, false, true, false},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads the scene again for each row, since a failed state or leftover balls would carry
        // over into the next one. It must come before setMatch, which changes the match of the new
        // scene.
        SetUp();
        setMatch(gm().match(), [&](matchModel::values& v) { v.readyWin = c.readyWin; });
        // Two balls stand at x -2.0 and -0.8, far enough apart that equal layers do not touch and
        // merge, which would halve the reports.
        for (int i = 0; i < c.liveBalls; ++i)
            ball(0, -2.0f + 1.2f * float(i), kInDeadLine, 0, true);
        for (int i = 0; i < c.waitingBalls; ++i) {
            ballControl* w = ball(0, 1.5f, kInDeadLine, -2);
            // The helper neither drops nor holds this ball, so its collider is switched on here.
            // Otherwise the row would pass merely because nothing touched the region.
            w->ballCollider->setEnabled(true);
        }
        if (c.colourBall) heldColourBall(2.0f, kInDeadLine);
        // One second's worth of 0.02 s steps is 50 reports of one ball, 25 of two.
        runSeconds(c.liveBalls == 2 ? 0.4 : 0.9);
        // Just short of the 50 reports needed: one ball gives 45 in 0.9 s, two give 40 in 0.4 s.
        // The next 0.25 s takes both past 50, to about 57 and 64.
        EXPECT_EQ(gm().match().gameState(), 0);
        runSeconds(0.25);
        EXPECT_EQ(gm().match().gameState(), c.fails ? -1 : 0);
        EXPECT_EQ(grayLine().object()->activeSelf(), c.fails);
    }
}

// A board at rest leaves physics steps out while every body sleeps; what the rules do
// with resting balls must come at the very frame it would with every step run.
struct RestCase {
    const char* name;
    std::function<void()> build;  // the balls, left to fall asleep
    std::function<void()> act;    // then, on the sleeping board
    // Asked after each frame; the first frame on which it returns true is the result that gets
    // compared.
    std::function<bool()> done;
};

class BoardRestTest : public BoardTest, public testing::WithParamInterface<RestCase> {
public:  // for the table of cases
    using BoardTest::gm;
    // The ball the case acts on.
    static inline ballControl* watched = nullptr;

    // A ball of layer `top` in `state` resting on two held live balls of layers `left`
    // and `right`: it touches both for as long as it lies there.
    static void restOn(int left, int right, int top, int state) {
        // The upper ball starts 0.36 to the side of and 0.62 above each held one, a distance of
        // about 0.717. The held pair is 0.72 apart, so all three start practically in contact and
        // the upper one has little to settle.
        const float y = kTroughFloorY + 0.36f;
        ball(left, -0.36f, y, 0, true);
        ball(right, 0.36f, y, 0, true);
        watched = ball(top, 0, y + 0.62f, state);
    }
    // A held waiting ball inside the dead-line region, which the line ignores.
    static void waitInDeadLine() {
        watched = ball(0, 0, kInDeadLine, -2, true);
        watched->ballCollider->setEnabled(true);
    }
    static bool merged() {
        int n = 0;
        // Three balls go into the list and a merge leaves two. Entries whose object is gone read
        // as null, so the live ones are counted instead of taking the list's size.
        for (auto& r : gm().BallList) n += r.get() != nullptr;
        return n == 2;
    }
};

TEST_P(BoardRestTest, TheRulesActAtTheSameFrameWithQuietStepsLeftOut) {
    // Both runs last the same whole number of 0.1 s (six frames, five steps), so each
    // starts at the same point between steps.
    int frames[2] = {-1, -1};
    // The flag doubles as the index: frames[1] is the run with quiet steps left out, frames[0] the
    // run with every step.
    for (bool skip : {true, false}) {
        SetUp();  // one frame
        eng::engine().physics().setSkipQuietSteps(skip);
        GetParam().build();
        // With the frame in SetUp this makes 606 frames, and the 300 below bring the run to 906,
        // or 151 times six. Changing either number must keep the sum a multiple of six, or the
        // second run starts at another point between steps.
        run(605);
        // A body still awake would keep the steps running, and the comparison would no longer test
        // the skipping.
        ASSERT_EQ(eng::engine().physics().awakeBodyCount(), 0) << "the board must be at rest";
        GetParam().act();
        for (int f = 0; f < 300; ++f) {
            run(1);
            // Only the first frame counts, because the condition stays true afterwards.
            if (frames[skip] < 0 && GetParam().done()) frames[skip] = f;
        }
        eng::engine().physics().setSkipQuietSteps(true);
    }
    // Needed beside the equality: if neither run got there, both would hold -1 and compare equal.
    EXPECT_GE(frames[1], 0) << "it never happened";
    EXPECT_EQ(frames[1], frames[0]);
}

// In the first case a layer 0 ball rests on its like but is not live until the act. In the second
// a layer 2 ball lies on layers 1 and 3 and matches the left one only once set to 1. In the third
// a waiting ball becomes live inside the dead line and must then fail the stage. Each act changes
// the rules' data without moving a body.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardRestTest,
    testing::Values(RestCase{"aBallTurnsLiveOnItsLike", [] { BoardRestTest::restOn(1, 0, 0, -1); },
                             [] { BoardRestTest::watched->ballState = ballStage::live; },
                             BoardRestTest::merged},
                    RestCase{"aBallTakesTheLayerOfOneItRestsOn",
                             [] { BoardRestTest::restOn(1, 3, 2, 0); },
                             [] { BoardRestTest::watched->setLayer(1); }, BoardRestTest::merged},
                    RestCase{"aBallInTheDeadLineTurnsLive", BoardRestTest::waitInDeadLine,
                             [] { BoardRestTest::watched->ballState = ballStage::live; },
                             [] { return BoardRestTest::gm().match().gameState() == -1; }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BoardTest, TheFailSweepGreysLiveNumberBallsThenOpensTheFailScreen) {
    // The held ball causes the failure. All four have different layers, so none can merge, and
    // their states cover live, waiting and falling: the sweep may grey only the two live ones.
    ballControl* held = ball(0, -2.0f, kInDeadLine, 0, true);
    ballControl* resting = ball(2, 0.5f, -4.0f, 0);
    ballControl* waiting = ball(1, 0, gm().getNowBallPos().y, -2);
    ballControl* falling = ball(3, 1.8f, -3.5f, -1);
    // Opened before the failure, so that no line written during the sweep is missed.
    eng::LogCapture log;
    runSeconds(1.1);
    ASSERT_EQ(gm().match().gameState(), -1);
    EXPECT_TRUE(grayLine().isTurnGray);
    runSeconds(1.0);
    // About 2.1 s have passed since the start, half of them after the failure, so the sweep is
    // still going on. The screen must open within the next 1.1 s.
    EXPECT_FALSE(log.contains("openScene=>>>failScene"));
    runSeconds(1.1);
    const eng::Color gray{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(held->ballMaterial->material().color, gray);
    EXPECT_EQ(resting->ballMaterial->material().color, gray);
    EXPECT_NE(waiting->ballMaterial->material().color, gray);
    EXPECT_NE(falling->ballMaterial->material().color, gray);
    EXPECT_FALSE(grayLine().object()->activeSelf());
    EXPECT_TRUE(log.contains("openScene=>>>failScene"));
    // A further threshold during or after the sweep changes nothing.
    EXPECT_EQ(gm().match().gameState(), -1);
}

// --- trough warning line -------------------------------------------------------------------

TEST_F(BoardTest, TheWarningLineShowsForLiveBallsInTheCurrentTroughOnly) {
    ballControl* b = ball(0, 0, kInWarning, 0, true);
    // The same height inside the next trough, -11.95 + 2.45 = -9.5 in the world. It shows that a
    // ball there lights neither trough's line by itself.
    ballControl* below = ball(0, 0, kNextTroughY + kInWarning, 0, true);
    run(2);  // the first frame is shorter than a physics step
    EXPECT_TRUE(now().isShowDeadLine);
    EXPECT_FLOAT_EQ(now().deadLineSpriteRenderer->color.a, 1);
    EXPECT_FALSE(next().isShowDeadLine);
    EXPECT_FLOAT_EQ(next().deadLineSpriteRenderer->color.a, 0);
    (void)below;
    // Out of the region: the line stays three more frames at 60 frames per second.
    b->object()->setPosition({0, -3.0f, 0});
    // A frame lasts 1/60 s and a step 1/50 s, so some frames have no step and the flag clears only
    // at the next one. Three frames are enough to reach it.
    for (int i = 0; i < 3 && now().haveBallInDeadLine; ++i) run(1);  // to the next step
    ASSERT_FALSE(now().haveBallInDeadLine);
    // The frame that cleared the flag is the first of the three extra ones, so the line still
    // shows after two more and goes out on the next.
    run(2);
    EXPECT_TRUE(now().isShowDeadLine);
    run(1);
    EXPECT_FALSE(now().isShowDeadLine);
    EXPECT_FLOAT_EQ(now().deadLineSpriteRenderer->color.a, 0);
}

TEST_F(BoardTest, TheWarningLineGoesOutWhenTheBallInsideIsRemoved) {
    ballControl* b = ball(0, 0, kInWarning, 0, true);
    run(3);
    ASSERT_TRUE(now().isShowDeadLine);
    gm().destoryBall(b->object());
    // Six frames hold five physics steps: time for a step without the ball and for the three extra
    // frames. The line must go out although the ball was destroyed inside the region and never
    // moved out of it.
    run(6);
    EXPECT_FALSE(now().haveBallInDeadLine);
    EXPECT_FALSE(now().isShowDeadLine);
}

// --- door, walls, merge light ------------------------------------------------------------------

float angleZ(Object* o) {
    // Brings the angle into the range from -180 to 180, so that a turn to -70 read as 290 compares
    // as 290 - 360 = -70.
    float a = o->eulerAngles().z;
    return a > 180 ? a - 360 : a;
}

TEST_F(BoardTest, TheDoorOpensThenTheWallsCloseInAndTheTopWallComesDown) {
    troughControl& t = now();
    t.openDoor();
    EXPECT_FALSE(t.doorLock->activeSelf());
    // Halfway through the opening the plates still have their colliders. At 1.05 s they stand at
    // 70 degrees to either side and the colliders are off.
    runSeconds(0.5);
    EXPECT_TRUE(t.leftPlateCollider->enabled());
    EXPECT_TRUE(t.rightPlateCollider->enabled());
    runSeconds(0.55);
    EXPECT_NEAR(angleZ(t.leftPlateTrans), -70, 1e-3);
    EXPECT_NEAR(angleZ(t.rightPlateTrans), 70, 1e-3);
    EXPECT_FALSE(t.leftPlateCollider->enabled());
    EXPECT_FALSE(t.rightPlateCollider->enabled());
    EXPECT_TRUE(t.topWall->activeSelf());
    // The steps follow one another: the side walls have arrived at 2.05 s, and the top wall
    // reaches the target ball's height by 3.05 s.
    runSeconds(1.0);
    EXPECT_NEAR(t.leftWall->position().x, -1.65f, 1e-4);
    EXPECT_NEAR(t.rightWall->position().x, 1.65f, 1e-4);
    runSeconds(1.0);
    EXPECT_NEAR(t.topWall->position().y, t.targetBallPos->position().y, 1e-4);
}

TEST_F(BoardTest, TheMergeLightHoldsForSixtyFramesAndFadesOverSixty) {
    troughControl& t = now();
    t.showComLight(3);
    EXPECT_EQ(t.comLight->sprite, t.comLights[3]);
    EXPECT_EQ(t.comLights[3], art::mergeLight(3));  // painted when first shown
    EXPECT_EQ(t.comLightTime, 120);
    // The counter runs down from 120 by one a frame. At 60 left the light is still full, and one
    // frame later its alpha is 59/60.
    run(60);
    EXPECT_FLOAT_EQ(t.comLight->color.a, 1);
    run(1);
    EXPECT_FLOAT_EQ(t.comLight->color.a, 59.0f / 60.0f);
    run(30);
    // Called with 29 frames left, in the middle of the fade. The value 10 shows the first picture,
    // and full alpha is back at once.
    t.showComLight(10);  // a second flash restarts the full 120
    EXPECT_EQ(t.comLight->sprite, t.comLights[0]);
    EXPECT_FLOAT_EQ(t.comLight->color.a, 1);
    // One frame is left here, so the light is still faintly visible; the last frame brings both
    // alpha and counter to zero.
    run(119);
    EXPECT_GT(t.comLight->color.a, 0);
    run(1);
    EXPECT_FLOAT_EQ(t.comLight->color.a, 0);
    EXPECT_EQ(t.comLightTime, 0);
}

TEST_F(BoardTest, TheAimLineFollowsAndTakesTheLayerColour) {
    troughControl& t = now();
    // A position given before the line is shown has no effect: it still stands at x 0 after
    // showAimLine. Only the later call, made while it is visible, moves it.
    t.setAimLineX(1.5f);
    t.showAimLine(10);
    auto* line = t.aimLine->get<aimLineControl>();
    EXPECT_TRUE(t.aimLine->activeSelf());
    EXPECT_FLOAT_EQ(t.aimLine->position().x, 0);
    for (auto* dot : line->points) EXPECT_EQ(dot->sprite, line->sprites[10]);
    t.setAimLineX(-2.3f);
    EXPECT_FLOAT_EQ(t.aimLine->position().x, -2.3f);
    t.hideAimLine();
    EXPECT_FALSE(t.aimLine->activeSelf());
}

// --- aim line dots -----------------------------------------------------------------------------

aimLineControl* bareAimLine(int dots) {
    // The dots must be in the list, from top to bottom, before the next frame runs, because
    // start-up takes the spacing from their number.
    Object* o = Object::create("aim");
    auto* line = o->add<aimLineControl>();
    for (int i = 0; i < dots; ++i) {
        auto* r = Object::create("dot", o)->add<eng::SpriteRenderer>();
        line->points.push_back(r);
    }
    return line;
}

// The dots share a length of 6 and fall 0.01 a frame. Ten dots give a space of 0.6 and 60 frames
// from one place to the next; seven give 0.857 and 85 whole frames. The fade per frame is one over
// frames times dots, so 1/600 and 1/595.
TEST_F(BoardTest, AimLineStartUpSpreadsTheDotsEvenly) {
    struct Case {
        int dots;
        float space;
        int moveTime;
        float colorSpeed;
    } cases[] = {{10, 0.6f, 60, 1.0f / 600}, {7, 6.0f / 7, 85, 1.0f / 595}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dots);
        aimLineControl* line = bareAimLine(c.dots);
        run(1);  // start-up, then the first frame's step
        EXPECT_FLOAT_EQ(line->aimSpace, c.space);
        EXPECT_EQ(line->moveTime, c.moveTime);
        EXPECT_NEAR(line->colorSpeed, c.colorSpeed, 1e-9);
        for (int i = 0; i < c.dots; ++i) {
            eng::SpriteRenderer* d = line->points[size_t(i)];
            // Each value includes the one step already made. Dot 3 of ten is at -1.8 - 0.01 =
            // -1.81, with alpha 1 - 180/600 - 1/600, about 0.698.
            EXPECT_NEAR(d->object()->localPosition().y, -c.space * float(i) - 0.01f, 1e-4);
            EXPECT_NEAR(d->color.a, 1 - c.colorSpeed * float(c.moveTime * i) - c.colorSpeed, 1e-4);
        }
        eng::destroy(line->object());
    }
}

TEST_F(BoardTest, AnAimDotAtTheBottomGoesBackToTheTop) {
    aimLineControl* line = bareAimLine(10);
    run(1);
    Object* dot = line->points[9]->object();
    // Just above the end at -6: the next step of 0.01 takes it to -6.005, past the end, so it
    // returns to the top. The odd scale shows that size is reset along with place and alpha.
    dot->setLocalPosition({0, -5.995f, 0});
    dot->setLocalScale({2, 2, 2});
    run(1);
    EXPECT_FLOAT_EQ(dot->localPosition().y, 0);
    EXPECT_FLOAT_EQ(dot->localScale().x, 1);
    EXPECT_FLOAT_EQ(line->points[9]->color.a, 1);
}

// --- combo tips ---------------------------------------------------------------------------------

class ComboTipTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        buildComboTipDisplay();
        // The display gets one frame to start up before its instance is fetched.
        run(1);
        tips_ = doubleHitManage::instance.get();
        ASSERT_NE(tips_, nullptr);
    }
    // One test installs a device host of its own. The engine outlives the test, so the host is
    // taken off again here.
    void TearDown() override { eng::engine().android().setActivity(nullptr); }
    bool tipShown() const { return tips_->tip->object()->activeSelf(); }
    doubleHitManage* tips_ = nullptr;
};

TEST_F(ComboTipTest, LongerCombosShowTheLastTipLevel) {
    // Levels 5 and 9 lie past the last picture and must show number 4, as level 4 itself does.
    for (int level : {0, 1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(level);
        tips_->showTip(level);
        int shown = std::min(level, 4);
        EXPECT_EQ(tips_->tip->sprite, tips_->tipIcon[size_t(shown)]);
        EXPECT_EQ(tips_->tuowei->sprite, tips_->tuoweiIcon[size_t(shown)]);
        // Painted when first shown, each its own level's picture.
        EXPECT_EQ(tips_->tip->sprite, art::comboTip(shown, false));
        EXPECT_EQ(tips_->tuowei->sprite, art::comboTail(shown));
    }
    // The list has the English pictures from place 5 on. They are painted only when shown, so
    // these places must still be empty after every Chinese level has been used.
    for (size_t i = 5; i < tips_->tipIcon.size(); ++i)
        EXPECT_FALSE(tips_->tipIcon[i]) << "English tip " << i << " held on a Chinese device";
}

TEST_F(ComboTipTest, InEnglishTheTipIsTakenFivePlacesFurther) {
    // The host is in place before Init, and both come before showTip, which chooses the picture: 2
    // + 5 = 7.
    eng::engine().android().setActivity(std::make_unique<RecordHost>("en"));
    NativeBridge::Instance()->Init();
    tips_->showTip(2);
    EXPECT_EQ(tips_->tip->sprite, tips_->tipIcon[7]);
    EXPECT_EQ(tips_->tip->sprite, art::comboTip(2, true));
}

TEST_F(ComboTipTest, TheTipRisesRestsAndLeaves) {
    int h = eng::engine().screenHeight();
    tips_->showTip(0);
    EXPECT_TRUE(tipShown());
    EXPECT_NEAR(tips_->tipY(), 0, 0.5f);
    runSeconds(0.45);
    // The middle of the screen is a whole-number half, so an odd height drops half a pixel, which
    // the tolerance covers.
    EXPECT_NEAR(tips_->tipY(), float(h / 2), 0.5f);
    EXPECT_NEAR(tips_->tuowei->color.a, 0, 1e-4);
    // At 1.35 s the tip is still resting; by 1.75 s it has left and is hidden.
    runSeconds(0.9);
    EXPECT_TRUE(tipShown());
    runSeconds(0.4);
    EXPECT_FALSE(tipShown());
}

TEST_F(ComboTipTest, ANewTipRestartsFromTheBottomAndTheEarlierExitDoesNotRun) {
    tips_->showTip(0);
    runSeconds(1.0);  // resting
    tips_->showTip(1);
    EXPECT_NEAR(tips_->tipY(), 0, 0.5f);
    // The first tip would have left by 1.75 s from the start, and this is 2.2 s. The second is
    // only 1.2 s old, so a hidden tip here would mean the first one's exit had still run.
    runSeconds(1.2);  // past the first tip's exit, inside the second one's rest
    EXPECT_TRUE(tipShown());
    EXPECT_NEAR(tips_->tipY(), float(eng::engine().screenHeight() / 2), 0.5f);
    tips_->hideAll();
    EXPECT_FALSE(tipShown());
}

TEST_F(ComboTipTest, TheDrawnTipAndTailStayInsideTheTroughWhileThePathKeepsItsHeights) {
    const float w = float(eng::engine().screenWidth()), h = float(eng::engine().screenHeight());
    struct Case {
        const char* name;
        eng::Rect area;
    };
    // A trough high above the bottom edge, and one too small for the tip at its full size.
    const Case cases[] = {{"roomy", {w * 0.05f, h * 0.05f, w * 0.9f, h * 0.6f}},
                          {"small", {w * 0.4f, h * 0.2f, w * 0.15f, h * 0.1f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda refers to the loop's own case, so it must not outlive the loop and is cleared
        // at the end of the test.
        tips_->innerArea = [&c] { return std::optional<eng::Rect>(c.area); };
        tips_->showTip(0);
        EXPECT_NEAR(tips_->tipY(), 0, 0.5f);
        // Sixty frames cover the rise and part of the rest, but not the exit. Both pictures are
        // checked before each frame, starting with the first position, and may stick out by one
        // pixel at most.
        for (int frame = 0; frame < 60; ++frame) {
            eng::Rect tip = tips_->tipTrans->screenRect();
            eng::Rect tail = tips_->tuoweiTrans->screenRect();
            for (const eng::Rect& r : {tip, tail}) {
                EXPECT_GE(r.left(), c.area.left() - 1) << "frame " << frame;
                EXPECT_LE(r.right(), c.area.right() + 1) << "frame " << frame;
                EXPECT_GE(r.top(), c.area.top() - 1) << "frame " << frame;
                EXPECT_LE(r.bottom(), c.area.bottom() + 1) << "frame " << frame;
            }
            run(1);
        }
        // The small area spans only 0.2 to 0.3 of the screen height, so the tip cannot be drawn at
        // the middle. The path still reports the middle: keeping the picture inside must not
        // change the path.
        EXPECT_NEAR(tips_->tipY(), h / 2, 0.5f) << "the path the rules give is kept";
    }
    tips_->innerArea = nullptr;
}

// --- afterimages and particle clean-up ---------------------------------------------------------

int ghosts() {
    // Afterimages are objects of their own, so they are counted over the whole scene by name,
    // whichever effect made them.
    int n = 0;
    for (auto* r : eng::engine().findAll<eng::SpriteRenderer>())
        if (r->object()->name() == "ghost") ++n;
    return n;
}

// Interval and life are in seconds. The tint has an alpha below 1, so that a fade can be told from
// the starting value.
ghostEffect* ghostMaker(bool fade, float interval, float life) {
    Object* o = Object::create("mover");
    o->add<eng::SpriteRenderer>();
    auto* g = o->add<ghostEffect>();
    g->openFade = fade;
    g->spawnTimeval = interval;
    g->durationTime = life;
    g->ghostColor = {1, 0.5f, 0.5f, 0.6f};
    return g;
}

TEST_F(BoardTest, WithNoIntervalAnAfterimageComesEveryFrame) {
    // A life of 10 s keeps any of the five from expiring during the count.
    ghostMaker(false, 0, 10);
    run(5);
    EXPECT_EQ(ghosts(), 5);
}

// Runs until the first afterimage appears; false if none does within a second.
bool firstGhost() {
    // Stops on the very frame the first one appears, so the callers know its age exactly.
    for (int i = 0; i < 60 && ghosts() == 0; ++i) eng::engine().runFrame();
    return ghosts() == 1;
}

TEST_F(BoardTest, UnfadedAfterimagesKeepTheirTintAndVanishAfterTheirLife) {
    ghostEffect* g = ghostMaker(false, 0.2f, 0.5f);
    ASSERT_TRUE(firstGhost());
    // No second afterimage may come, or the counts below would be off. The one already there must
    // still live out its time.
    g->openGhoseEffect = false;
    // A life of 0.5 s is 30 frames. With the frame it came in this makes 29, so it is still there,
    // and one more removes it.
    run(28);  // the frame it came in counts as the first of its 30
    ASSERT_EQ(ghosts(), 1);
    for (auto* r : eng::engine().findAll<eng::SpriteRenderer>()) {
        if (r->object()->name() == "ghost") {
            EXPECT_EQ(r->color, g->ghostColor);
        }
    }
    run(1);
    EXPECT_EQ(ghosts(), 0);
}

TEST_F(BoardTest, FadingStopsWhileTheEffectIsOffAndGhostsGoWithTheirEffect) {
    ghostEffect* g = ghostMaker(true, 0.2f, 0.5f);
    ASSERT_TRUE(firstGhost());
    run(3);
    float before = g->ghostList[0]->color.a;
    EXPECT_LT(before, g->ghostColor.a);
    g->openGhoseEffect = false;
    // One second is twice the life given, yet the afterimage stays with its alpha unchanged: a
    // fading one makes progress only while its effect is on.
    run(60);
    ASSERT_EQ(ghosts(), 1);
    EXPECT_FLOAT_EQ(g->ghostList[0]->color.a, before);
    // Its effect gone, the afterimage does not linger on the board for ever.
    eng::destroy(g->object());
    run(60);
    EXPECT_EQ(ghosts(), 0);
}

TEST_F(BoardTest, AMergeEffectRemovesItselfWhenItHasPlayed) {
    gm().playcomPar({0, 0, 0}, 3, 0.8f, {1, 0, 0, 0.2f});
    auto count = [] { return int(eng::engine().findAll<autoParticle>().size()); };
    // Two frames are enough for the effect to appear. Checking for exactly one first keeps the
    // zero at the end from passing on an effect that never played.
    run(2);
    ASSERT_EQ(count(), 1);
    runSeconds(2.0);
    EXPECT_EQ(count(), 0);
}

}  // namespace
}  // namespace mf
