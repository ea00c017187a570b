// The match HUD in the real game: pointer to ball, score texts, the level bar and
// level-up, the tool badges with buying, earning and spending, tall screens.
#include <string>

#include "economy/my_gold_manage.h"
#include "engine/camera.h"
#include "screens/level_up_manage.h"
#include "screens_fixture.h"
#include "tests/game/match_setup.h"

namespace mf {
namespace {

using screens_testing::ScreensTest;

// On the trough, clear of every button of the HUD and of the pause panel.
constexpr eng::Vec2 kPlayPoint{375, 500};

// Adds short cuts for reading the HUD and for opening and leaving a match. Tests that boot several
// times close the store between rounds but keep the scratch dir, unlike closeRun(), so a round
// that cares about the stored record passes its own to the boot.
class HudTest : public ScreensTest {
protected:
    // Dereferences the instance unchecked, so call it while a match is open; once the player has
    // gone back to the menu the instance is null.
    static mainManage& hud() { return *mainManage::instance(); }
    // Names every active badge of a tool, joined by "+". Two badges at once give "shengyu+gold"
    // and none gives an empty string, so comparing with a single name also proves that the other
    // badges are off.
    static std::string badgeOf(const eng::Ref<eng::Object>& tool) {
        std::string shown;
        for (const char* b : {"shengyu", "gold", "video"})
            if (tool->find(b)->activeSelf()) shown += shown.empty() ? b : std::string("+") + b;
        return shown;
    }
    // Reads the number whether or not its badge is showing, so check badgeOf() as well when
    // visibility matters.
    static std::string stockText(const eng::Ref<eng::Object>& tool) {
        return tool->find("shengyu/num")->get<eng::UiText>()->text;
    }
    // Goes through the main camera as it is now, so take the value on the same screen size and in
    // the same scene as the ball it is compared with.
    static float worldX(eng::Vec2 px) { return eng::Camera::main()->screenToWorld(px).x; }
    // A match opened on a screen of w x h, and left again for the next shape.
    void openMatchOn(int w, int h) {
        // The size is set before the boot, so that the menu and the HUD both start on this shape.
        eng::engine().setScreenSize(w, h);
        boot();
        startMatch();
        run(2);
    }
    // Goes back through the pause screen as a player would and gives the HUD three frames to go
    // away. The store is closed last so that the next boot can open it. A failed press() returns
    // from press() alone, and the steps after it still run.
    void leaveMatch() {
        press("mainManage.onPauseClick");
        press("pauseManage.onBackClick");
        run(3);
        eng::prefs().close();
    }
    // Drops the current ball by a tap and waits for the next one.
    static void dropAndWait(eng::Vec2 px = kPlayPoint) {
        tap(px);
        // Time for the next ball to come into hand; a tap made before that has nothing to drop.
        runSeconds(1.2);
    }
};

// --- pointer ------------------------------------------------------------------------

TEST_F(HudTest, PlayAreaTakesInputOnlyWhileTheHudIsUncovered) {
    bootAndStart();
    struct Cover {
        const char* name;
        std::function<void()> cover, uncover;
        // How much one tap on the trough must add to dropBallNums while the cover is on.
        int drops;
    };
    // The uncovered row is the control: it shows that a tap at this point does drop a ball, which
    // gives the zeros of the other rows their meaning.
    const Cover covers[] = {
        {"nothing", [] {}, [] {}, 1},
        {"pause screen", [] { press("mainManage.onPauseClick"); },
         [] { press("pauseManage.onContinueClick"); }, 0},
        {"hidden HUD", [] { hud().hideMyself(); }, [] { hud().showMyself(); }, 0},
    };
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.name);
        // With no ball in hand a tap would drop nothing, and the rows expecting 0 would pass
        // whatever the cover did.
        ASSERT_TRUE(gm().nowBall);
        // The counter runs on from round to round, so each round looks at the difference.
        const int before = live().dropBallNums;
        c.cover();
        run(2);
        tap(kPlayPoint);
        run(2);
        EXPECT_EQ(live().dropBallNums - before, c.drops);
        c.uncover();
        // The first round used up its ball; the wait brings the next one before the following
        // round asks for it.
        runSeconds(1.2);
    }
}

