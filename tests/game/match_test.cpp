// The match controller driven through the real game, headless: boot, the menu's start
// button, frames. Saved boards are crafted by writing the "gameData" key before boot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/double_hit_manage.h"
#include "balls/free_ball_control.h"
#include "data/common_data.h"
#include "data/gold.h"
#include "data/level_table.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/sprite_renderer.h"
#include "engine/ui.h"
#include "game_fixture.h"
#include "host/record_host.h"
#include "match/aim_line_control.h"
#include "match/game_manage.h"
#include "match/gray_line_control.h"
#include "match/trough_control.h"
#include "screens/main_manage.h"
#include "screens/menu_manage.h"
#include "screens/win_manage.h"
#include "tests/game/match_setup.h"

namespace mf {
namespace {

// Plays matches in the running game without a display and checks what the player, the store and
// the host would see. A test usually crafts a record, boots with it, starts the match, advances
// frames and then reads gameManage, the stored record or the calls the host received. Boot must
// come before the start, and a test that boots several times closes the prefs store between
// passes. Troughs are stacked downwards at this spacing, the first at y 0, so trough n lies at -n
// times this length.
constexpr float kTroughLength = 11.95f;

// A saved number ball, colour ball or bomb at (x, y) of trough 0.
SavedPiece savedBall(float x, float y, int layer) {
    // The fields are x, y, the layer in z and the kind code in w: 0 for a number ball, 1 for a
    // colour ball, 2 for a bomb. Tools carry 0 in z.
    return {x, y, float(layer), 0};
}
SavedPiece savedFreeBall(float x, float y) {
    return {x, y, 0, 1};
}
SavedPiece savedBoom(float x, float y) {
    return {x, y, 0, 2};
}

class MatchTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fixed seed gives the same random balls from run to run.
        eng::rng().seed(7);
    }

    // The menu's start button: the match starts within the click.
    static void clickStart() { press("menuManage.onStartClick"); }

    // How many analytics events with this page went to the host.
    static int posted(const std::string& page, const std::string& eventName = "normal") {
        return postedFor(eventName, page);
    }
    // Gives null both for an empty reference and for a piece without a ballControl, such as a
    // colour ball; callers use that to tell number balls from tools.
    static ballControl* ball(const eng::Ref<eng::Object>& obj) {
        return obj ? obj->get<ballControl>() : nullptr;
    }
    // Layers in the order of BallList with the tools left out, so the result can be shorter than
    // the list.
    static std::vector<int> boardLayers() {
        std::vector<int> out;
        for (auto& p : gm().BallList)
            if (ballControl* b = ball(p)) out.push_back(b->getLayer());
        return out;
    }
    // A number ball put on the board by hand, dropped (not live) and at rest size 1.
    static eng::Object* addDroppedBall(int layer, float x, float y) {
        eng::Object* obj = gm().Ball->instantiate(gm().models.get(), {x, y, 0});
        ballControl* b = obj->get<ballControl>();
        b->initBall(layer, 1.0f, -1);
        b->dropNowBall(false);
        // Nothing else here puts the ball on the list, and a piece that is not on it is not saved
        // or carried to the next stage.
        gm().BallList.emplace_back(obj);
        return obj;
    }
    static gameData recordAt(int level, std::vector<SavedPiece> board = {}) {
        gameData r;
        r.level = level;
        r.BallList = std::move(board);
        return r;
    }
};

// --- match start ---------------------------------------------------------------------

TEST_F(MatchTest, FirstStartBuildsTheFirstTroughAndOpensTheHud) {
    boot();
    EXPECT_FALSE(eng::prefs().hasKey("gameData")) << "a first start writes nothing before play";
    startMatch();
    gameManage& g = gm();
    EXPECT_EQ(g.match().modelName(), "normal");
    EXPECT_EQ(g.match().troughLayer(), 0);
    EXPECT_EQ(g.match().targetBallLayer(), 6);
    EXPECT_EQ(g.match().baseLayer(), 0);
    EXPECT_EQ(g.match().gameState(), 0);
    EXPECT_TRUE(g.BallList.empty());
    ASSERT_TRUE(g.nowTrough && g.nextTrough);
    EXPECT_FLOAT_EQ(g.nowTrough->position().y, 0);
    // Two troughs exist at once, the next one directly below the current one, so that a stage
    // change has somewhere to move to.
    EXPECT_FLOAT_EQ(g.nextTrough->position().y, -kTroughLength);
    EXPECT_TRUE(g.nowTroughControl()->isNowThrough);
    EXPECT_EQ(g.cameraTrans->localPosition(), (eng::Vec3{0, -0.23f, -70}));
    ASSERT_TRUE(g.nowBall);
    EXPECT_EQ(g.nowBall->position(), g.getNowBallPos());
    ASSERT_TRUE(g.targetBall);
    EXPECT_EQ(ball(g.targetBall)->getLayer(), 6);
    EXPECT_FLOAT_EQ(g.targetBall->localScale().x, 1.5f);
    EXPECT_EQ(g.targetBall->position(), g.getTargetBallPos());
    EXPECT_TRUE(sceneLoaded("mainScene"));
    EXPECT_TRUE(hudShown());
    EXPECT_EQ(posted("enter_128"), 1);
    // Every new current ball saves the board.
    EXPECT_TRUE(eng::prefs().hasKey("gameData"));
    EXPECT_EQ(hostCalls("ShowRateApp"), 0) << "player level 1 is not asked for a rating";
}

// One stage and what it must give. In these rows the mission layer is level + 5, at most 30, and
// the base layer is level - 3, held between 0 and 22. New balls reach four layers above the base,
// except at level 1, where they stop at 3. The label is 2 to the power of layer + 1: layer 6 is
// 128, layer 11 is 4k.
struct StageCase {
    int level;
    int mission;
    int base;
    int lowest, highest;  // layers of new current balls
    const char* label;
};

