// The game on a phone: going to the background, the back key, a full-screen ad over a
// screen, and the safe area of a notched screen, each driven headless as a phone would.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio.h"
#include "engine/ui_rect.h"
#include "host/desktop_host.h"
#include "platform/share_lp.h"
#include "screens/app_events.h"
#include "screens/fail_manage.h"
#include "screens/level_up_manage.h"
#include "screens/pause_manage.h"
#include "screens/set_manage.h"
#include "screens/win_manage.h"
#include "screens_fixture.h"

namespace mf {
namespace {

using screens_testing::ScreensTest;

// Adds phone events and screen queries to the screens fixture. The engine is reached through one
// global accessor, so whatever a test changes there has to be put back.
class PhoneTest : public ScreensTest {
protected:
    void TearDown() override {
        // Done here and not only in the tests, because a failed ASSERT leaves a test early and
        // would pass a backgrounded engine or an inset on to the next one.
        eng::engine().enterForeground();
        eng::engine().setSafeArea(0, 0);
        ScreensTest::TearDown();
    }
    // Needs the screen to be active and not merely present, so a hidden pause screen counts as not
    // shown.
    static bool pauseShown() {
        pauseManage* p = pauseManage::instance.get();
        return p && p->object()->activeInTree();
    }
    static bool menuShown() {
        menuManage* m = menuManage::instance.get();
        return m && m->object()->activeInTree();
    }
    static void back(const char* key = "back") {
        // The key is only queued here; the frame that follows takes it up.
        eng::engine().input().queueKey(key);
        run(1);
    }
    // As the dead line ends a match: the match stops, then the fail screen opens.
    static failManage* openFail() {
        // Needs a match in play. checkFail must agree that the match can fail before
        // gameOver(false) ends it; the screen then gets up to 120 frames to appear and one more to
        // start. The result is null if it never came.
        EXPECT_TRUE(gm().checkFail());
        gm().gameOver(false);
        runUntil([] { return failManage::instance.get() != nullptr; }, 120);
        run(1);
        return failManage::instance.get();
    }
    static size_t movesToBack() {
        size_t n = 0;
        // Without a record host the answer is 0. Each comparison adds 1 for a match and 0
        // otherwise.
        if (RecordHost* h = host())
            for (const HostCall& c : h->calls()) n += c.method == "moveToBackground";
        return n;
    }
    // Reads the file itself, past any copy held in memory. A missing file gives an empty text, in
    // which no search succeeds.
    std::string storeFileText() const {
        std::ifstream in(dir_ / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PhoneTest, BackgroundWritesTheSaveAtOncePausesTheSoundAndTheMatch) {
    bootAndStart();
    live().goldNum = 4321;
    commonData::saveData();
    // No frame runs between this call and the read of the file, so the save has to be written
    // inside the call.
    eng::engine().enterBackground();
    EXPECT_NE(storeFileText().find("4321"), std::string::npos) << "on disk before it returns";
    EXPECT_TRUE(eng::engine().audio().paused());
    // The pause screen may need a frame to open. The extra frame runs only if the first look
    // fails, and the comma drops its result in favour of the second look.
    EXPECT_TRUE(pauseShown() || (run(1), pauseShown())) << "opened as the pause button does";
    EXPECT_EQ(timeScale(), 0);

    eng::engine().enterForeground();
    // Half a second of frames at 60 a second, enough to show that coming back does not resume the
    // match by itself.
    run(30);
    EXPECT_FALSE(eng::engine().audio().paused());
    EXPECT_TRUE(pauseShown()) << "the match waits for the player";
    EXPECT_EQ(timeScale(), 0);
    press("pauseManage.onContinueClick");
    EXPECT_EQ(timeScale(), 1);
}

// The cases start from different states, so the test compares before and after instead of
// expecting fixed values: the paused case must stay paused, the others must not gain a pause
// screen.
TEST_F(PhoneTest, BackgroundPausesOnlyAMatchInPlayAndNotForTheGamesOwnAd) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"at the menu", [] {}},
        {"already paused",
         [] {
             startMatch();
             press("mainManage.onPauseClick");
             run(1);
         }},
        {"behind the fail screen",
         [] {
             startMatch();
             openFail();
         }},
        {"under the game's own video",
         [] {
             startMatch();
             // All three callbacks are empty because the outcome doesn't matter here, only that
             // the game itself has opened a video.
             miniManage::showVideo({}, {}, {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        c.arrange();
        const bool pausedBefore = pauseShown();
        const float scaleBefore = timeScale();
        eng::engine().enterBackground();
        run(1);
        EXPECT_EQ(pauseShown(), pausedBefore);
        EXPECT_EQ(timeScale(), scaleBefore);
        eng::engine().enterForeground();
        // Takes the game down completely, so the next case boots from nothing and does not inherit
        // this match or its time scale.
        uninstallGame();
        closeRun();
    }
}

TEST_F(PhoneTest, TheVideoEndsAndTheNextBackgroundPausesAgain) {
    bootAndStart();
    miniManage::showVideo({}, {}, {});
    // The first trip to the background is put down to the video and must not pause. Coming back
    // uses up that exemption, so the second trip is treated as the player leaving. The test sends
    // no video outcome in between.
    eng::engine().enterBackground();  // the video's own activity
    eng::engine().enterForeground();
    run(1);
    EXPECT_FALSE(pauseShown());
    eng::engine().enterBackground();  // now the player leaves
    run(1);
    EXPECT_TRUE(pauseShown());
}

TEST_F(PhoneTest, BackClosesTheTopScreenAsItsOwnButtonDoesAndPausesAMatch) {
    // Both key names must act alike, so the whole walk through the screens is repeated for each.
    for (const char* key : {"back", "escape"}) {
        SCOPED_TRACE(key);
        boot();
        back(key);
        EXPECT_TRUE(menuShown()) << "at the menu back does nothing";

        press("menuManage.onSetClick");
        ASSERT_TRUE(runUntilLoaded("setScene"));
        // Loaded is not yet started: the extra frames let the screen become ready to take the key.
        run(2);
        back(key);
        run(2);
        EXPECT_FALSE(loaded("setScene"));
        EXPECT_TRUE(menuShown());

        press("menuManage.onStoreClick");
        ASSERT_TRUE(runUntilLoaded("storeScene"));
        run(2);
        back(key);
        run(2);
        EXPECT_FALSE(loaded("storeScene"));

        startMatch();
        // In a match the key works as a toggle: the first press pauses and sets the time scale to
        // 0, the next continues and sets it back to 1.
        back(key);
        EXPECT_TRUE(pauseShown());
        EXPECT_EQ(timeScale(), 0);
        back(key);
        EXPECT_FALSE(pauseShown()) << "pause: back continues";
        EXPECT_EQ(timeScale(), 1);
        EXPECT_TRUE(hudShown());

        ASSERT_NE(openFail(), nullptr);
        back(key);
        EXPECT_TRUE(failManage::instance) << "the fail screen is left to its buttons";
        uninstallGame();
        closeRun();
    }
}

TEST_F(PhoneTest, BackClosesTheLevelUpAndShareScreensAndLeavesTheWinScreenAlone) {
    bootAndStart(record([](gameData& r) { r.dropBallNums = 24; }));  // one drop short
    // The drop brings the count from 24 to 25, which opens the level-up screen.
    tap({375, 500});
    ASSERT_TRUE(runUntil([] { return levelUpManage::instance.get() != nullptr; }, 120));
    run(1);
    back();
    EXPECT_TRUE(levelUpManage::instance) << "its first page has no close button";
    press("levelUpManage.onQuerenClick");  // the reward page, with its close button
    back();
    run(2);
    EXPECT_FALSE(loaded("levelUpScene")) << "closed as its close button does";
    EXPECT_EQ(timeScale(), 1);

    // The level-up screen is closed and time runs again by now, so the match can be ended as won.
    gm().gameOver(true);
    ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 120));
    run(1);
    back();
    run(2);
    EXPECT_TRUE(winManage::instance) << "the win screen is left to its buttons";
    press("winManage.onShareClick");
    ASSERT_TRUE(runUntil([] { return shareLp::instance.get() != nullptr; }, 120));
    run(3);
    back();
    // The win screen may take several frames to return, so it is waited for with a limit and not
    // checked at once.
    EXPECT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 120))
        << "share: back brings the win screen back";
}

// The desktop's interstitial is an activity over the game, as on a phone: the fail
// screen's countdown waits behind it, so the player still gets the revive offer.
TEST_F(PhoneTest, TheFailCountdownWaitsBehindTheDesktopInterstitial) {
    // Sets up the run by hand instead of calling boot(), because this test needs the desktop host
    // with its own ad window.
    ads_ = "stand-in";
    openData();
    installGame(options("en", "desktop"));
    ASSERT_TRUE(runUntil([] { return menuManage::instance.get() != nullptr; }, 900));
    run(2);
    // The cast gives null if another kind of host is installed, and the assertion then ends the
    // test before the pointer is used.
    auto* host = dynamic_cast<DesktopHost*>(eng::engine().android().currentActivity());
    ASSERT_NE(host, nullptr);
    startMatch();
    ASSERT_NE(openFail(), nullptr);
    ASSERT_TRUE(runUntil([&] { return host->interstitialShown(); }, 60));
    EXPECT_TRUE(eng::engine().gameHeld());
    EXPECT_TRUE(eng::engine().audio().paused());
    // Sampled once the game is held. Both must be exactly equal later, even the floating-point
    // time, since a held game adds nothing to it.
    const int count = failManage::instance->count();
    const double gameTime = eng::engine().time().time;
    runSeconds(15);
    ASSERT_TRUE(failManage::instance) << "still there after 15 s behind the ad";
    EXPECT_EQ(failManage::instance->count(), count);
    EXPECT_EQ(eng::engine().time().time, gameTime);
    EXPECT_FALSE(pauseShown()) << "no pause screen for the game's own ad";

    host->closeInterstitial();
    run(1);
    EXPECT_FALSE(eng::engine().gameHeld());
    EXPECT_FALSE(eng::engine().audio().paused());
    // Time for the countdown to lose at least one step, which the strict comparison below needs.
    runSeconds(2);
    ASSERT_TRUE(failManage::instance);
    EXPECT_LT(failManage::instance->count(), count) << "the countdown goes on";
    press("failManage.onReviveClick");
}

TEST_F(PhoneTest, TheHudKeepsItsBarsClearOfTheSafeArea) {
    bootAndStart();
    // Looks the button up anew on each call, since the layout moves it between the measurements.
    auto rectOf = [](const char* handler) {
        return button(handler)->object()->get<eng::UiRect>()->screenRect();
    };
    const eng::Rect pause = rectOf("mainManage.onPauseClick");
    const eng::Rect tool = rectOf("mainManage.onFreeBallClick");
    // 120 at the top and 70 at the bottom. Screen y grows downwards, so a top button at y = 20
    // would go to 140, and a bottom one at y = 1200 to 1130.
    eng::engine().setSafeArea(120, 70);
    run(1);
    const eng::Rect pauseNotched = rectOf("mainManage.onPauseClick");
    const eng::Rect toolNotched = rectOf("mainManage.onFreeBallClick");
    EXPECT_GE(pauseNotched.y, 120.0f);
    EXPECT_NEAR(pauseNotched.y - pause.y, 120, 1) << "the top row moves down by the inset";
    EXPECT_NEAR(tool.y - toolNotched.y, 70, 1) << "the bottom row moves up by the inset";
    eng::engine().setSafeArea(0, 0);
    run(1);
    // Back at the starting place: the inset is applied to the original position and does not add
    // up over changes.
    EXPECT_NEAR(rectOf("mainManage.onPauseClick").y, pause.y, 0.01);
}

// Focus loss (a notification shade, a call, a dialog; another window on the desktop)
// pauses as the background does: only a match in play, never for the game's own ad.
TEST_F(PhoneTest, FocusLossPausesAMatchInPlayOnly) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool pauses;
    };
    const Case cases[] = {
        {"in a match", [] { startMatch(); }, true},
        {"at the menu", [] {}, false},
        {"under the game's own video",
         [] {
             startMatch();
             miniManage::showVideo({}, {}, {});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boot();
        c.arrange();
        // Only the focus goes; the game is never sent to the background here, so the pause must
        // come from the focus event alone.
        eng::engine().loseFocus();
        run(1);
        EXPECT_EQ(pauseShown(), c.pauses);
        // The name is wrapped in a std::string because comparing two char pointers would compare
        // addresses and not text.
        EXPECT_EQ(menuShown(), std::string(c.name) == "at the menu");
        uninstallGame();
        closeRun();
    }
}

// On a phone back at the menu leaves the app; anywhere else it does what the desktop's does.
TEST_F(PhoneTest, BackAtTheMenuSendsAPhoneAppToTheBackground) {
    EXPECT_EQ(GameOptions{}.backLeavesApp, false) << "the desktop's window stays";
    boot();
    // Called directly and not through the key, so that both values of the flag can be tried in one
    // run.
    onBack(false);
    EXPECT_EQ(movesToBack(), 0u);
    onBack(true);
    EXPECT_EQ(movesToBack(), 1u);
    press("menuManage.onSetClick");
    ASSERT_TRUE(runUntilLoaded("setScene"));
    run(2);
    // The flag matters only at the bare menu. With a screen or a match to act on, the call count
    // must stay at 1.
    onBack(true);  // closes the settings: the app stays
    run(2);
    EXPECT_FALSE(loaded("setScene"));
    EXPECT_EQ(movesToBack(), 1u);
    EXPECT_TRUE(menuShown());
    startMatch();
    onBack(true);  // pauses the match
    run(1);
    EXPECT_TRUE(pauseShown());
    EXPECT_EQ(movesToBack(), 1u);
}

// Two fingers on the board: the first one aims and drops; the second, down and lifted
// while the first is still down, neither moves the ball nor drops it.
TEST_F(PhoneTest, TheFirstFingerAimsAndDropsAndASecondIsIgnored) {
    bootAndStart(record([](gameData& r) { r.dropBallNums = 3; }));
    run(60);
    // Kept as a plain pointer to tell this ball from its successor, and to read its position after
    // it has left nowBall.
    eng::Object* ball = gm().nowBall.get();
    ASSERT_NE(ball, nullptr);
    eng::Input& in = eng::engine().input();
    const eng::Vec2 left{200, 500}, right{550, 500};
    in.queueTouch(eng::PointerPhase::Down, left, 1);
    run(2);
    const float aimed = ball->position().x;
    in.queueTouch(eng::PointerPhase::Down, right, 2);
    // If the second finger took over the aim, the ball would leave the neighbourhood of x = 200
    // for that of x = 550.
    in.queueTouch(eng::PointerPhase::Move, right, 2);
    run(2);
    in.queueTouch(eng::PointerPhase::Up, right, 2);
    run(30);
    EXPECT_EQ(gm().nowBall.get(), ball) << "the second finger drops nothing";
    // Compared exactly, since an ignored finger must leave the ball's x untouched.
    EXPECT_FLOAT_EQ(ball->position().x, aimed) << "nor aims";
    in.queueTouch(eng::PointerPhase::Up, left, 1);
    run(30);
    EXPECT_NE(gm().nowBall.get(), ball) << "the first finger's lift drops the ball";
    // Half a unit of play is allowed here, because the ball has been falling for some frames.
    EXPECT_NEAR(ball->position().x, aimed, 0.5f) << "where the first finger aimed";
}

}  // namespace
}  // namespace mf