TEST_F(HudTest, ReleaseDropsWhereThePointerLeft) {
    bootAndStart();
    // A tap without a move: the ball goes to the release x first.
    const eng::Vec2 tapAt{250, 600};
    tap(tapAt);
    ASSERT_FALSE(gm().BallList.empty());
    // The newest ball is at the back of the list. It is checked before any further waiting, while
    // it should still be at the x it was released at.
    EXPECT_NEAR(gm().BallList.back()->position().x, worldX(tapAt), 1e-3);
    runSeconds(1.2);

    // A drag moves the waiting ball; the release drops it where the finger left.
    eng::Input& in = eng::engine().input();
    // Both events are queued for the same frame, so the waiting ball must already follow the
    // pointer in the frame of the press.
    in.queuePointer(eng::PointerPhase::Down, {300, 600});
    in.queuePointer(eng::PointerPhase::Move, {420, 650});
    eng::engine().runFrame();
    ASSERT_TRUE(gm().nowBall);
    EXPECT_NEAR(gm().nowBall->position().x, worldX({420, 650}), 1e-3);
    // The one ball listed is that of the earlier tap; a ball in hand joins BallList when it is
    // released.
    EXPECT_EQ(gm().BallList.size(), 1u) << "nothing drops before the release";
    // The release is 40 px to the right of the last move, so a drop at the last dragged place,
    // 420, would fail the check below.
    in.queuePointer(eng::PointerPhase::Up, {460, 600});
    eng::engine().runFrame();
    ASSERT_EQ(gm().BallList.size(), 2u);
    EXPECT_NEAR(gm().BallList.back()->position().x, worldX({460, 600}), 1e-3);
}

// --- score texts --------------------------------------------------------------------