TEST_F(MatchTest, StageFixesMissionBaseAndNewBallRange) {
    const StageCase cases[] = {
        {1, 6, 0, 0, 3, "128"},        {3, 8, 0, 0, 4, "512"},        {4, 9, 1, 1, 5, "1024"},
        {5, 10, 2, 2, 6, "2048"},      {6, 11, 3, 3, 7, "4k"},        {10, 15, 7, 7, 11, "64k"},
        {25, 30, 22, 22, 26, "2048M"}, {31, 30, 22, 22, 26, "2048M"},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        boot(recordAt(c.level));
        startMatch();
        EXPECT_EQ(gm().match().targetBallLayer(), c.mission);
        EXPECT_EQ(gm().match().baseLayer(), c.base);
        EXPECT_EQ(gm().getMissionBall(), c.label);
        EXPECT_EQ(posted(std::string("enter_") + c.label), 1);
        std::set<int> seen;
        // Many draws from at most five layers. The lowest, the highest and the number of different
        // layers together show that the range has no gap and nothing outside it.
        for (int i = 0; i < 300; ++i) {
            gm().createNowBall();
            seen.insert(ball(gm().nowBall)->getLayer());
        }
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        EXPECT_EQ(int(seen.size()), c.highest - c.lowest + 1);
        // The next pass boots again with another record, so this pass must let go of the store
        // first.
        eng::prefs().close();
    }
}

TEST_F(MatchTest, RewardBallReplacesTheRandomOneOnceAndIsSaved) {
    gameData r = recordAt(1);
    // Stage 1 draws random balls from layers 0 to 3, so a 5 can come only from the reward. Taking
    // it sets the field back to -1, which means no reward is waiting.
    r.nextNowBall = 5;
    boot(r);
    startMatch();
    EXPECT_EQ(ball(gm().nowBall)->getLayer(), 5);
    EXPECT_EQ(commonData::record().nextNowBall, -1);
    EXPECT_EQ(stored().nextNowBall, -1);
}

TEST_F(MatchTest, RatePromptIsAskedOnceFromPlayerLevelTwo) {
    gameData r = recordAt(1);
    r.playerLevel = 2;
    boot(r);
    startMatch();
    EXPECT_EQ(hostCalls("ShowRateApp"), 1);
    EXPECT_TRUE(stored().showRate);
    // Goes back to the menu and starts a second match in the same run; the flag stored by the
    // first start must keep the count of prompts at 1.
    press("mainManage.onPauseClick");
    press("pauseManage.onBackClick");
    run(3);
    startMatch();
    EXPECT_EQ(hostCalls("ShowRateApp"), 1);
}

// --- camera fit ------------------------------------------------------------------------

TEST_F(MatchTest, CameraFitsNarrowScreensAndLogsEachResize) {
    // Made before boot, because boot itself logs the first resolution.
    eng::LogCapture log;
    boot();
    eng::Camera& cam = *gm().m_camera.get();
    EXPECT_FLOAT_EQ(cam.halfHeight, 6.6f) << "the reference screen gives f = 1";
    EXPECT_FLOAT_EQ(gm().cameraView, 6.6f);
    EXPECT_TRUE(log.contains("Resolution :750 X1334"));

    eng::engine().setScreenSize(1080, 2340);
    run(5);
    // A narrower screen needs a taller view to keep the trough's width in sight. 0.5622189 is 750
    // / 1334, the reference shape; 1080 / 2340 is about 0.4615, so the factor is about 1.218 and
    // the half height 6.6 * 1.218 = 8.04.
    EXPECT_NEAR(cam.halfHeight, 0.5622189f / (1080.0f / 2340.0f) * 6.6f, 1e-4);
    EXPECT_NEAR(gm().cameraView, 8.04f, 0.01f);
    auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Resolution :1080 X2340"), 1);

    // Wider than the reference: the size already set stays.
    float before = cam.halfHeight;
    // 1080 / 1920 = 0.5625 is just above the reference 0.5622, so this counts as wider although
    // the two are nearly equal, and 8.04 stays.
    eng::engine().setScreenSize(1080, 1920);
    run(2);
    EXPECT_FLOAT_EQ(cam.halfHeight, before);
    EXPECT_FLOAT_EQ(gm().cameraView, before);

    // A match starts at the fitted size.
    cam.halfHeight = 3;
    // The size was set to 3 by hand just above, so getting 8.04 back shows that the start of a
    // match applies the fitted size itself.
    startMatch();
    EXPECT_FLOAT_EQ(cam.halfHeight, before);
}

// --- current ball ------------------------------------------------------------------------

TEST_F(MatchTest, MoveIsClampedToTheTroughAndTheAimLineFollows) {
    boot();
    startMatch();
    troughControl* t = gm().nowTroughControl();
    // The limits are 2.3 to either side. The asked position is absolute and not a step: 1.25 right
    // after -2.3 ends at 1.25.
    const std::pair<float, float> cases[] = {{5, 2.3f}, {-7, -2.3f}, {1.25f, 1.25f}, {0, 0}};
    for (auto [asked, expected] : cases) {
        gm().moveNowBall(asked);
        EXPECT_FLOAT_EQ(gm().nowBall->localPosition().x, expected) << asked;
        EXPECT_FLOAT_EQ(t->aimLine->position().x, expected) << asked;
        EXPECT_FLOAT_EQ(gm().nowBall->position().y, gm().getNowBallPos().y);
    }
}

TEST_F(MatchTest, TheAimLineTakesTheColourOfTheWaitingPieceToolsIncluded) {
    boot();
    startMatch();
    troughControl* t = gm().nowTroughControl();
    auto* line = t->aimLine->get<aimLineControl>();
    // Reads the first dot afresh at each call, so it shows the sprite set by the latest change.
    auto dots = [&] { return line->points.front()->sprite; };
    const int layer = gm().nowBall->get<ballControl>()->getLayer();
    EXPECT_EQ(dots(), line->sprites[size_t(colorIndexOf(layer))]);
    const struct {
        // A pointer to the method that swaps the waiting piece, so that the table can hold the
        // action next to the dots it must give.
        void (gameManage::*change)();
        int dots;
    } cases[] = {{&gameManage::changeFreeBall, aimLineControl::kColorBallDots},
                 {&gameManage::changeBoom, aimLineControl::kBombDots},
                 {&gameManage::changeFreeBall, aimLineControl::kColorBallDots}};
    for (const auto& c : cases) {
        (gm().*c.change)();
        EXPECT_EQ(dots(), line->sprites[size_t(c.dots)]) << c.dots;
        // Guards the check above: if a tool shared its dots with the first ball's colour, a line
        // that had not changed would pass as well.
        EXPECT_NE(line->sprites[size_t(c.dots)], line->sprites[size_t(colorIndexOf(layer))]);
    }
}

