// The screens around a stage in the real game: pause, fail (countdown and revive), win
// (gold, next, home, share) and the level-up reward screen.
#include <algorithm>
#include <cmath>
#include <string>

#include "economy/my_gold_manage.h"
#include "platform/share_lp.h"
#include "scenes/art/screens_art.h"
#include "scenes/game.h"
#include "screens/fail_manage.h"
#include "screens/level_up_manage.h"
#include "screens/pause_manage.h"
#include "screens/win_manage.h"
#include "screens_fixture.h"
#include "tests/game/match_setup.h"

namespace mf {
namespace {

using screens_testing::ScreensTest;

// Pixel coordinates for the 750x1334 screen that SetUp sets, so x is the exact middle. On another
// screen size the point would have to be worked out again.
constexpr eng::Vec2 kPlayPoint{375, 500};  // on the trough, clear of every button

// Helpers for driving a stage to its end. They reach the screens through static instance refs that
// are null while a screen is not loaded. menuShown checks for that and openStageEnd passes the
// null on, but countText needs the fail screen open.
class StageScreensTest : public ScreensTest {
protected:
    // Drops the current ball and waits for the next one.
    static void dropAndWait() {
        // The tap queues press and release together and runs one frame, so the ball is let go
        // within that frame.
        tap(kPlayPoint);
        // 1.2 seconds are 72 frames, time enough for the next ball's timer to run out, so a
        // following tap has a ball to drop.
        runSeconds(1.2);
    }
    // The menu object can exist while a match hides it, so a live instance is not enough: it must
    // also be active along with its parents.
    static bool menuShown() {
        menuManage* m = menuManage::instance.get();
        return m && m->object()->activeInTree();
    }
    // The controller ends the stage the way its win or fail does, and the screen opens.
    template <class Screen>
    static Screen* openStageEnd(bool win) {
        // gameOver only starts the ending, and the screen arrives with its scene some frames
        // later. If it has not come after 120 frames the result is null, which callers can assert
        // on.
        gm().gameOver(win);
        runUntil([] { return Screen::instance.get() != nullptr; }, 120);
        run(1);  // first activation
        return Screen::instance.get();
    }
    static failManage* openFail() { return openStageEnd<failManage>(false); }
    static winManage* openWin() { return openStageEnd<winManage>(true); }
    static std::string countText() { return failManage::instance->countNum->text; }
};

// --- pause ----------------------------------------------------------------------------

TEST_F(StageScreensTest, PauseFreezesTheMatchAndContinueOrCloseResumesIt) {
    // Each way out gets its own boot, since the first resume already uses up the pending timer.
    // Closing the prefs at the end of a pass lets the next boot open them again.
    for (const char* way : {"pauseManage.onContinueClick", "pauseManage.onCloseClick"}) {
        SCOPED_TRACE(way);
        bootAndStart();
        dropAndWait();
        // Read before the pause so that the later checks compare against it: the pause screen adds
        // one page and leaving takes it off again.
        const int pages = miniManage::relay().bannerPage;
        tap(kPlayPoint);  // a ball in flight, and its successor's timer pending
        press("mainManage.onPauseClick");
        EXPECT_EQ(timeScale(), 0);
        EXPECT_FALSE(hudShown());
        run(1);
        ASSERT_TRUE(pauseManage::instance);
        EXPECT_TRUE(pauseManage::instance->object()->activeInTree());
        EXPECT_EQ(miniManage::relay().bannerPage, pages + 1);
        const double frozenAt = eng::engine().time().time;
        const eng::Vec3 ballAt = gm().BallList.back()->position();
        // The engine still runs these 120 frames; only game time stands still. Clock, falling ball
        // and spawn timer must therefore all be unchanged afterwards.
        runSeconds(2);
        EXPECT_EQ(eng::engine().time().time, frozenAt);
        EXPECT_EQ(gm().BallList.back()->position(), ballAt);
        EXPECT_FALSE(gm().nowBall) << "the next ball's timer waits";

        press(way);
        EXPECT_EQ(timeScale(), 1);
        EXPECT_TRUE(hudShown());
        // Closing only deactivates the pause screen. Its instance outlives the press, which is why
        // it can still be read here.
        EXPECT_FALSE(pauseManage::instance->object()->activeSelf());
        EXPECT_EQ(miniManage::relay().bannerPage, pages);
        // 66 frames cover what was left on the spawn timer when the pause began.
        runSeconds(1.1);
        EXPECT_TRUE(gm().nowBall) << "the match goes on where it stopped";
        eng::prefs().close();
    }
}

// No frame runs between the replay press and the checks, so the whole reset, down to the HUD's
// score text and the new ball in hand, has to happen inside the click handler.
TEST_F(StageScreensTest, ReplayKeepsTheStageAndStartsItEmptyWithScoreZero) {
    bootAndStart(record([](gameData& r) { r.level = 3; }));
    dropAndWait();
    // Non-zero scores give the replay something to clear; a match that had scored nothing would
    // pass without any reset.
    setMatch(gm().match(), [&](matchModel::values& v) { v.score = v.levelScore = 40; });
    press("mainManage.onPauseClick");
    press("pauseManage.onRePlayClick");
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(hudShown());
    EXPECT_TRUE(gm().BallList.empty());
    EXPECT_EQ(gm().match().score(), 0);
    EXPECT_EQ(live().level, 3);
    EXPECT_EQ(mainManage::instance->nowScore->text, "0");
    EXPECT_TRUE(gm().nowBall);
}

TEST_F(StageScreensTest, BackFromPauseSavesTheBoardAndShowsTheMenu) {
    bootAndStart();
    dropAndWait();
    press("mainManage.onPauseClick");
    press("pauseManage.onBackClick");
    EXPECT_EQ(timeScale(), 1);
    // The match scene is gone only after the click's frame has ended, so unloading is given two
    // frames before it is checked.
    run(2);
    EXPECT_FALSE(loaded("mainScene"));
    EXPECT_TRUE(menuShown());
    // Only the dropped ball is on the board. The next one, still waiting to be let go, is not part
    // of the list.
    EXPECT_EQ(stored().BallList.size(), 1u);
    EXPECT_EQ(miniManage::relay().bannerPage, 1) << "the menu's page only";
}

// --- fail -----------------------------------------------------------------------------

TEST_F(StageScreensTest, FailScreenLeftAloneGoesBackToTheMenuAfterTenSeconds) {
    // The old best lies below the score of 70 set next, which shows the order of things: the label
    // still reads 10 while the screen is open, and the record becomes 70 once it is left.
    bootAndStart(record([](gameData& r) { r.maxScore = 10; }));
    dropAndWait();
    setMatch(gm().match(), [&](matchModel::values& v) { v.score = 70; });
    failManage* fail = openFail();
    ASSERT_TRUE(fail);
    EXPECT_EQ(countText(), "10");
    EXPECT_EQ(fail->nowScore->text, "SCORE:70");
    EXPECT_EQ(fail->maxScore->text, "HIGHEST RECORD:10");
    // One step of the count is 60 frames. Nine steps bring it from 10 to 1, then 59 frames and one
    // more make 600, exactly ten seconds.
    for (int left = 9; left >= 1; --left) {
        run(60);
        ASSERT_TRUE(failManage::instance);
        EXPECT_EQ(countText(), std::to_string(left));
    }
    run(59);
    ASSERT_TRUE(failManage::instance) << "not a frame early";
    // The unrounded check of the same moment: after 599 frames the count still stands at 1.
    EXPECT_EQ(failManage::instance->count(), 1);
    run(1);  // the count reaches 0 and the screen unloads at the end of this frame
    EXPECT_FALSE(loaded("failScene"));
    EXPECT_FALSE(loaded("mainScene"));
    EXPECT_TRUE(menuShown());
    // Leaving clears the running score but first folds it into the best, so 0 and 70 have to hold
    // together.
    EXPECT_EQ(gm().match().score(), 0);
    EXPECT_EQ(live().maxScore, 70);
    EXPECT_TRUE(stored().BallList.empty()) << "the stage starts afresh next time";
    EXPECT_EQ(stored().nowScore, 0);
}

// Both kinds of bad answer, a failed video and an error, must restart the count in the same way.
TEST_F(StageScreensTest, ReviveStopsTheCountAndAFailedVideoResumesItASecondLater) {
    for (const char* outcome : {"FailCallback_RewardAd", "ErrorCallback_RewardAd"}) {
        SCOPED_TRACE(outcome);
        bootAndStart();
        openFail();
        // Seven seconds off ten leave 3, a value well away from both ends, so a count that went on
        // or started over would show.
        run(60 * 7);
        ASSERT_EQ(countText(), "3");
        press("failManage.onReviveClick");
        // boot clears the recorded calls, so the expected number is 1 in each pass of the loop.
        EXPECT_EQ(hostCalls("showRewardedVideoAd"), 1);
        EXPECT_EQ(posted("video", "revive_start_128_level_1", "1"), 1);
        runSeconds(3);
        EXPECT_EQ(countText(), "3") << "waiting for the video";
        // videoOutcome runs a frame of its own. With the 58 below that makes 59 frames, one short
        // of a second, and the count must still read 3; two more frames take it past the second
        // and to 2.
        videoOutcome(outcome);
        run(58);
        EXPECT_EQ(countText(), "3");
        run(2);
        EXPECT_EQ(countText(), "2");
        run(60);
        EXPECT_EQ(countText(), "1");
        eng::prefs().close();
    }
}

TEST_F(StageScreensTest, AWatchedReviveEmptiesTheBoardAndKeepsTheScore) {
    bootAndStart();
    dropAndWait();
    dropAndWait();
    // The total and the stage score get different values, so a revive that mixed them up or
    // cleared just one would be noticed.
    setMatch(gm().match(), [&](matchModel::values& v) { v.score = 44; });
    setMatch(gm().match(), [&](matchModel::values& v) { v.levelScore = 30; });
    // The phase is moved off 0 and the HUD hidden by hand, so the revive has both to put right:
    // the test ends by expecting gameState 0 and a visible HUD.
    setMatch(gm().match(), [&](matchModel::values& v) { v.phase = matchPhase(-1); });
    mainManage::instance->hideMyself();
    openFail();
    press("failManage.onReviveClick");
    videoOutcome("SuccessCallback_RewardAd");
    EXPECT_EQ(posted("video", "revive_success_128_level_1", "2"), 1);
    // The fail scene unloads and the match comes back over the next frames, so the checks wait for
    // two.
    run(2);
    EXPECT_FALSE(loaded("failScene"));
    EXPECT_TRUE(gm().BallList.empty());
    EXPECT_EQ(gm().match().score(), 44);
    EXPECT_EQ(gm().match().levelScore(), 30);
    EXPECT_EQ(gm().match().gameState(), 0);
    EXPECT_TRUE(hudShown());
    EXPECT_TRUE(gm().nowBall);
}

// The interstitial is due half a second after the fail screen opens. Pressing revive calls it off
// too, although the screen itself stays up while the video plays.
TEST_F(StageScreensTest, LeavingWithinHalfASecondCancelsTheInterstitial) {
    const struct {
        const char* press;  // nothing: left open
        int interstitials;
    } cases[] = {{nullptr, 1}, {"failManage.onReviveClick", 0}, {"failManage.onBackClick", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press ? c.press : "left open");
        bootAndStart();
        openFail();
        // Ten frames are well inside the half second. The full second run after the press then
        // goes far enough past it for an ad that was not cancelled to show.
        run(10);
        if (c.press) press(c.press);
        runSeconds(1);
        EXPECT_EQ(hostCalls("showInterstitialAd"), c.interstitials);
        eng::prefs().close();
    }
}

// The video is asked for first and the screen left while its answer is pending. The late success
// must neither load the match again nor put a ball in hand.
TEST_F(StageScreensTest, AReviveVideoEndingAfterTheScreenWasLeftRevivesNothing) {
    bootAndStart();
    openFail();
    press("failManage.onReviveClick");
    press("failManage.onBackClick");
    run(3);
    ASSERT_TRUE(menuShown());
    videoOutcome("SuccessCallback_RewardAd");
    run(3);
    EXPECT_FALSE(gm().nowBall);
    EXPECT_FALSE(loaded("mainScene"));
    EXPECT_TRUE(menuShown());
}

TEST_F(StageScreensTest, LeavingTheFailScreenRaisesTheNormalBestInEitherMode) {
    // The two bests differ, so the label's 20 proves that dragon mode shows its own record, while
    // the 300 scored ends up in maxScore and leaves maxDragonScore at 20.
    bootAndStart(record([](gameData& r) {
        r.maxScore = 100;
        r.maxDragonScore = 20;
    }));
    // The mode is changed before the fail screen opens, because the label is read right after
    // opening and has to reflect it.
    setMatch(gm().match(), [&](matchModel::values& v) { v.mode = modeNamed("dragon"); });
    setMatch(gm().match(), [&](matchModel::values& v) { v.score = 300; });
    openFail();
    EXPECT_EQ(failManage::instance->maxScore->text, "HIGHEST RECORD:20");
    press("failManage.onBackClick");
    EXPECT_EQ(live().maxScore, 300);
    EXPECT_EQ(live().maxDragonScore, 20);
    EXPECT_EQ(gm().match().score(), 0);
    setMatch(gm().match(), [&](matchModel::values& v) { v.mode = modeNamed("normal"); });
}

TEST_F(StageScreensTest, FailTextsInChinese) {
    bootAndStart(record([](gameData& r) { r.maxScore = 9; }), "zh");
    // A score below the best keeps the two numbers apart, so neither label can pass by showing the
    // other's value.
    setMatch(gm().match(), [&](matchModel::values& v) { v.score = 5; });
    failManage* fail = openFail();
    EXPECT_EQ(fail->maxScore->text, "最高得分:9");
    EXPECT_EQ(fail->nowScore->text, "当前得分:5");
}

// --- win ------------------------------------------------------------------------------

TEST_F(StageScreensTest, WinGoldIsATenthOfTheStageScoreAndAtLeastOne) {
    // Whole tens count and the rest is dropped: 19 gives 1, 25 gives 2 and 129 gives 12. A score
    // of 0 would give 0 and is lifted to 1.
    const struct {
        int levelScore, gold;
    } cases[] = {{0, 1}, {19, 1}, {25, 2}, {100, 10}, {129, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage score " + std::to_string(c.levelScore));
        bootAndStart(record([](gameData& r) { r.goldNum = 7; }));
        setMatch(gm().match(), [&](matchModel::values& v) { v.levelScore = c.levelScore; });
        winManage* win = openWin();
        ASSERT_TRUE(win);
        EXPECT_EQ(win->goldNum->text, "+ " + std::to_string(c.gold));
        press("winManage.onBackClick");
        // The label only announces the gold. It is added on leaving, on top of the 7 already
        // owned, and is both live and stored before another frame runs.
        EXPECT_EQ(live().goldNum, 7 + c.gold);
        EXPECT_EQ(stored().goldNum, 7 + c.gold);
        // The stage score is cleared with the payment, so the same points cannot be paid again.
        EXPECT_EQ(gm().match().levelScore(), 0);
        run(2);
        EXPECT_FALSE(loaded("winScene"));
        EXPECT_TRUE(menuShown());
        eng::prefs().close();
    }
}

TEST_F(StageScreensTest, BackFromTheWinScreenPaysTheStageScoreOnce) {
    // A restored board that already holds the mission ball wins at once.
    bootAndStart(record([](gameData& r) {
        // The score comes from the stored record, so the reward of 2 for 25 points also shows that
        // a restored stage keeps what it had earned.
        r.levelScore = 25;
        // The third number is the ball's layer. 6 is the mission layer of stage 1, so no drop is
        // needed to win.
        r.BallList = {{0, -3.5f, 6, 0}};
    }));
    // The win has to come by itself from the restored board, without a tap, hence the longer limit
    // of 600 frames.
    ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 600));
    run(1);
    EXPECT_EQ(winManage::instance->goldNum->text, "+ 2");
    press("winManage.onBackClick");
    EXPECT_EQ(live().goldNum, 2);
    EXPECT_EQ(stored().levelScore, 0);
    run(2);
    // Starting again from the menu would bring back a stage score left in the record. Stage 2 must
    // open with 0.
    startMatch();
    EXPECT_EQ(live().level, 2);
    EXPECT_EQ(gm().match().levelScore(), 0) << "the stage just won must not be paid for again";
}

// The dump must list the screens named here whether they are visible or not, and each entry it
// holds needs a boolean "active". Only the win screen's value is fixed, since that one has just
// been opened.
TEST_F(StageScreensTest, EveryScreenInTheDumpSaysWhetherItIsShown) {
    bootAndStart();
    openWin();
    nlohmann::ordered_json dump;
    fillDump(dump);
    const auto& screens = dump["screens"];
    for (const char* name : {"winManage", "doubleHitManage", "toastManage", "mainManage"})
        EXPECT_TRUE(screens.contains(name)) << name;
    for (const auto& [name, entry] : screens.items()) {
        // An assert, so that a malformed entry stops the test at once with its name in the
        // message.
        ASSERT_TRUE(entry.contains("active") && entry["active"].is_boolean()) << name;
    }
    EXPECT_TRUE(screens["winManage"]["active"]);
}

TEST_F(StageScreensTest, NextPaysTheRewardAndGoesOnToTheNextStage) {
    // A restored board that already holds the mission ball wins at once.
    bootAndStart(record([](gameData& r) {
        // 57 points pay 5 gold, and with the 1 already owned that makes 6 after the press.
        r.levelScore = 57;
        r.goldNum = 1;
        r.BallList = {{0, -3.5f, 6, 0}, {1.5f, -3.9f, 2, 0}};
    }));
    ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 600));
    run(1);
    EXPECT_EQ(winManage::instance->goldNum->text, "+ 5");
    // The win itself raises the level, before any button is pressed. Next only pays and moves on.
    EXPECT_EQ(live().level, 2);
    press("winManage.onNextClick");
    EXPECT_EQ(live().goldNum, 6);
    run(2);
    EXPECT_FALSE(loaded("winScene"));
    // The new stage counts as running once gameState is back at 0 and the trough is at layer 1.
    // Waiting for both avoids reading the mission while the change is still under way.
    ASSERT_TRUE(runUntil(
        [] { return gm().match().gameState() == 0 && gm().match().troughLayer() == 1; }, 600));
    EXPECT_TRUE(hudShown());
    // The mission layer rises by one per stage here: 6 on stage 1, so 7 on stage 2.
    EXPECT_EQ(gm().match().targetBallLayer(), 7);
}