TEST_F(HudTest, BestScorePrefixFollowsTheDeviceLanguage) {
    const struct {
        const char* lang;
        const char* text;
    } cases[] = {
        {"en", "<color=#5275ae>HIGHEST RECORD:</color><color=#335799>321</color>"},
        {"zh", "<color=#5275ae>最高分数:</color><color=#335799>321</color>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // Each round boots with a new host that answers in this language, and with the same best
        // score, so the prefix is the one thing that differs.
        bootAndStart(record([](gameData& r) { r.maxScore = 321; }), c.lang);
        EXPECT_EQ(hud().maxScore->text, c.text);
        EXPECT_EQ(hud().nowScore->text, "0");
        eng::prefs().close();
    }
}

TEST_F(HudTest, ScoreAboveTheBestRaisesAndSavesItEqualChangesNothing) {
    bootAndStart(record([](gameData& r) {
        r.maxScore = 100;
        r.maxDragonScore = 40;
    }));
    // The whole stored text is kept, so a change to any field of the record would show, not just
    // one to the best score.
    const std::string before = eng::prefs().getString("gameData");
    // Writes the score straight into the match; setNowScore() then makes the HUD show it and
    // compare it with the best.
    setMatch(gm().match(), [&](matchModel::values& v) { v.score = 100; });
    hud().setNowScore();
    EXPECT_EQ(hud().nowScore->text, "100");
    EXPECT_EQ(eng::prefs().getString("gameData"), before) << "an equal score saves nothing";

    setMatch(gm().match(), [&](matchModel::values& v) { v.score = 120; });
    hud().setNowScore();
    EXPECT_EQ(stored().maxScore, 120);
    // Looks for the number right before the closing tag, which leaves the language of the prefix
    // out of the check.
    EXPECT_NE(hud().maxScore->text.find(">120</color>"), std::string::npos);

    // In dragon mode the dragon best is the one shown and raised.
    setMatch(gm().match(), [&](matchModel::values& v) { v.mode = modeNamed("dragon"); });
    // 50 beats the dragon best of 40 but not the normal best of 120, so a comparison with the
    // wrong best would raise nothing.
    setMatch(gm().match(), [&](matchModel::values& v) { v.score = 50; });
    hud().setNowScore();
    EXPECT_EQ(live().maxDragonScore, 50);
    EXPECT_EQ(live().maxScore, 120);
    EXPECT_NE(hud().maxScore->text.find(">50</color>"), std::string::npos);
    setMatch(gm().match(), [&](matchModel::values& v) { v.mode = modeNamed("normal"); });
}

// --- level bar ------------------------------------------------------------------------

TEST_F(HudTest, TheTwentyFifthDropRaisesTheLevelAndOpensTheRewardScreen) {
    // Two drops short of a level: the first tap makes 24 of 25, a bar of 0.96 still on level 1,
    // and the second makes 25.
    bootAndStart(record([](gameData& r) { r.dropBallNums = 23; }));
    EXPECT_FLOAT_EQ(hud().bar->fillAmount(), 23.0f / 25);
    dropAndWait();
    EXPECT_FLOAT_EQ(hud().bar->fillAmount(), 0.96f);
    EXPECT_EQ(live().playerLevel, 1);

    // A plain tap without the wait, as the level-up is expected at once, together with the drop.
    tap(kPlayPoint);
    EXPECT_EQ(live().playerLevel, 2);
    EXPECT_EQ(live().dropBallNums, 0);
    EXPECT_EQ(stored().playerLevel, 2);
    EXPECT_EQ(stored().dropBallNums, 0);
    EXPECT_FLOAT_EQ(hud().bar->fillAmount(), 0);
    EXPECT_EQ(hud().nowLevel->text, "2");
    EXPECT_EQ(hud().nextLevel->text, "3");
    EXPECT_FALSE(hudShown());
    EXPECT_EQ(posted("normal", "levelUp_level1-level2", "0"), 1);
    // The scene comes in over some frames, so it is waited for, while the record and the HUD were
    // checked straight after the tap.
    EXPECT_TRUE(runUntilLoaded("levelUpScene"));
}

TEST_F(HudTest, ASavedRecordPastTheLevelLevelsUpAsTheHudStarts) {
    // 31 is six past the 25 of a level. The level rises by one and the count goes to 0, so the
    // surplus is not carried over, and no tap is needed for it.
    bootAndStart(record([](gameData& r) { r.dropBallNums = 31; }));
    EXPECT_EQ(live().playerLevel, 2);
    EXPECT_EQ(live().dropBallNums, 0);
    EXPECT_FLOAT_EQ(hud().bar->fillAmount(), 0);
    EXPECT_FALSE(hudShown());
    EXPECT_TRUE(runUntilLoaded("levelUpScene"));
}

// --- tools ----------------------------------------------------------------------------

struct ToolCase {
    const char* name;
    const char* handler;
    // Pointers to members let one loop body serve both tools: r.*t.stock is that tool's count in a
    // record, hud().*t.button its object on the HUD.
    int gameData::*stock;
    eng::Ref<eng::Object> mainManage::*button;
    pieceKind kind;
    // The pages posted with the "video" event when the video is asked for and when it is rewarded.
    // Their text includes the level, so tests using them stay on level 1.
    const char* videoStart;
    const char* videoSuccess;
    // The page posted with the "normal" event when the tool's ball is dropped, not when it is
    // picked.
    const char* used;
};

const ToolCase kTools[] = {
    {"colour ball", "mainManage.onFreeBallClick", &gameData::colorToolNum, &mainManage::colorTool,
     pieceKind::freeBall, "freeBallTool_start_128_level_1", "freeBallTool_success_128_level_1",
     "useBallTool_128_level1"},
    {"bomb", "mainManage.onBoomClick", &gameData::boomToolNum, &mainManage::boomTool,
     pieceKind::boom, "freeBombTool_start_128_level_1", "freeBombTool_success_128_level_1",
     "useBombTool_128_level1"},
};

TEST_F(HudTest, BadgesShowStockElsePriceElseVideo) {
    const struct {
        int stock, gold;
        // Stock comes before gold, as 1 in stock with 900 gold shows; without stock, 500 gold
        // gives the price and 499 the video.
        const char* badge;
    } cases[] = {{3, 0, "shengyu"}, {1, 900, "shengyu"}, {0, 500, "gold"}, {0, 499, "video"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stock) + " in stock, " + std::to_string(c.gold) + " gold");
        bootAndStart(record([&](gameData& r) {
            // Both tools get the same stock, so one boot checks the two of them against the same
            // badge.
            r.colorToolNum = r.boomToolNum = c.stock;
            r.goldNum = c.gold;
        }));
        for (const ToolCase& t : kTools) {
            EXPECT_EQ(badgeOf(hud().*t.button), c.badge) << t.name;
            if (c.stock > 0) {
                EXPECT_EQ(stockText(hud().*t.button), std::to_string(c.stock));
            }
        }
        eng::prefs().close();
    }
}