TEST_F(MatchTest, DropJoinsTheBoardCountsAndTheNextBallComesOneSecondLater) {
    boot();
    startMatch();
    gm().moveNowBall(-1.0f);
    // Kept because the drop empties nowBall, and the piece on the board must be this same object.
    eng::Ref<eng::Object> dropped = gm().nowBall;
    mainManage::instance->OnPointUp({eng::PointerPhase::Up, {375, 700}});
    ASSERT_EQ(gm().BallList.size(), 1u);
    EXPECT_EQ(gm().BallList[0], dropped);
    EXPECT_EQ(ball(dropped)->ballState, ballStage::dropped);
    EXPECT_FALSE(gm().nowBall);
    EXPECT_EQ(commonData::record().dropBallNums, 1);
    EXPECT_EQ(stored().dropBallNums, 1);
    EXPECT_FALSE(gm().nowTroughControl()->aimLine->activeSelf());
    EXPECT_TRUE(gm().isInvoking("createNowBall"));

    // A release within the second does nothing and counts nothing.
    run(30);
    // The drop is tried by direct call and by pointer release, since both must be refused while no
    // piece is waiting.
    gm().dropNowBall();
    mainManage::instance->OnPointUp({eng::PointerPhase::Up, {375, 700}});
    EXPECT_EQ(gm().BallList.size(), 1u);
    EXPECT_EQ(commonData::record().dropBallNums, 1);

    // At 60 frames a second, 30 + 25 = 55 frames are still short of the one second wait; the 10
    // frames after that take it to 65.
    run(25);
    EXPECT_FALSE(gm().nowBall);
    run(10);
    ASSERT_TRUE(gm().nowBall);
    EXPECT_EQ(ball(gm().nowBall)->ballState, ballStage::waiting);
    EXPECT_TRUE(gm().nowTroughControl()->aimLine->activeSelf());
    // The save at the new current ball holds the dropped ball.
    EXPECT_EQ(stored().BallList.size(), 1u);
}

TEST_F(MatchTest, KeysMoveAndDropWhileTheHudIsShownOnly) {
    boot();
    startMatch();
    // A queued key is handled by the next frame, so one is run for each key.
    auto key = [](const char* k) {
        eng::engine().input().queueKey(k);
        eng::engine().runFrame();
    };
    key("right");
    key("right");
    key("left");
    // A key press moves the ball by 0.25: two to the right and one to the left leave 0.25.
    EXPECT_FLOAT_EQ(gm().nowBall->localPosition().x, 0.25f);
    // 0.25 + 12 * 0.25 = 3.25 would pass the wall, so the ball stops at the same 2.3 as in a
    // pointer move.
    for (int i = 0; i < 12; ++i) key("right");
    EXPECT_FLOAT_EQ(gm().nowBall->localPosition().x, 2.3f);

    key("escape");
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 0);
    EXPECT_FALSE(hudShown());
    key("left");
    key("space");
    // A left key that got through would have given 2.05, and a space would have put a ball on the
    // board. Both are ignored while the pause screen hides the HUD.
    EXPECT_FLOAT_EQ(gm().nowBall->localPosition().x, 2.3f);
    EXPECT_TRUE(gm().BallList.empty());

    press("pauseManage.onContinueClick");
    key("space");
    EXPECT_EQ(gm().BallList.size(), 1u);
}

// The record is written once at the end of the frame that changed it, however many
// changes the frame made; a change between frames (a test's or the driver's call) at once.
TEST_F(MatchTest, TheRecordIsWrittenOnceAtTheEndOfTheFrameThatChangedIt) {
    boot();
    startMatch();
    // Taken after the start, which saves on its own; from here on the checks count the difference.
    const long before = commonData::saveCount();
    eng::engine().input().queueKey("space");  // the drop runs inside the frame
    eng::engine().runFrame();
    ASSERT_EQ(gm().BallList.size(), 1u);
    EXPECT_EQ(commonData::saveCount() - before, 1) << "a drop writes the record once";
    EXPECT_EQ(stored().dropBallNums, 1);

    run(30);  // frames that change nothing write nothing
    EXPECT_EQ(commonData::saveCount() - before, 1);

    addGold(5);  // between frames: in the store at once
    EXPECT_EQ(stored().goldNum, commonData::record().goldNum);
    EXPECT_EQ(commonData::saveCount() - before, 2);

    // A change kept back in a frame is on the disk as soon as the app goes to the
    // background, within that frame.
    struct Earner : eng::Component {
        // The file's path, and the text found under "gameData" in it. A text that is not empty
        // also marks the work as done, so update acts in one frame only.
        std::string path, onDisk;
        void update() override {
            if (!onDisk.empty()) return;
            addGold(7);
            // Called from inside update, while the frame is still running, so the end-of-frame
            // write cannot be what brings the gold to the disk.
            eng::engine().enterBackground();
            // Reads the file itself and not the prefs store: the store could hold the new value in
            // memory before it is written.
            std::ifstream in(path);
            onDisk = nlohmann::json::parse(in).value("gameData", "");
        }
    };
    auto* earner = eng::Object::create("earner")->add<Earner>();
    earner->path = (dir_ / "prefs.json").string();
    eng::engine().runFrame();
    EXPECT_EQ(readGameData(earner->onDisk).record.goldNum, commonData::record().goldNum);
    // One more write and not two: going to the background wrote the change, and the end of the
    // same frame finds nothing left to write.
    EXPECT_EQ(commonData::saveCount() - before, 3);
    eng::engine().enterForeground();
    eng::destroy(earner->object());
}

TEST_F(MatchTest, ToolTakenRightAfterADropWaitsWithoutAimLineAndNoRandomBall) {
    boot();
    startMatch();
    gm().dropNowBall();
    // Taken while the timer for the next random ball is running. The tool takes the waiting place,
    // so the timer has to be cancelled or it would replace the tool a second later.
    gm().changeFreeBall();
    ASSERT_TRUE(gm().nowBall);
    EXPECT_TRUE(gm().nowBall->get<freeBallControl>());
    EXPECT_FALSE(gm().isInvoking("createNowBall"));
    // The drop hid the aim line, and taking a tool before the next ball is due does not bring it
    // back.
    EXPECT_FALSE(gm().nowTroughControl()->aimLine->activeSelf());
    eng::Ref<eng::Object> tool = gm().nowBall;
    // Twice the one second wait, so a timer that was still alive would have fired.
    runSeconds(2);
    EXPECT_EQ(gm().nowBall, tool) << "no random ball replaces the waiting tool";

    // Read after the tool was taken and before it is dropped, so the difference of one belongs to
    // the drop.
    int colourStock = commonData::record().colorToolNum;
    gm().dropNowBall();
    EXPECT_EQ(commonData::record().colorToolNum, colourStock - 1);
    runSeconds(1.1);
    ASSERT_TRUE(gm().nowBall);
    EXPECT_TRUE(gm().nowBall->get<ballControl>());
}