// The scene is not unloaded until frames run, so its buttons can still be found and clicked after
// the first press. The payment and the banner page must each go through once: 100 points give 10
// gold, not 20 or 30.
TEST_F(StageScreensTest, TwoLeavingPressesInOneFramePayOnce) {
    bootAndStart();
    setMatch(gm().match(), [&](matchModel::values& v) { v.levelScore = 100; });
    openWin();
    press("winManage.onNextClick");
    press("winManage.onBackClick");
    press("winManage.onNextClick");
    EXPECT_EQ(live().goldNum, 10);
    EXPECT_EQ(miniManage::relay().bannerPage, 0) << "the win screen's page went once";
}

TEST_F(StageScreensTest, ShareOpensTheShareScreenAndItsCloseBringsTheWinScreenBack) {
    bootAndStart();
    setMatch(gm().match(), [&](matchModel::values& v) { v.levelScore = 42; });
    openWin();
    // Taken with the win screen open. After the detour through the share screen the number must be
    // the same, so pages added and removed on the way have to balance.
    const int pages = miniManage::relay().bannerPage;
    press("winManage.onShareClick");
    ASSERT_TRUE(runUntil([] { return shareLp::instance.get() != nullptr; }, 120));
    run(3);
    EXPECT_FALSE(loaded("winScene"));
    // The win scene is gone but unpaid. Its 42 points have to survive, because the reopened screen
    // offers 4 gold again and pays them on leaving.
    EXPECT_EQ(live().goldNum, 0) << "sharing pays nothing";
    press("shareLp.onCloseClick");
    ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 120));
    run(1);
    EXPECT_EQ(winManage::instance->goldNum->text, "+ 4");
    EXPECT_EQ(miniManage::relay().bannerPage, pages);
    press("winManage.onBackClick");
    EXPECT_EQ(live().goldNum, 4);
}