TEST_F(HudTest, AToolIsBoughtForExactly500Gold) {
    for (const ToolCase& t : kTools) {
        SCOPED_TRACE(t.name);
        bootAndStart(record([&](gameData& r) {
            r.*t.stock = 0;
            // Exactly the price: the purchase leaves 0 gold, so after the drop there is neither
            // stock nor gold and the badge must turn to the video.
            r.goldNum = 500;
        }));
        press(t.handler);
        EXPECT_EQ(live().goldNum, 0);
        EXPECT_EQ(stored().goldNum, 0);
        // Buying takes the stock from 0 to 1 and puts the ball in hand; the tap below takes it
        // back to 0. A player who leaves in between therefore still owns the tool.
        EXPECT_EQ(stored().*t.stock, 1) << "bought, not yet spent";
        EXPECT_EQ(badgeOf(hud().*t.button), "shengyu");
        EXPECT_EQ(nowBallKind(), t.kind);
        EXPECT_EQ(hostCalls("showRewardedVideoAd"), 0);
        EXPECT_EQ(myGoldManage::instance()->goldNum->text, "0");

        tap(kPlayPoint);
        EXPECT_EQ(stored().*t.stock, 0);
        EXPECT_EQ(badgeOf(hud().*t.button), "video");
        EXPECT_EQ(posted("normal", t.used, "0"), 1);
        eng::prefs().close();
    }
}

TEST_F(HudTest, Below500GoldAToolIsEarnedByAWatchedVideoOnly) {
    const struct {
        const char* outcome;
        int granted;
    } outcomes[] = {{"SuccessCallback_RewardAd", 1},
                    {"FailCallback_RewardAd", 0},
                    {"ErrorCallback_RewardAd", 0}};
    for (const ToolCase& t : kTools) {
        for (const auto& o : outcomes) {
            SCOPED_TRACE(std::string(t.name) + ", " + o.outcome);
            bootAndStart(record([&](gameData& r) {
                r.*t.stock = 0;
                // One gold short of the price, so the click must ask for a video and leave the
                // gold alone whatever the outcome.
                r.goldNum = 499;
            }));
            press(t.handler);
            EXPECT_EQ(hostCalls("showRewardedVideoAd"), 1);
            EXPECT_EQ(posted("video", t.videoStart, "1"), 1);
            EXPECT_EQ(nowBallKind(), pieceKind::ball) << "nothing changes before the video";
            // Plays the host's part by reporting how the video ended; until then the ordinary ball
            // stays in hand.
            videoOutcome(o.outcome);
            EXPECT_EQ(live().*t.stock, o.granted);
            EXPECT_EQ(live().goldNum, 499);
            EXPECT_EQ(nowBallKind(), o.granted ? t.kind : pieceKind::ball);
            EXPECT_EQ(posted("video", t.videoSuccess, "2"), o.granted);
            if (o.granted) {
                EXPECT_EQ(stored().*t.stock, 1);
            }
            eng::prefs().close();
        }
    }
}