// --- merges, score, combo ---------------------------------------------------------------

struct MergeCase {
    int level;
    int layer;  // of the two touching balls
    int points;
};

TEST_F(MatchTest, TouchingLiveBallsMergeAndScoreTheNewLayer) {
    // A merge scores the layer it makes: two balls of layer 0 give 1 point, two of layer 9 give
    // 10. Level 8 is used for the second case because its base layer is 5 and layer 9 fits its
    // board.
    const MergeCase cases[] = {{1, 0, 1}, {8, 9, 10}};
    for (const MergeCase& c : cases) {
        SCOPED_TRACE("layer " + std::to_string(c.layer));
        // Overlapping a little: a ball's diameter is half its scale.
        float dx = 0.2f * controllerBallScale(sizeIndexOf(c.layer, baseLayerOf(c.level)));
        // The centres are 2 * 0.2 = 0.4 of the scale apart and the diameter is 0.5 of it, so the
        // balls overlap from the start. Restored balls are live, so they merge without a drop.
        gameData r =
            recordAt(c.level, {savedBall(-dx, -3.0f, c.layer), savedBall(dx, -3.0f, c.layer)});
        // Both scores start from different values that are not zero, so the checks show that the
        // points are added to each and that neither replaces the other.
        r.nowScore = 7;
        r.levelScore = 3;
        boot(r);
        startMatch();
        // Long enough for the merge and for the one second combo window after it.
        runSeconds(1.5);
        EXPECT_EQ(boardLayers(), std::vector<int>{c.layer + 1});
        EXPECT_EQ(gm().match().score(), 7 + c.points);
        EXPECT_EQ(gm().match().levelScore(), 3 + c.points);
        EXPECT_EQ(gm().doubleHitNum, 0) << "the combo window has run out";
        eng::prefs().close();
    }
}

TEST_F(MatchTest, ComboCountsTipsLightAndLongVibration) {
    boot();
    startMatch();
    gameManage& g = gm();
    doubleHitManage* tips = doubleHitManage::instance.get();
    ASSERT_TRUE(tips);
    eng::Color red{0.5f, 0.1f, 0.2f, 0.2f};
    // Reports a merge straight to the game without using balls, which gives exact control over the
    // timing. The effect it makes is added last under models, so the last child is returned.
    auto merge = [&] {
        g.playcomPar({0.5f, -2, 0}, 3, 1.0f, red);
        return g.models->child(g.models->childCount() - 1);
    };

    eng::Object* fx = merge();
    EXPECT_EQ(g.doubleHitNum, 1);
    // The combo window is kept as a count of frames: one second divided by the frame time, rounded
    // down.
    EXPECT_EQ(g.doubleHitTime, int(std::floor(1.0f / eng::engine().time().deltaTime)));
    // The effect is moved by -0.5 in z, towards the camera at z -70.
    EXPECT_EQ(fx->position(), (eng::Vec3{0.5f, -2, -0.5f}));
    // The first merge of a row keeps the parts of its effect switched off and shows no tip; both
    // appear from the second merge on.
    for (size_t i = 0; i < fx->childCount(); ++i) EXPECT_FALSE(fx->child(i)->activeSelf());
    EXPECT_FALSE(tips->tip->object()->activeSelf());

    runSeconds(0.5);
    fx = merge();
    EXPECT_EQ(g.doubleHitNum, 2);
    ASSERT_GT(fx->childCount(), 0u);
    for (size_t i = 0; i < fx->childCount(); ++i) {
        ASSERT_TRUE(fx->child(i)->activeSelf());
        // The effect takes the ball's colour but is made opaque: the alpha given is 0.2 and the
        // one expected is 1.
        EXPECT_EQ(fx->child(i)->get<eng::ParticleEffect>()->startColor, red.withAlpha(1));
    }
    EXPECT_TRUE(tips->tip->object()->activeSelf());
    EXPECT_EQ(tips->tip->sprite, tips->tipIcon[5]) << "level 0, English";
    EXPECT_EQ(g.nowTroughControl()->comLightTime, 0);

    // This merge comes about a second after the first, so it still counts as the third because the
    // second merge started the window again.
    runSeconds(0.5);
    merge();
    EXPECT_EQ(g.doubleHitNum, 3);
    // The trough lights up from the third merge in a row; after the second the time was still 0.
    EXPECT_EQ(g.nowTroughControl()->comLightTime, 120);
    EXPECT_EQ(tips->tip->sprite, tips->tipIcon[6]);

    // Earlier calls are cleared so that the counts below belong to the fourth and fifth merges.
    // The fourth does not vibrate, the fifth does once.
    host()->clearCalls();
    merge();
    EXPECT_EQ(hostCalls("Vibrate"), 0);
    merge();
    EXPECT_EQ(g.doubleHitNum, 5);
    ASSERT_EQ(hostCalls("Vibrate"), 1);
    // The argument true asks for the long vibration; a contact vibration sends false.
    EXPECT_EQ(host()->calls().back().args, std::vector<eng::HostArg>{true});

    runSeconds(1.5);
    EXPECT_EQ(g.doubleHitNum, 0);
    EXPECT_EQ(g.doubleHitTime, 0);
    merge();
    EXPECT_EQ(g.doubleHitNum, 1);
}

TEST_F(MatchTest, ContactVibrationHasATwentyFrameCooldown) {
    boot();
    startMatch();
    host()->clearCalls();
    gm().vibrate();
    // 19 frames are one short of the cooldown, and the single frame run below completes the 20.
    // The call refused here must not start the cooldown again, or the third call would be refused
    // too.
    run(19);
    gm().vibrate();
    EXPECT_EQ(hostCalls("Vibrate"), 1);
    run(1);
    gm().vibrate();
    ASSERT_EQ(hostCalls("Vibrate"), 2);
    EXPECT_EQ(host()->calls().back().args, std::vector<eng::HostArg>{false});
}