// --- level-up -------------------------------------------------------------------------

class LevelUpTest : public StageScreensTest {
protected:
    // A match one drop short of the next player level; the drop opens the screen.
    void levelUp(std::function<void(gameData&)> edit = {}, const std::string& lang = "en") {
        // The 25th drop raises the player level, so a record with 24 needs a single tap. The
        // test's own edit runs last and can override anything set here.
        bootAndStart(record([&](gameData& r) {
                         r.dropBallNums = 24;
                         if (edit) edit(r);
                     }),
                     lang);
        tap(kPlayPoint);
        ASSERT_TRUE(runUntil([] { return levelUpManage::instance.get() != nullptr; }, 120));
        run(1);
    }
    // Needs the level-up screen to be open, since the instance is dereferenced unchecked.
    static levelUpManage& screen() { return *levelUpManage::instance.get(); }
    // Looks at the parents as well: a button that is itself switched on but sits on a hidden page
    // does not count as shown.
    static bool shown(const eng::Ref<eng::Button>& b) { return b->object()->activeInTree(); }
    // The frames after the press let the scene unload, so callers can check for that directly.
    static void closeScreen(const char* handler) {
        press(handler);
        run(2);
    }
};

TEST_F(LevelUpTest, FreezesTheMatchAndOffersTheBallBelowTheMission) {
    // The reward is one layer below the mission: 9 on stage 4 gives the 8 checked further down.
    levelUp([](gameData& r) { r.level = 4; });  // mission layer 9
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(screen().levelNum->text, "2");
    EXPECT_FALSE(hudShown());
    EXPECT_FALSE(myGoldManage::instance->object()->activeSelf());
    EXPECT_FALSE(screen().onRewardPage());
    EXPECT_FALSE(screen().m_ball->object()->activeSelf());
    EXPECT_FALSE(shown(screen().video));
    EXPECT_FALSE(shown(screen().close));
    // Entries 2 and 3 are the English plates for the level page and the reward page; the Chinese
    // pair sits at 0 and 1.
    EXPECT_EQ(screen().table->sprite, screen().tableSprites[2]);

    press("levelUpManage.onQuerenClick");
    EXPECT_TRUE(screen().onRewardPage());
    EXPECT_EQ(screen().table->sprite, screen().tableSprites[3]);
    EXPECT_FALSE(screen().levelBg->activeSelf());
    EXPECT_FALSE(shown(screen().queren));
    EXPECT_TRUE(shown(screen().video));
    EXPECT_TRUE(shown(screen().close));
    ballControl* ball = screen().m_ball.get();
    EXPECT_TRUE(ball->object()->activeInTree());
    EXPECT_EQ(ball->getLayer(), 8);
    EXPECT_FLOAT_EQ(ball->object()->localScale().x, 2.7f);
    // Moving on to the reward page must not thaw the match; that waits until the screen closes or
    // the reward is granted.
    EXPECT_EQ(timeScale(), 0);
}