TEST_F(HudTest, OnlyTheKindOfBallDroppedIsTakenFromStock) {
    bootAndStart(record([](gameData& r) {
        r.colorToolNum = 1;
        r.boomToolNum = 3;
    }));
    press("mainManage.onFreeBallClick");
    press("mainManage.onFreeBallClick");  // a second click replaces it, free of charge
    EXPECT_EQ(nowBallKind(), pieceKind::freeBall);
    press("mainManage.onBoomClick");
    EXPECT_EQ(nowBallKind(), pieceKind::boom);
    tap(kPlayPoint);
    // The colour ball was in hand twice but never dropped, so its stock stays at 1, while the bomb
    // goes from 3 to 2.
    EXPECT_EQ(live().colorToolNum, 1);
    EXPECT_EQ(live().boomToolNum, 2);
    EXPECT_EQ(stockText(hud().boomTool), "2");
    EXPECT_EQ(posted("normal", "useBombTool_128_level1", "0"), 1);
    EXPECT_EQ(posted("normal", "useBallTool_128_level1", "0"), 0);
}

TEST_F(HudTest, AVideoThatEndsAfterTheHudClosedGrantsNothing) {
    bootAndStart(record([](gameData& r) {
        r.colorToolNum = 0;
        r.goldNum = 0;
    }));
    // With no stock and no gold this click asks for a video, whose outcome is held back until the
    // match has been left.
    press("mainManage.onFreeBallClick");
    press("mainManage.onPauseClick");
    press("pauseManage.onBackClick");
    run(3);
    // The outcome must arrive with the HUD gone; with the HUD still there this would be the
    // ordinary rewarded case.
    ASSERT_EQ(mainManage::instance(), nullptr);
    videoOutcome("SuccessCallback_RewardAd");
    EXPECT_EQ(live().colorToolNum, 0);
    EXPECT_FALSE(gm().nowBall) << "no colour ball appears on the menu";
}

// --- tall screens -----------------------------------------------------------------------

TEST_F(HudTest, TallScreensShrinkTheToolsBelowRatio2AndCountABannerPage) {
    const struct {
        int w, h;
        // adjusted means smaller, shifted tools, for a height/width from 1.8 up to but not
        // including 2.0; banner means the HUD counts a banner page, from 1.8 with no upper end.
        // For example 1349/750 is about 1.799 and gets neither, 1399/700 about 1.999 and gets
        // both.
        bool adjusted, banner;
    } cases[] = {
        {750, 1334, false, false},  // first: the positions every other case compares with
        {750, 1349, false, false},  // just below 1.8
        {750, 1350, true, true},    // exactly 1.8
        {700, 1399, true, true},    // just below 2.0
        {700, 1400, false, true},   // exactly 2.0
        {1080, 2340, false, true},
    };
    eng::Vec3 colorAt, boomAt;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng::engine().setScreenSize(c.w, c.h);
        boot();
        // Read while the menu is up and still counted, as the base for both checks of the page
        // count below.
        const int menuPages = miniManage::relay().bannerPage;
        startMatch();
        eng::Object* color = hud().colorTool.get();
        eng::Object* boom = hud().boomTool.get();
        // Compares addresses to find the first row, which works because c is a reference into the
        // array; with a copy the base positions would stay unset.
        if (&c == &cases[0]) {
            colorAt = color->localPosition();
            boomAt = boom->localPosition();
        }
        const float s = c.adjusted ? 0.8f : 1.0f;
        EXPECT_FLOAT_EQ(color->localScale().x, s);
        EXPECT_FLOAT_EQ(boom->localScale().y, s);
        const eng::Vec3 dc = color->localPosition() - colorAt, db = boom->localPosition() - boomAt;
        // The tools move 10 apart to each side, colour ball left and bomb right, and both move up
        // by 20.
        EXPECT_FLOAT_EQ(dc.x, c.adjusted ? -10 : 0);
        EXPECT_FLOAT_EQ(dc.y, c.adjusted ? 20 : 0);
        EXPECT_FLOAT_EQ(db.x, c.adjusted ? 10 : 0);
        EXPECT_FLOAT_EQ(db.y, c.adjusted ? 20 : 0);
        // The menu counted itself out on the start button; the HUD counts itself in.
        EXPECT_EQ(miniManage::relay().bannerPage, menuPages - 1 + (c.banner ? 1 : 0));

        press("mainManage.onPauseClick");
        press("pauseManage.onBackClick");
        run(3);
        // Back on the menu the count must be as before the match: the HUD has taken out what it
        // added and the menu has counted itself in again.
        EXPECT_EQ(miniManage::relay().bannerPage, menuPages)
            << "the HUD's page went with it, no more";
        eng::prefs().close();
    }
}