TEST_F(MatchTest, DestoryBallRemovesFromTheListOnlyWhatIsOnIt) {
    boot();
    startMatch();
    eng::Object* onBoard = addDroppedBall(1, -2, -3);
    addDroppedBall(2, 2, -3);
    // Made under models but not put on BallList. It must still be destroyed, and the two balls on
    // the board must stay.
    eng::Object* stray = gm().Ball->instantiate(gm().models.get());
    eng::Ref<eng::Object> strayRef(stray);
    gm().destoryBall(stray);
    EXPECT_FALSE(strayRef);
    EXPECT_EQ(gm().BallList.size(), 2u);
    gm().destoryBall(onBoard);
    EXPECT_EQ(boardLayers(), std::vector<int>{2});
    // Null is accepted and leaves the board as it is.
    gm().destoryBall(nullptr);
    EXPECT_EQ(gm().BallList.size(), 1u);
}

// --- mission and win ---------------------------------------------------------------------

TEST_F(MatchTest, MakingTheMissionBallWinsSavesAndOpensTheWinScreen) {
    // Two balls of layer 5 make layer 6, the mission of stage 1. They sit close enough to merge by
    // themselves.
    boot(recordAt(1, {savedBall(-0.45f, -3.2f, 5), savedBall(0.45f, -3.2f, 5)}));
    clickStart();
    gameManage& g = gm();
    // The dropped ball also gives the checks below a piece that must be saved, next to the winning
    // ball, which must not be.
    g.dropNowBall();  // its next ball is due after the win has begun
    ASSERT_TRUE(runUntil([&] { return g.match().readyWin(); }, 120));
    EXPECT_FALSE(hudShown()) << "the HUD hides as soon as the mission layer is made";
    EXPECT_EQ(g.match().gameState(), 0) << "the win waits for the ball to finish growing";
    EXPECT_FALSE(g.checkFail()) << "a full dead line cannot fail the stage now";

    ASSERT_TRUE(runUntil([&] { return g.match().gameState() == 1; }, 50));
    EXPECT_FALSE(g.isInvoking("createNowBall"));
    // The wait for the next ball is one second, so a timer that had survived the win would have
    // made one by now.
    runSeconds(1);
    EXPECT_FALSE(g.nowBall) << "the win cancelled the next ball";
    ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 300));
    EXPECT_EQ(stored().level, 2) << "saved before the win screen";
    ASSERT_EQ(stored().BallList.size(), 1u) << "the dropped ball, not the winning one";
    // Tells the two apart by layer: stage 1 drops layers 0 to 3, while the winning ball has layer
    // 6.
    EXPECT_LT(stored().BallList[0].z, 4);
    // The win event names the next stage's mission, 256 for layer 7, together with the level just
    // finished.
    EXPECT_EQ(posted("unlock_256_level1"), 1);
    // The winning ball is held in winBall and taken off BallList, which keeps it out of the saved
    // board.
    ASSERT_TRUE(g.winBall);
    EXPECT_EQ(ball(g.winBall)->getLayer(), 6);
    ASSERT_EQ(g.BallList.size(), 1u);
    EXPECT_NE(g.BallList[0], g.winBall);
    // The view is widened by 0.5 for the win; the next stage brings it back.
    EXPECT_FLOAT_EQ(g.m_camera->halfHeight, g.cameraView + 0.5f);
    EXPECT_TRUE(g.winRffect1->object()->activeSelf());
}

// Counts and scores at the bound the saved record is read with stay there: past it the
// next start would read the record as damaged and keep it aside.
TEST_F(MatchTest, CountsAndScoresStopAtTheRecordsBounds) {
    // At this level the mission is layer 30, so the two balls of layer 5 cannot win the stage by
    // themselves.
    gameData r = recordAt(kMaxCount, {savedBall(-0.45f, -3.2f, 5), savedBall(0.45f, -3.2f, 5)});
    r.dropBallNums = kMaxCount;
    r.nowScore = r.levelScore = kMaxAmount;
    boot(r);
    clickStart();
    gameManage& g = gm();
    ASSERT_EQ(g.match().score(), kMaxAmount);
    g.dropNowBall();
    EXPECT_EQ(commonData::record().dropBallNums, kMaxCount);
    // Would add 6 points, but both scores are already at the bound and stay there.
    g.compositeBall(6);
    EXPECT_EQ(g.match().score(), kMaxAmount);
    EXPECT_EQ(g.match().levelScore(), kMaxAmount);
    // Wins without a winning ball, which is enough to run the step that raises the level.
    g.gameWin(nullptr);
    EXPECT_EQ(commonData::record().level, kMaxCount);
    gameDataReadResult back = readGameData(eng::prefs().getString(commonData::kStoreKey));
    // The list holds what the reader refused. Its first entry is read for the message only when
    // the check fails, which is when the list is not empty.
    EXPECT_TRUE(back.dropped.empty()) << back.dropped[0];
    EXPECT_EQ(back.record.level, kMaxCount);
    EXPECT_EQ(back.record.levelScore, kMaxAmount);
}

TEST_F(MatchTest, RestoredMissionBallWinsWithoutADrop) {
    boot(recordAt(1, {savedBall(0, -2.5f, 6)}));
    clickStart();
    // Checked with no frame run in between: the restored board is tested against the mission
    // during the start itself, so no next ball is ever scheduled.
    EXPECT_EQ(gm().match().gameState(), 1);
    EXPECT_FALSE(gm().isInvoking("createNowBall"));
    ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 300));
    EXPECT_FALSE(hudShown());
    EXPECT_EQ(commonData::record().dropBallNums, 0);
    EXPECT_EQ(commonData::record().level, 2);
}

// --- stage change --------------------------------------------------------------------------