// The panel is painted at the screen's scale; at every scale its window stays a hole at the
// place the reward ball shows through, inside an opaque panel and a gold frame.
TEST(LevelUpPanel, KeepsItsWindowAtEveryScale) {
    // Needs neither the engine nor a running game, as the panel is painted straight into an image
    // that can be read pixel by pixel.
    for (float scale : {0.5f, 1.0f, 1.44f, 2.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        eng::SpritePtr panel = screens_art::levelUpPanel(scale);
        ASSERT_TRUE(panel);
        // The painting scale is rounded up to a quarter and capped at 2. A scale of 1.44 becomes
        // 5.76 quarters, rounded to 6, so 1.5; a scale of 3 is held at 2.
        const float d = std::min(std::ceil(scale * 4) / 4, 2.0f);
        const eng::Image& img = panel->image;
        EXPECT_EQ(img.width, int(screens_art::kLevelUpPanelSize.x * d));
        EXPECT_EQ(img.height, int(screens_art::kLevelUpPanelSize.y * d));
        const float cx = float(img.width) / 2 + screens_art::kLevelUpWindowCenter.x * d;
        // The window centre is given with y pointing up from the panel's middle, while image rows
        // count downwards, hence the minus.
        const float cy = float(img.height) / 2 - screens_art::kLevelUpWindowCenter.y * d;
        const float hole = screens_art::kLevelUpWindowRadius * d;
        auto alpha = [&](float x, float y) { return img.at(int(x), int(y))[3]; };
        EXPECT_EQ(alpha(cx, cy), 0);
        // Half the radius across and half down is about 0.71 of the radius from the centre, so
        // still inside the round hole.
        EXPECT_EQ(alpha(cx - hole / 2, cy + hole / 2), 0);
        EXPECT_EQ(alpha(cx, cy + hole + 7 * d), 255);                             // the frame
        EXPECT_EQ(alpha(float(img.width) / 2, float(img.height) - 60 * d), 255);  // the panel
        EXPECT_EQ(alpha(2, 2), 0);  // outside its shadow
        // The plate's words are painted at the same scale, centred on its band.
        eng::SpritePtr plate = screens_art::levelUpPlate(false, true, scale);
        ASSERT_TRUE(plate);
        const eng::Image& pi = plate->image;
        EXPECT_EQ(pi.width, int(1040 * d / 2));
        EXPECT_EQ(pi.height, int(220 * d / 2));
        // Counts opaque, nearly white pixels, the words on the plate, and how many lie in the left
        // half. More than one in a hundred proves there are words, and a left share between 0.4
        // and 0.6 proves they are centred.
        int white = 0, whiteLeft = 0;
        for (int y = 0; y < pi.height; ++y)
            for (int x = 0; x < pi.width; ++x) {
                const uint8_t* c = pi.at(x, y);
                if (c[0] > 240 && c[1] > 240 && c[2] > 240 && c[3] == 255) {
                    ++white;
                    whiteLeft += x < pi.width / 2;
                }
            }
        EXPECT_GT(white, pi.width * pi.height / 100);
        EXPECT_NEAR(float(whiteLeft) / float(white), 0.5f, 0.1f);
    }
}

TEST_F(LevelUpTest, AChineseDeviceShowsTheChinesePlates) {
    levelUp({}, "zh");
    EXPECT_EQ(screen().table->sprite, screen().tableSprites[0]);
    press("levelUpManage.onQuerenClick");
    EXPECT_EQ(screen().table->sprite, screen().tableSprites[1]);
}

TEST_F(LevelUpTest, TheInterstitialComesOnceOnTheThirtiethFrameThoughFrozen) {
    // Set up by hand instead of through levelUp, whose extra frame after opening would put the
    // count off by one.
    bootAndStart(record([](gameData& r) { r.dropBallNums = 24; }));
    tap(kPlayPoint);
    ASSERT_TRUE(runUntil([] { return levelUpManage::instance.get() != nullptr; }, 120));
    host()->clearCalls();
    int frame = 0;
    // The limit of 100 frames turns an ad that never comes into a failed comparison instead of an
    // endless loop.
    while (hostCalls("showInterstitialAd") == 0 && frame < 100) {
        eng::engine().runFrame();
        ++frame;
    }
    EXPECT_EQ(frame, 30);
    EXPECT_EQ(timeScale(), 0);
    // Far more than another thirty frames, so an ad that repeated would show up in the count.
    run(200);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 1);
}