TEST_F(HudTest, OnEveryScreenShapeTheToolsStayBetweenTheFloorAndTheTroughBelow) {
    // The door plates' underside and the top of the rail of the trough below, in the world.
    constexpr float kFloorUnderside = -5.1f, kRailTop = -6.05f;
    const struct {
        int w, h;
    } cases[] = {{750, 1334}, {972, 2160}, {1080, 2400}, {1080, 2340}, {720, 1600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        openMatchOn(c.w, c.h);
        eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr);
        // Screen y grows downwards, so the floor, higher in the world, gives the smaller number,
        // and a tool lies between the two when its top is at least floorPx and its bottom at most
        // railPx.
        const float floorPx = cam->worldToScreen({0, kFloorUnderside, 0}).y;
        const float railPx = cam->worldToScreen({0, kRailTop, 0}).y;
        for (eng::Object* tool : {hud().colorTool.get(), hud().boomTool.get()}) {
            // The tool's round face, a little inside its picture; the badges aside.
            eng::Rect r = tool->get<eng::UiRect>()->screenRect();
            // Four percent of the height at each end, so a tool 100 px tall may overlap either
            // limit by 4 px.
            const float inset = r.h * 0.04f;
            EXPECT_GE(r.top() + inset, floorPx) << tool->name();
            EXPECT_LE(r.bottom() - inset, railPx) << tool->name();
        }
        leaveMatch();
    }
}

// Tall phones as carefully as 9:16: the score plate keeps to the top row beside the
// buttons, and the level bar cuts none of the arrows on the rail of the trough below.
TEST_F(HudTest, OnTallScreensTheScoreStaysInTheTopRowAndTheBarClearsTheArrows) {
    constexpr float kArrowsTop = -6.19f, kArrowTips = -6.49f;  // world, under x = 0
    const struct { int w, h; } cases[] = {{750, 1334}, {972, 2160}, {1080, 2400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        openMatchOn(c.w, c.h);
        eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr);
        eng::Object* root = hud().object();
        const eng::Rect plate = root->findDeep("scorePlate")->get<eng::UiRect>()->screenRect();
        const eng::Rect pause = root->findDeep("pauseButton")->get<eng::UiRect>()->screenRect();
        // The plate must begin above the lower edge of the pause button; a plate moved down a row
        // would begin at or below it.
        EXPECT_LT(plate.top(), pause.bottom()) << "beside the buttons, not a row lower";
        const eng::Rect bar = root->findDeep("levelBar")->get<eng::UiRect>()->screenRect();
        const float top = cam->worldToScreen({0, kArrowsTop, 0}).y;
        const float tips = cam->worldToScreen({0, kArrowTips, 0}).y;
        // The bar's upper edge may not fall between the arrows' top and their tips, with 1 px of
        // slack at each end. With arrows from 1000 to 1050, an edge at 1020 fails, while 1001 and
        // 1049 pass.
        EXPECT_FALSE(bar.top() > top + 1 && bar.top() < tips - 1) << "the bar cuts the arrows";
        leaveMatch();
    }
}

TEST_F(HudTest, ClosingRemovesTheBannerPageTheHudAddedEvenAfterAResize) {
    // Exactly 1.8, the lowest ratio at which the HUD counts a banner page.
    eng::engine().setScreenSize(750, 1350);
    boot();
    const int menuPages = miniManage::relay().bannerPage;
    startMatch();
    // The ratio is now about 0.56, which would add no page. Closing must go by what was added at
    // the start; deciding again from the new shape would leave the count one too high.
    eng::engine().setScreenSize(1350, 750);  // turned to landscape during the match
    run(2);
    press("mainManage.onPauseClick");
    press("pauseManage.onBackClick");
    run(3);
    EXPECT_EQ(miniManage::relay().bannerPage, menuPages);
}

}  // namespace
}  // namespace mf