TEST_F(MatchTest, NextStageCarriesTheBoardOverAndSwapsTroughsOnTime) {
    // Stage 3 won at once by the restored mission ball; stage 4 has base layer 1.
    boot(recordAt(3, {savedBall(0, -2.0f, 8)}));
    startMatch();
    ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 300));
    gameManage& g = gm();
    eng::Ref<eng::Object> first = g.nowTrough, second = g.nextTrough;
    // Dropped, not yet live balls: they cannot merge while they wait.
    std::vector<eng::Ref<eng::Object>> zeros;
    // Six balls of layer 0, which lies below the new base layer 1, so they have to be paired up.
    // The pieces added after them test the rest of the range: 1 and 11 are kept, 12 is past the
    // top, and the colour ball has no layer to judge.
    const float xs[] = {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f};
    for (float x : xs) zeros.emplace_back(addDroppedBall(0, x, -3.8f));
    addDroppedBall(1, -2.0f, -2.4f);
    addDroppedBall(11, 0, -2.4f);
    addDroppedBall(12, 2.0f, -2.4f);
    eng::Object* colour = gm().FreeBall->instantiate(g.models.get(), {-1, -1, 0});
    colour->get<freeBallControl>()->dropNowBall();
    g.BallList.emplace_back(colour);

    press("winManage.onNextClick");
    // The base layer and the stage score change with the click, while the mission, the trough and
    // the waiting ball follow only when the camera has moved.
    EXPECT_EQ(g.match().baseLayer(), 1);
    EXPECT_EQ(g.match().levelScore(), 0);
    EXPECT_EQ(posted("enter_1024"), 1);
    ASSERT_TRUE(runUntil([&] { return !g.targetBall; }, 60)) << "the door opens";
    // The times below are counted from this frame, the one in which the door was seen open.
    const int64_t doorFrame = eng::engine().time().frameCount;

    // Walked from the last piece: layer 12 goes, 11 and 1 stay, and of each pair of
    // zeros met the first vanishes and the second becomes the new base layer.
    EXPECT_EQ(g.match().troughLayer(), 1);
    EXPECT_EQ(boardLayers(), (std::vector<int>{1, 1, 1, 1, 11}));
    // Walking back from index 5: 5 vanishes and 4 becomes layer 1, then 3 and 2, then 1 and 0. The
    // odd ones are gone and the even ones raised, which with the old 1 makes four balls of layer 1
    // before the 11.
    for (size_t k = 0; k < zeros.size(); ++k) {
        if (k % 2 == 1) {
            EXPECT_FALSE(zeros[k]) << k;
        } else {
            ASSERT_TRUE(zeros[k]) << k;
            EXPECT_EQ(zeros[k]->get<ballControl>()->getLayer(), 1);
        }
    }
    EXPECT_EQ(g.BallList.back().get(), colour);
    for (auto& p : g.BallList)
        if (ballControl* b = ball(p)) {
            EXPECT_EQ(b->ballState, ballStage::dropped);
            // Sizes depend on the distance from the base layer, so the balls that were kept must
            // be resized as well as the raised ones.
            EXPECT_FLOAT_EQ(p->localScale().x, controllerBallScale(sizeIndexOf(b->getLayer(), 1)));
        }

    // Runs up to a time counted from the door and not by a span, so the frames of earlier calls
    // are not added again: 1.55 s is frame 93, 2.4 s is frame 144.
    auto runTo = [&](double seconds) {
        while (eng::engine().time().frameCount < doorFrame + std::lround(seconds * 60))
            eng::engine().runFrame();
    };
    const float cameraView = g.cameraView;
    runTo(1.55);
    // The camera moves down by one trough length, from -0.23 to -12.18.
    EXPECT_NEAR(g.cameraTrans->position().y, -0.23f - kTroughLength, 1e-3);
    EXPECT_GT(g.m_camera->halfHeight, cameraView + 0.4f) << "the zoom back follows the move";
    runTo(2.4);
    EXPECT_FLOAT_EQ(g.m_camera->halfHeight, cameraView);
    EXPECT_TRUE(first) << "the old trough lives until 2.5 s";
    EXPECT_EQ(g.match().gameState(), 1);
    runTo(2.6);
    EXPECT_FALSE(first);
    // The trough that lay below becomes the current one, and a new one is made under it at -23.9,
    // so there are again two.
    EXPECT_EQ(g.nowTrough, second);
    EXPECT_TRUE(g.nowTroughControl()->isNowThrough);
    ASSERT_TRUE(g.nextTrough);
    EXPECT_FLOAT_EQ(g.nextTrough->position().y, -2 * kTroughLength);
    EXPECT_EQ(g.match().gameState(), 0);
    EXPECT_EQ(g.match().targetBallLayer(), 9);
    ASSERT_TRUE(g.nowBall);
    EXPECT_FLOAT_EQ(g.nowBall->position().y, g.getNowBallPos().y);
    ASSERT_TRUE(g.targetBall);
    EXPECT_EQ(ball(g.targetBall)->getLayer(), 9);
    EXPECT_TRUE(hudShown());
    // None of the pieces was lost in the move: they lie between the side walls at 3 and -3, below
    // the drop height and above the mission ball.
    for (auto& p : g.BallList) {
        EXPECT_LE(p->position().x, 3);
        EXPECT_GE(p->position().x, -3);
        EXPECT_LE(p->position().y, g.getNowBallPos().y);
        EXPECT_GE(p->position().y, g.getTargetBallPos().y + 1);
    }
}

TEST_F(MatchTest, BackFromTheWinScreenKeepsTheOldBaseLayerAndClampsSizes) {
    // Stage 6 (base 3) won at once; the next match from the menu is stage 7 with base 3.
    boot(recordAt(6, {savedBall(0, -2.0f, 11)}));
    startMatch();
    ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 300));
    press("winManage.onBackClick");
    run(3);
    EXPECT_EQ(gm().match().levelScore(), 0);
    EXPECT_EQ(gm().models->childCount(), 0u);
    EXPECT_FALSE(sceneLoaded("mainScene") && hudShown());

    // Replaces the saved board in memory before the next start. Layer 13 is the top of the range
    // kept for base layer 3, and it is not the mission layer 12, so the match does not end at
    // once.
    commonData::changeUnsaved().BallList = {savedBall(0, -2.0f, 13)};
    clickStart();
    // Stage 7 entered with "next" would have base 7 - 3 = 4. Going back to the menu keeps 3, while
    // the mission does move on to 12.
    EXPECT_EQ(gm().match().baseLayer(), 3);
    EXPECT_EQ(gm().match().targetBallLayer(), 12);
    EXPECT_EQ(gm().match().troughLayer(), 0);
    ASSERT_EQ(boardLayers(), std::vector<int>{13});
    // Size index 13 - 3 + 2 = 11 is past the table: the largest size.
    EXPECT_FLOAT_EQ(gm().BallList[0]->localScale().x, 3.68f);
}