TEST_F(LevelUpTest, AWatchedVideoMakesTheRewardBallTheNextBall) {
    levelUp();  // stage 1: mission layer 6
    press("levelUpManage.onQuerenClick");
    press("levelUpManage.onVideoClick");
    EXPECT_EQ(posted("video", "levelUp_getReward_start", "1"), 1);
    videoOutcome("SuccessCallback_RewardAd");
    EXPECT_EQ(posted("video", "levelUp_getReward_success", "2"), 1);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_TRUE(hudShown());
    EXPECT_TRUE(myGoldManage::instance->object()->activeSelf());
    // The grant is recorded as the layer of the next ball, 5 being one below the mission's 6. It
    // is turned into a real ball later, when the next one is due.
    EXPECT_EQ(live().nextNowBall, 5);
    run(2);
    EXPECT_FALSE(loaded("levelUpScene"));
    ASSERT_TRUE(runUntil([] { return gm().nowBall.get() != nullptr; }, 90));
    EXPECT_EQ(nowBallLayer(), 5);
    // -1 means no reward is waiting. The stored value must be back there once the ball is in hand,
    // or the next start would grant it a second time.
    EXPECT_EQ(stored().nextNowBall, -1);
}

TEST_F(LevelUpTest, ClosingWithoutTheVideoOrAfterAFailedOneGrantsNothing) {
    for (const char* outcome : {"", "FailCallback_RewardAd"}) {
        SCOPED_TRACE(*outcome ? outcome : "closed at once");
        // Writes the crafted record again on each pass, so the second pass is also one drop short
        // of the level.
        levelUp();
        press("levelUpManage.onQuerenClick");
        if (*outcome) {
            press("levelUpManage.onVideoClick");
            // A failed video leaves the screen open and the match frozen, so the player still has
            // to close it, as the next step does.
            videoOutcome(outcome);
            EXPECT_TRUE(screen().onRewardPage()) << "the reward page stays";
        }
        closeScreen("levelUpManage.onCloseClick");
        EXPECT_FALSE(loaded("levelUpScene"));
        EXPECT_EQ(timeScale(), 1);
        EXPECT_EQ(live().nextNowBall, -1);
        eng::prefs().close();
    }
}