// --- fail, revive, restart, pause ---------------------------------------------------------

TEST_F(MatchTest, FailCheckEntersFailingOnlyFromPlay) {
    boot();
    startMatch();
    gameManage& g = gm();
    struct Case {
        int state;
        bool readyWin;
        bool fails;
    };
    // One case for each state that must refuse: a win under way, a mission ball waiting for its
    // win, and a fail already begun. The state must also come out unchanged.
    for (Case c : {Case{1, false, false}, Case{0, true, false}, Case{-1, false, false}}) {
        setMatch(g.match(), [&](matchModel::values& v) { v.phase = matchPhase(c.state); });
        setMatch(g.match(), [&](matchModel::values& v) { v.readyWin = c.readyWin; });
        EXPECT_EQ(g.checkFail(), c.fails);
        EXPECT_EQ(g.match().gameState(), c.state);
    }
    setMatch(g.match(), [&](matchModel::values& v) { v.phase = matchPhase(0); });
    setMatch(g.match(), [&](matchModel::values& v) { v.readyWin = false; });
    // Leaves a timer running for the next ball, so that the check below can show that failing
    // cancels it.
    g.dropNowBall();
    EXPECT_TRUE(g.checkFail());
    EXPECT_EQ(g.match().gameState(), -1);
    EXPECT_FALSE(g.isInvoking("createNowBall"));
    EXPECT_FALSE(g.checkFail());
}

TEST_F(MatchTest, FailSweepOpensTheFailScreenAndReviveClearsTheBoard) {
    // Two different layers on opposite sides, so they cannot merge and change the scores before
    // the fail.
    gameData r = recordAt(2, {savedBall(-2, -3.5f, 0), savedBall(2, -3.5f, 2)});
    r.nowScore = 40;
    r.levelScore = 9;
    boot(r);
    startMatch();
    gameManage& g = gm();
    ASSERT_TRUE(g.checkFail());
    grayLineControl* gray = g.nowTrough->findInTree<grayLineControl>(true);
    ASSERT_TRUE(gray);
    // Starts the sweep by hand. checkFail alone only changes the phase; the fail screen is opened
    // at the end of the sweep, about two seconds later.
    gray->moveToBottom();
    EXPECT_FALSE(hudShown());
    runSeconds(1.9);
    EXPECT_FALSE(sceneLoaded("failScene"));
    ASSERT_TRUE(runUntil([] { return sceneLoaded("failScene"); }, 60));
    auto sounds = eng::engine().audio().takePlayed();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "fail"), sounds.end());

    run(2);
    host()->clearCalls();
    press("failManage.onReviveClick");
    EXPECT_EQ(posted("revive_start_256_level_1", "video"), 1);
    // Stands in for the Android side reporting that the reward video was watched. The revive
    // happens on this message and not on the click, which only posts the start event.
    eng::engine().android().sendMessage("NativeBridge", "SuccessCallback_RewardAd");
    run(3);
    EXPECT_EQ(g.match().gameState(), 0);
    EXPECT_TRUE(g.BallList.empty());
    // A revive clears the board but keeps both scores, unlike a replay, which sets them to 0.
    EXPECT_EQ(g.match().score(), 40);
    EXPECT_EQ(g.match().levelScore(), 9);
    EXPECT_TRUE(g.nowBall);
    EXPECT_TRUE(g.targetBall);
    EXPECT_EQ(g.match().troughLayer(), 0);
    EXPECT_TRUE(hudShown());
    EXPECT_TRUE(stored().BallList.empty()) << "the new current ball saved the empty board";
}

TEST_F(MatchTest, ReplayFromPauseEmptiesTheBoardZeroesTheScoreAndRaisesTheBest) {
    gameData r = recordAt(2, {savedBall(-2, -3.5f, 0), savedBall(2, -3.5f, 2)});
    r.nowScore = 30;
    r.levelScore = 12;
    // Lower than the running score of 30, so the replay has to store 30 as the new best before it
    // clears the score.
    r.maxScore = 10;
    boot(r);
    startMatch();
    gameManage& g = gm();
    // Leaves the next ball's timer running, to show first that the pause holds it and then that
    // the replay cancels it.
    g.dropNowBall();
    press("mainManage.onPauseClick");
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 0);
    runSeconds(2);
    EXPECT_FALSE(g.nowBall) << "the paused timer does not advance";
    press("pauseManage.onRePlayClick");
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 1);
    EXPECT_TRUE(g.BallList.empty());
    EXPECT_EQ(g.match().score(), 0);
    EXPECT_EQ(g.match().levelScore(), 0);
    EXPECT_EQ(g.match().gameState(), 0);
    EXPECT_TRUE(g.nowBall);
    // The replay makes its own waiting ball at once; a timer left over from the drop would replace
    // that ball later.
    EXPECT_FALSE(g.isInvoking("createNowBall"));
    EXPECT_EQ(commonData::record().level, 2);
    // Once for the first start and once for the replay, which counts as entering the stage again.
    EXPECT_EQ(posted("enter_256"), 2);
    gameData s = stored();
    EXPECT_EQ(s.maxScore, 30);
    EXPECT_EQ(s.nowScore, 0);
    EXPECT_TRUE(s.BallList.empty());
    run(2);
    EXPECT_TRUE(hudShown());
}

TEST_F(MatchTest, BackFromPauseSavesTheBoardAndTheNextMatchRestoresIt) {
    gameData r = recordAt(1, {savedBall(-2.2f, -3.8f, 0), savedBall(2.2f, -3.8f, 2)});
    r.nowScore = 20;
    r.levelScore = 5;
    // Fixes the layer of the first ball, so the dropped piece is known to be a 1. The layers 0, 2
    // and 1 all differ, so nothing merges.
    r.nextNowBall = 1;
    boot(r);
    startMatch();
    gameManage& g = gm();
    g.dropNowBall();
    // Half of the wait, so the next ball is still due when the match is left; the check below
    // shows that leaving cancels it.
    runSeconds(0.5);
    press("mainManage.onPauseClick");
    press("pauseManage.onBackClick");
    run(3);
    EXPECT_FALSE(g.isInvoking("createNowBall"));
    EXPECT_EQ(g.models->childCount(), 0u);
    EXPECT_FALSE(g.nowBall);
    EXPECT_FALSE(sceneLoaded("mainScene"));
    EXPECT_TRUE(menuManage::instance->object()->activeInTree());
    EXPECT_FLOAT_EQ(eng::engine().time().timeScale, 1);
    gameData s = stored();
    ASSERT_EQ(s.BallList.size(), 3u);
    EXPECT_EQ(s.BallList[2].z, 1);
    EXPECT_EQ(s.nowScore, 20);
    EXPECT_EQ(s.levelScore, 5);

    clickStart();
    // The saved order is kept: the two restored balls first, then the one dropped in the last
    // match.
    EXPECT_EQ(boardLayers(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(g.match().score(), 20);
    EXPECT_EQ(g.match().levelScore(), 5);
}

// --- saved board --------------------------------------------------------------------------

TEST_F(MatchTest, SaveShiftsPiecesIntoTheFirstTrough) {
    boot();
    startMatch();
    gameManage& g = gm();
    // Pretends that the match has reached the third trough without playing two stages. A save then
    // has to lift the pieces by 2 * 11.95 = 23.9, which takes y -30 to -6.1.
    setMatch(g.match(), [&](matchModel::values& v) { v.troughLayer = 2; });
    addDroppedBall(4, 1.0f, -30.0f);
    eng::Object* boom = g.Boom->instantiate(g.models.get(), {-1.5f, -28.0f, 0});
    g.BallList.emplace_back(boom);
    setMatch(g.match(), [&](matchModel::values& v) { v.score = 17; });
    setMatch(g.match(), [&](matchModel::values& v) { v.levelScore = 4; });
    g.saveGameMsg();
    gameData s = stored();
    ASSERT_EQ(s.BallList.size(), 2u);
    EXPECT_FLOAT_EQ(s.BallList[0].x, 1.0f);
    EXPECT_FLOAT_EQ(s.BallList[0].y, -30.0f + 2 * kTroughLength);
    EXPECT_NEAR(s.BallList[0].y, -6.1f, 1e-5);
    EXPECT_EQ(s.BallList[0].z, 4);
    EXPECT_EQ(s.BallList[0].w, 0);
    // The bomb goes through the same shift, from -28 to -4.1, and is saved with layer 0 and kind
    // code 2.
    EXPECT_EQ(s.BallList[1], (SavedPiece{-1.5f, -28.0f + 2 * kTroughLength, 0, 2}));
    EXPECT_EQ(s.nowScore, 17);
    EXPECT_EQ(s.levelScore, 4);
}

struct RestoreCase {
    const char* name;
    std::vector<SavedPiece> saved;
    std::vector<SavedPiece> restored;  // x, y, layer, kind code
};

// Pairs are formed from the front of the list, the opposite way from a stage change: the first
// ball of layer 4 vanishes and the second becomes 5 where it lies. With three, the second is
// raised and the third has no partner and goes; with four, the second and the fourth are raised.
TEST_F(MatchTest, RestoreThinsTheBoardForTheStageAndMakesBallsLive) {
    // Stage 8: base layer 5, kept layers 4..15, layer 4 paired into 5.
    const RestoreCase cases[] = {
        {"below the pairing layer", {savedBall(0, -3, 3)}, {}},
        {"one of the pairing layer", {savedBall(0, -3, 4)}, {}},
        {"a pair", {savedBall(-2, -3, 4), savedBall(2, -3, 4)}, {savedBall(2, -3, 5)}},
        {"three",
         {savedBall(-2, -3, 4), savedBall(0, 0, 4), savedBall(2, -3, 4)},
         {savedBall(0, 0, 5)}},
        {"four",
         {savedBall(-2, -3, 4), savedBall(0, 0, 4), savedBall(2, -3, 4), savedBall(-2, 1, 4)},
         {savedBall(0, 0, 5), savedBall(-2, 1, 5)}},
        {"top of the range",
         {savedBall(-1.5f, -2, 15), savedBall(1.5f, -2, 16)},
         {savedBall(-1.5f, -2, 15)}},
        {"tools whatever the layer",
         {savedFreeBall(-2, -3), savedBoom(2, -3)},
         {savedFreeBall(-2, -3), savedBoom(2, -3)}},
        {"an unknown kind", {SavedPiece{0, -3, 0, 7}, savedBall(1, -3, 6)}, {savedBall(1, -3, 6)}},
        {"outside the trough",
         {savedBall(3.5f, -3, 6), savedBall(0, 6, 7), savedBall(0, -20, 8)},
         {}},
        {"numbers no saved board holds",
         {SavedPiece{0, -3, 3e38f, 0}, SavedPiece{0, -3, -1e9f, 0}, savedBall(3e38f, -3, 6),
          savedBoom(0, -3e38f), savedBall(1, -3, 6)},
         {savedBall(1, -3, 6)}},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        gameData r = recordAt(8, c.saved);
        // Pairing on restore is not a merge in play, so both scores must come back exactly as
        // saved.
        r.nowScore = 55;
        r.levelScore = 6;
        boot(r);
        // The board is read right after the click, with no frame in between, so the positions are
        // still the saved ones and no live ball has moved or merged.
        clickStart();
        gameManage& g = gm();
        EXPECT_EQ(g.match().score(), 55);
        EXPECT_EQ(g.match().levelScore(), 6);
        // Stops this test when the counts differ, because the loop below indexes both lists
        // together.
        ASSERT_EQ(g.BallList.size(), c.restored.size());
        for (size_t i = 0; i < c.restored.size(); ++i) {
            const SavedPiece& e = c.restored[i];
            eng::Object* p = g.BallList[i].get();
            EXPECT_EQ(p->localPosition(), (eng::Vec3{e.x, e.y, 0}));
            if (e.w == 0) {
                ballControl* b = p->get<ballControl>();
                ASSERT_TRUE(b);
                EXPECT_EQ(b->getLayer(), int(e.z));
                EXPECT_EQ(b->ballState, ballStage::live) << "restored balls are live at once";
                // The size is worked out from the layer after pairing and the stage's base layer
                // 5, so a raised ball has the size of a 5.
                EXPECT_FLOAT_EQ(p->localScale().x, controllerBallScale(sizeIndexOf(int(e.z), 5)));
            } else {
                EXPECT_EQ(gameManage::kindOf(p), e.w == 1 ? pieceKind::freeBall : pieceKind::boom);
            }
        }
        eng::prefs().close();
    }
}

}  // namespace
}  // namespace mf