TEST_F(LevelUpTest, AVideoEndingAfterTheScreenClosedGrantsNothing) {
    levelUp();
    press("levelUpManage.onQuerenClick");
    press("levelUpManage.onVideoClick");
    // The screen is unloaded before the success arrives, so the answer must find nothing left to
    // reward and must not disturb the resumed match.
    closeScreen("levelUpManage.onCloseClick");
    videoOutcome("SuccessCallback_RewardAd");
    EXPECT_EQ(live().nextNowBall, -1);
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(LevelUpTest, TheRatingIsAskedForOnceFromLevelTwo) {
    levelUp();
    press("levelUpManage.onQuerenClick");
    closeScreen("levelUpManage.onCloseClick");
    EXPECT_EQ(hostCalls("ShowRateApp"), 1);
    // The flag goes into the saved record, which makes the question a matter of once per record
    // and not once per run.
    EXPECT_TRUE(stored().showRate);

    // The next level-up of the same record asks nothing.
    runSeconds(1.2);
    // Puts the drop counter back to one short, so a single tap brings the next level-up without
    // playing 24 more drops.
    live().dropBallNums = 24;
    tap(kPlayPoint);
    ASSERT_TRUE(runUntil([] { return levelUpManage::instance.get() != nullptr; }, 120));
    run(1);
    EXPECT_EQ(screen().levelNum->text, "3");
    press("levelUpManage.onQuerenClick");
    closeScreen("levelUpManage.onCloseClick");
    EXPECT_EQ(hostCalls("ShowRateApp"), 1);
}

TEST_F(LevelUpTest, ClosingLeavesTheHudHiddenWhenTheStageLeftPlayBeforeTheFreeze) {
    levelUp();
    // A merge in the frames the screen took to load made the mission ball: the win
    // sequence has begun and hidden the HUD.
    setMatch(gm().match(), [&](matchModel::values& v) { v.phase = matchPhase(1); });
    press("levelUpManage.onQuerenClick");
    closeScreen("levelUpManage.onCloseClick");
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(hudShown());
    EXPECT_TRUE(myGoldManage::instance->object()->activeSelf());
}

TEST_F(LevelUpTest, OutsideNormalModeConfirmClosesAtOnce) {
    levelUp();
    setMatch(gm().match(), [&](matchModel::values& v) { v.mode = modeNamed("dragon"); });
    // Confirm normally leads to the reward page. In dragon mode the same button ends the screen,
    // so it can be passed to closeScreen, and no ball is granted.
    closeScreen("levelUpManage.onQuerenClick");
    EXPECT_FALSE(loaded("levelUpScene"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(live().nextNowBall, -1);
    setMatch(gm().match(), [&](matchModel::values& v) { v.mode = modeNamed("normal"); });
}

}  // namespace
}  // namespace mf
