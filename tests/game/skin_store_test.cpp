// The skin store driven through the real game, headless: boot, the menu's or the HUD's
// store button, the store's buttons and the pointer on the carousel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "economy/my_gold_manage.h"
#include "economy/store_item.h"
#include "economy/store_manage.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game_fixture.h"
#include "host/record_host.h"
#include "match/game_manage.h"
#include "platform/gold_icon_manage.h"
#include "platform/mini_manage.h"
#include "scenes/art/ball_faces.h"
#include "screens/main_manage.h"
#include "screens/menu_manage.h"

namespace mf {
namespace {

// Slack in carousel units for comparing ball positions, which collect float error over drags and
// wraps.
constexpr float kTol = 1e-3f;

// SetUp does not boot the game, so a test calls boot() itself, with a saved record if it needs
// one, then opens the store, and after that uses store() and the helpers built on it. Input goes
// through press() or the pointer queue, and run() lets the frames pass in which the game reacts.
class StoreTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();  // booting makes the run's own context: relay and bridge fresh
        // A fixed seed makes the random draws repeat from run to run.
        eng::rng().seed(7);
    }

    // Opens the store from the menu, or from the HUD of a running match.
    void openFromMenu() {
        press("menuManage.onStoreClick");
        waitForStore();
    }
    void openFromMatch() {
        startMatch();
        press("mainManage.onStoreClick");
        waitForStore();
    }
    // A fresh store for each case of a table.
    void reopenFromMenu() {
        if (storeManage::instance.get()) {
            // The old store has to be gone before the next opening. waitForStore() waits for a
            // non-null instance, so a store still alive would satisfy it at once and the case
            // would start on a used carousel.
            press("storeManage.onBackClick");
            run(2);
        }
        openFromMenu();
    }
    void waitForStore() {
        ASSERT_TRUE(runUntil([] { return storeManage::instance.get() != nullptr; }, 60));
        run(2);  // its first activation builds the list
        // Opening the store leaves its own traces, so the logs are emptied here and a test can
        // compare sounds and toasts exactly, counting from the opened store.
        clearLogs();
    }

    // Takes the position in the store's list, not the skin's id. The list runs backwards: item 0
    // sells skin 2, item 1 skin 1 and item 2 skin 0.
    static void chooseItem(int itemId) { press("skinItemManage.onItemClick", size_t(itemId)); }

    // Valid while the store is open; the instance is null before opening and again after closing.
    static storeManage& store() { return *storeManage::instance.get(); }
    // None while nothing is saved: some checks are that a step writes nothing.
    static std::optional<gameData> stored() {
        // Asking for the key first keeps "nothing saved" apart from a saved record that happens to
        // hold default values.
        if (!eng::prefs().hasKey("gameData")) return std::nullopt;
        return readGameData(eng::prefs().getString("gameData")).record;
    }
    // Gives one entry per call in call order, with an empty string for a call without arguments,
    // so the size of the result is also the number of calls.
    static std::vector<std::string> hostArgs(const std::string& method) {
        std::vector<std::string> out;
        for (const HostCall& c : host()->calls())
            if (c.method == method)
                out.push_back(c.args.empty() ? "" : eng::hostArgToString(c.args[0]));
        return out;
    }
    static std::vector<std::string> toasts() { return hostArgs("showTips"); }
    static int posted(const std::string& page) { return postedFor("video", page); }

    // What the tests compare about an item. chosen marks the selection being previewed, which may
    // be a locked skin and so differ from the skin in use. The defaulted comparison lets whole
    // lists go into one EXPECT_EQ.
    struct ItemLook {
        int skinId;
        bool locked, chosen;
        bool operator==(const ItemLook&) const = default;
    };
    // Entries follow the order of the store's list. A dead reference is skipped, which shortens
    // the result and so fails a comparison with the full list.
    static std::vector<ItemLook> items() {
        std::vector<ItemLook> out;
        for (auto& ref : store().skinItemList)
            if (skinItemManage* it = ref.get())
                out.push_back({it->m_skinId, it->locked(), it->chosen()});
        return out;
    }

    // Which items show the check of the skin in use, as drawn.
    static std::vector<bool> inUseChecks() {
        std::vector<bool> out;
        for (auto& ref : store().skinItemList)
            if (skinItemManage* it = ref.get()) {
                // A missing node at either step counts as no check shown, so a changed item layout
                // turns up as a failed expectation instead of a null access.
                eng::Object* check = it->object()->findDeep("inUse");
                check = check ? check->find("check") : nullptr;
                out.push_back(check && check->activeInTree());
            }
        return out;
    }

    // --- the carousel ---------------------------------------------------------------------
    static ballControl* sample(int i) { return store().balls[size_t(i)]->get<ballControl>(); }
    static float ballX(int i) { return store().balls[size_t(i)]->localPosition().x; }
    static std::vector<int> ballLayers() {
        return {sample(0)->getLayer(), sample(1)->getLayer(), sample(2)->getLayer()};
    }
    // The skin a ball's face shows, or -1 when it is none of them.
    static int faceSkin(ballControl* b) {
        // A ball has two renderers for its face. The 2048 one counts when it exists and its object
        // is active, otherwise the ordinary one does.
        eng::MeshRenderer* face =
            b->ballMaterial_2048 && b->ballMaterial_2048->object()->activeSelf()
                ? b->ballMaterial_2048
                : b->ballMaterial;
        // The texture is compared with each skin's face for the ball's own level, so the right
        // skin drawn for a wrong level also ends as -1.
        for (int skin = 0; skin < art::kSkinCount; ++skin)
            if (face->material().texture == art::ballFace(skin, b->getLayer())) return skin;
        return -1;
    }
    // The middle ball shows the middle level and its neighbours in `balls` the levels
    // around it; every ball stays inside the wrap and the three stay 2.3 apart, cyclically.
    static void expectCarouselConsistent() {
        storeManage& s = store();
        // Adding 3 and 31 keeps the remainders from going negative. With ball 0 in the middle at
        // level 0, i = -1 gives ball 2 and level 30.
        for (int i = -1; i <= 1; ++i)
            EXPECT_EQ(sample((s.midBallId + i + 3) % 3)->getLayer(),
                      (s.midBallLayer + i + 31) % 31);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(ballX(i), -storeManage::kWrapX - kTol);
            EXPECT_LE(ballX(i), storeManage::kWrapX + kTol);
            // The three balls share a cycle of 3 × 2.3 = 6.9, and the added 3 × 6.9 keeps fmod's
            // argument positive. From ball 2 at 2.3 to ball 0 at -2.3 the sum is -4.6 + 20.7 =
            // 16.1, which leaves 2.3.
            float gap = std::fmod(ballX((i + 1) % 3) - ballX(i) + 3 * 6.9f, 6.9f);
            EXPECT_NEAR(gap, 2.3f, kTol) << "between ball " << i << " and the next";
        }
    }
    // Screen pixels per carousel unit, measured between two sample balls.
    static float pxPerUnit() {
        eng::Camera* cam = eng::Camera::main();
        eng::Vec2 a = cam->worldToScreen(store().balls[0]->position());
        eng::Vec2 b = cam->worldToScreen(store().balls[1]->position());
        // Both distances are absolute because a wrap can put ball 1 to the left of ball 0.
        return std::fabs(b.x - a.x) / std::fabs(ballX(1) - ballX(0));
    }
    static constexpr float kSwipeY = 420;  // inside the carousel's window on 750 × 1334
    // One drag of `units` carousel units, released slowly so it does not coast.
    static void drag(float units, float fromX = 375) {
        float to = fromX + units * pxPerUnit();
        eng::Input& in = eng::engine().input();
        in.queuePointer(eng::PointerPhase::Down, {fromX, kSwipeY});
        run(1);
        in.queuePointer(eng::PointerPhase::Move, {to, kSwipeY});
        // The pointer rests here for twelve frames and is then released where it stopped.
        // Releasing sooner and further along would start the coasting that the drag tests must not
        // have.
        run(12);
        in.queuePointer(eng::PointerPhase::Up, {to, kSwipeY});
        run(1);
    }
};

// Builds a save record to boot from. A 1 in skinData marks a skin as owned, so each id in `owned`
// has to be a valid index there. The skin in use is not checked against the owned ones.
gameData richRecord(int gold, std::vector<int> owned = {0}, int usingSkin = 0) {
    gameData r;
    r.goldNum = gold;
    for (int s : owned) r.skinData[size_t(s)] = 1;
    r.usingSkinId = usingSkin;
    return r;
}

// --- opening ---------------------------------------------------------------------------

TEST_F(StoreTest, FirstOpeningChoosesTheDefaultSkinAndLocksTheOthers) {
    boot();
    openFromMenu();
    EXPECT_FALSE(menuManage::instance->object()->activeSelf());
    // This is a list position: item 2 sells skin 0, the default.
    EXPECT_EQ(store().chooseId, 2);
    EXPECT_EQ(items(),
              (std::vector<ItemLook>{{2, true, false}, {1, true, false}, {0, false, true}}));
    EXPECT_EQ(store().midBallId, 1);
    EXPECT_EQ(store().midBallLayer, 1);
    EXPECT_EQ(ballLayers(), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        // The balls start at -2.3, 0 and 2.3, with ball 1 in the middle.
        EXPECT_NEAR(ballX(i), (i - 1) * 2.3f, kTol);
        EXPECT_FLOAT_EQ(store().balls[size_t(i)]->localScale().x, 2.5f);
        EXPECT_EQ(faceSkin(sample(i)), 0);
    }
    EXPECT_EQ(miniManage::relay().bannerPage, 1) << "the menu's page went, the store's came";
}

TEST_F(StoreTest, OpeningStartsAtTheSkinInUse) {
    // All three skins are owned, so nothing is locked and the choice can come only from the skin
    // in use.
    boot(richRecord(0, {0, 1, 2}, 1));
    openFromMenu();
    EXPECT_EQ(store().chooseId, 1);
    EXPECT_EQ(items(),
              (std::vector<ItemLook>{{2, false, false}, {1, false, true}, {0, false, false}}));
    EXPECT_EQ(faceSkin(sample(1)), 1);
}

TEST_F(StoreTest, ASkinInUseThatTheStoreDoesNotSellChoosesNoItem) {
    // Skin 7 is owned and in use, but the list sells just 2, 1 and 0, so no position matches and
    // chooseId is -1.
    boot(richRecord(0, {0, 7}, 7));
    openFromMenu();
    EXPECT_EQ(store().chooseId, -1);
    for (const ItemLook& it : items()) EXPECT_FALSE(it.chosen);
    EXPECT_EQ(faceSkin(sample(1)), 0) << "the preview falls back to the default skin";
    press("storeManage.onUnlockClick");
    EXPECT_TRUE(toasts().empty()) << "nothing chosen, nothing to buy";
    chooseItem(2);
    EXPECT_EQ(store().chooseId, 2);
    EXPECT_TRUE(items()[2].chosen);
    // Choosing the owned default skin also puts it in use, in place of skin 7.
    EXPECT_EQ(live().usingSkinId, 0);
}

// --- choosing ----------------------------------------------------------------------------

TEST_F(StoreTest, ChoosingALockedSkinPreviewsItAndUnlockBuysExactlyThatSkin) {
    boot(richRecord(3000));
    openFromMenu();
    chooseItem(0);  // skin 2, not owned
    EXPECT_EQ(store().chooseId, 0);
    EXPECT_EQ(items(),
              (std::vector<ItemLook>{{2, true, true}, {1, true, false}, {0, false, false}}));
    EXPECT_EQ(live().usingSkinId, 0) << "a locked skin is not used";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(faceSkin(sample(i)), 2);
    EXPECT_EQ(played(), std::vector<std::string>{"button"});
    // The check is read as drawn, so a frame has to pass after the click.
    run(1);
    EXPECT_EQ(inUseChecks(), (std::vector<bool>{false, false, true})) << "the skin in use keeps it";

    press("storeManage.onUnlockClick");
    // Skin 1 must stay locked, which shows that the purchase follows the chosen item and not the
    // first locked one.
    EXPECT_EQ(live().skinData[2], 1);
    EXPECT_EQ(live().skinData[1], 0);
    EXPECT_EQ(live().usingSkinId, 2);
    // The price is 2500, so 3000 leaves 500.
    EXPECT_EQ(live().goldNum, 500);
    EXPECT_FALSE(items()[0].locked);
    run(1);
    EXPECT_EQ(inUseChecks(), (std::vector<bool>{true, false, false}));
    // Stops the test if nothing was saved, because the lines below read through the optional.
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->skinData[2], 1);
    EXPECT_EQ(stored()->usingSkinId, 2);
    EXPECT_EQ(stored()->goldNum, 500);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Congratulations!"});
}

TEST_F(StoreTest, ClickingTheChosenItemAgainOnlyPlaysTheButtonSound) {
    // Booting without a record leaves no save behind, so a record found at the end could come only
    // from the clicks.
    boot();
    openFromMenu();
    chooseItem(2);
    EXPECT_EQ(played(), std::vector<std::string>{"button"});
    EXPECT_EQ(store().chooseId, 2);
    EXPECT_EQ(items()[2], (ItemLook{0, false, true}));
    EXPECT_FALSE(stored()) << "nothing was written";
}

TEST_F(StoreTest, ChoosingAnOwnedSkinReskinsTheBoardAndIsSavedWithTheNextSave) {
    boot(richRecord(0, {0, 1}));
    openFromMatch();
    gameManage& game = *gameManage::instance.get();
    // This is the ball of the match behind the store, separate from the three sample balls, and
    // both must change skin.
    ballControl* now = game.nowBall->get<ballControl>();
    ASSERT_EQ(faceSkin(now), 0);
    // With nothing saved yet, 0 stands in, which is the skin the boot record has in use.
    const int storedBefore = stored() ? stored()->usingSkinId : 0;

    chooseItem(1);  // skin 1, owned
    EXPECT_EQ(live().usingSkinId, 1);
    EXPECT_EQ(faceSkin(now), 1) << "the waiting ball wears the new skin at once";
    EXPECT_EQ(faceSkin(sample(1)), 1);
    EXPECT_EQ(stored() ? stored()->usingSkinId : 0, storedBefore) << "not saved by choosing";
    commonData::saveData();
    EXPECT_EQ(stored()->usingSkinId, 1);
}

// --- buying --------------------------------------------------------------------------------

TEST_F(StoreTest, BuyingChecksOwnershipAndTheBalanceAndToastsInTheDeviceLanguage) {
    struct Case {
        const char* name;
        int gold;
        std::vector<int> owned;
        const char* lang;
        const char* toast;
        bool buys;
    };
    // The price is 2500, so 2500 buys and leaves 0 while 2499 is refused. The owned cases hold
    // 9000 gold, more than enough, so their refusal can only come from ownership. Each outcome
    // runs in both languages.
    const Case cases[] = {
        {"exactly the price", 2500, {0}, "en", "Congratulations!", true},
        {"exactly the price, zh", 2500, {0}, "zh", "恭喜解锁新皮肤!", true},
        {"one coin short", 2499, {0}, "en", "Not enough coin!", false},
        {"one coin short, zh", 2499, {0}, "zh", "金币不足!", false},
        {"already owned", 9000, {0, 2}, "en", "Unlocked!", false},
        {"already owned, zh", 9000, {0, 2}, "zh", "当前皮肤已解锁!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case boots again from its own record. The preferences are closed before their
        // directory is removed, so nothing from the previous case carries over.
        eng::prefs().close();
        std::filesystem::remove_all(dir_);
        boot(richRecord(c.gold, c.owned), c.lang);
        openFromMenu();
        chooseItem(0);  // skin 2
        // Taken after choosing the item, so the comparison below covers the unlock click alone.
        const std::optional<gameData> before = stored();
        press("storeManage.onUnlockClick");
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        if (c.buys) {
            EXPECT_EQ(live().goldNum, 0);
            EXPECT_EQ(stored()->goldNum, 0);
            EXPECT_EQ(stored()->skinData[2], 1);
            EXPECT_EQ(stored()->usingSkinId, 2);
            EXPECT_EQ(myGoldManage::instance->goldNum->text, "0");
            EXPECT_FALSE(items()[0].locked);
        } else {
            EXPECT_EQ(live().goldNum, c.gold);
            // Compares the whole ownership table, so a refused purchase that unlocked some other
            // skin would fail too.
            EXPECT_EQ(live().skinData, richRecord(c.gold, c.owned).skinData);
            EXPECT_EQ(items()[0].locked, live().skinData[2] == 0);
            EXPECT_EQ(stored().has_value(), before.has_value());
            if (before) {
                EXPECT_EQ(stored()->toJson(), before->toJson()) << "nothing saved";
            }
        }
        // Owned before (and chosen) or bought now: the skin is in use either way.
        EXPECT_EQ(live().usingSkinId, (c.buys || c.owned.size() > 1) ? 2 : 0);
    }
}

// --- gold for a video ----------------------------------------------------------------------

TEST_F(StoreTest, AWatchedVideoGrantsAThousandGoldWithTheCoinBurst) {
    boot(richRecord(40));
    openFromMenu();
    press("storeManage.onVideoClick");
    EXPECT_EQ(hostArgs("showRewardedVideoAd").size(), 1u);
    EXPECT_EQ(posted("store_addGold_start"), 1);
    EXPECT_EQ(live().goldNum, 40) << "nothing before the video ends";

    // Plays the platform's answer that the video was watched. The click alone has asked for the ad
    // and posted the start event.
    eng::engine().android().sendMessage("NativeBridge", "SuccessCallback_RewardAd");
    run(1);
    EXPECT_EQ(live().goldNum, 1040);
    EXPECT_EQ(stored()->goldNum, 1040);
    EXPECT_EQ(posted("store_addGold_success"), 1);
    // The coins are counted as components under the gold display's object, one frame after the
    // reward, while the burst is still there.
    std::vector<goldIconmanage*> coins;
    myGoldManage::instance->object()->collectInTree(coins);
    EXPECT_EQ(coins.size(), size_t(myGoldManage::kBurstCoins));
}

// Covers two ways to miss the reward in one run. The failed video must also leave the button
// usable, since the second part starts another video with it.
TEST_F(StoreTest, AFailedVideoOrOneEndingAfterTheStoreClosedGrantsNothing) {
    boot(richRecord(40));
    openFromMenu();
    press("storeManage.onVideoClick");
    eng::engine().android().sendMessage("NativeBridge", "FailCallback_RewardAd");
    run(1);
    EXPECT_EQ(live().goldNum, 40);

    press("storeManage.onVideoClick");
    press("storeManage.onBackClick");
    run(2);
    // The success message has to arrive with the store already gone, or the last part would test
    // the ordinary reward.
    ASSERT_FALSE(storeManage::instance.get());
    eng::engine().android().sendMessage("NativeBridge", "SuccessCallback_RewardAd");
    run(1);
    EXPECT_EQ(live().goldNum, 40);
    // The logs are not cleared between the two parts, so this count covers both.
    EXPECT_EQ(posted("store_addGold_success"), 0);
}

// --- carousel ------------------------------------------------------------------------------

TEST_F(StoreTest, SwipesWrapTheCarouselThroughEveryLevel) {
    struct Case {
        const char* name;
        std::vector<float> drags;  // carousel units, one slow drag each
        int midBallLayer;
    };
    // The balls start at -2.3, 0 and 2.3. A drag of -1.8 takes ball 0 to -4.1, past -4, so it
    // jumps by 6.9 to 2.8; ball 2, now at 0.5, becomes the middle with level 2. A drag of -1.5
    // reaches just -3.8 and changes nothing. Each -2.3 causes one wrap, so 31 of them lead from
    // level 1 back to 1.
    const Case cases[] = {
        {"inside the wrap nothing changes level", {-1.5f, 1.5f}, 1},
        {"left past -4 raises the middle", {-1.8f}, 2},
        {"right past +4 lowers it", {1.8f}, 0},
        {"right below level 0 wraps to 30", {1.8f, 2.3f}, 30},
        {"left past -4 at level 30 wraps to 0", {1.8f, 2.3f, -2.3f}, 0},
        {"a full turn of 31 levels", std::vector<float>(31, -2.3f), 1},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One boot serves the whole table; the fresh store puts the middle back at level 1 for
        // each case.
        reopenFromMenu();
        for (float d : c.drags) {
            drag(d);
            expectCarouselConsistent();
        }
        EXPECT_EQ(store().midBallLayer, c.midBallLayer);
        EXPECT_EQ(store().autoMoveTime, 0) << "slow drags do not coast";
    }
}

TEST_F(StoreTest, OneLongJumpEndsWhereManySmallMovesDo) {
    // A wide screen lets one pointer move carry the balls past more than one wrap.
    eng::engine().setScreenSize(2560, 720);
    boot();
    // The game frames itself at 9:16 in such a window; the long move needs the width.
    eng::engine().setPortraitFrame(0);
    openFromMenu();
    // Every ball passes -4 at least once, the middle one twice.
    const float units = -11.5f;
    eng::Camera* cam = eng::Camera::main();
    // The drag starts on the rightmost ball to leave the most room on the left. The assertion
    // below confirms that its end is still on the screen.
    const eng::Vec2 start = cam->worldToScreen(store().balls[2]->position());
    const float x0 = start.x, y = start.y, x1 = x0 + units * pxPerUnit();
    ASSERT_GT(x1, 0);
    eng::Input& in = eng::engine().input();
    in.queuePointer(eng::PointerPhase::Down, {x0, y});
    run(1);
    // The whole distance arrives as one move, so the carousel must handle several wraps in a
    // single step.
    in.queuePointer(eng::PointerPhase::Move, {x1, y});
    run(13);
    in.queuePointer(eng::PointerPhase::Up, {x1, y});
    run(1);
    expectCarouselConsistent();
    const int jumped = store().midBallLayer;
    const float jumpedX = ballX(1);

    press("storeManage.onBackClick");
    run(2);
    // The new carousel starts from the same positions, so x0 and x1 still describe the same drag.
    openFromMenu();
    in.queuePointer(eng::PointerPhase::Down, {x0, y});
    run(1);
    // Each of the 28 steps is about 0.41 units, far less than a wrap. The last one lands on x1,
    // where the release follows, so no coasting is added to the result.
    for (int k = 1; k <= 28; ++k) {
        in.queuePointer(eng::PointerPhase::Move, {x0 + (x1 - x0) * float(k) / 28, y});
        run(1);
    }
    in.queuePointer(eng::PointerPhase::Up, {x1, y});
    run(1);
    EXPECT_EQ(store().midBallLayer, jumped);
    EXPECT_NEAR(ballX(1), jumpedX, kTol);
}

TEST_F(StoreTest, AQuickReleaseCoastsBySpeedAndASlowOneDoesNot) {
    struct Case {
        const char* name;
        int framesHeld;   // between the drag and the release
        float releasePx;  // beyond the last drag position
        bool coasts;
    };
    const Case cases[] = {
        {"quick, moving left", 1, -5, true},
        {"quick, moving right", 1, 5, true},
        {"quick, at the last drag position", 1, 0, false},
        {"held 200 ms", 11, -5, false},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopenFromMenu();
        const float ppu = pxPerUnit();
        eng::Input& in = eng::engine().input();
        // Must exist before the release, since the messages it looks for are logged then.
        eng::LogCapture log;
        in.queuePointer(eng::PointerPhase::Down, {375, kSwipeY});
        run(1);
        in.queuePointer(eng::PointerPhase::Move, {360, kSwipeY});
        run(c.framesHeld);
        // Taken after the drag and before the release, so that what follows measures the coasting
        // alone.
        const float afterDrag = ballX(1);
        in.queuePointer(eng::PointerPhase::Up, {360 + c.releasePx, kSwipeY});
        run(1);
        if (!c.coasts) {
            // The two cases that do not coast differ in the log. After a long hold no scroll
            // message appears at all, while a quick release without movement is still handled and
            // logs a count of 0.
            if (c.framesHeld > 1) {
                EXPECT_FALSE(log.contains("onScrollUp"));
            } else {
                EXPECT_TRUE(log.contains("onScrollUp0"));
            }
            EXPECT_EQ(store().autoMoveTime, 0);
            run(10);
            EXPECT_NEAR(ballX(1), afterDrag, kTol);
            continue;
        }
        // N frames of coasting, the first in the release frame itself.
        const int n = store().autoMoveTime + 1;
        // The count of coasting frames grows with the distance between the last drag position and
        // the release. At 100 pixels per unit, 5 pixels would give 5 / 100 × 1000 = 50 frames. The
        // tolerance of 1 allows for making the count whole.
        const float expectN = std::fabs(c.releasePx) / ppu * 1000;
        EXPECT_NEAR(float(n), expectN, 1.0f);
        EXPECT_TRUE(log.contains("onScrollUp" + std::to_string(n)));
        EXPECT_EQ(store().dir, c.releasePx < 0 ? -1 : 1);
        run(n);
        EXPECT_EQ(store().autoMoveTime, 0);
        // The sum of steps of k / 2000 units for k from 0 to n - 1. For n = 50 that is 50 × 49 /
        // 4000 = 0.6125 units.
        const float travel = float(n) * float(n - 1) / 4000;
        EXPECT_NEAR(ballX(1), afterDrag + float(store().dir) * travel, kTol);
        run(5);
        EXPECT_NEAR(ballX(1), afterDrag + float(store().dir) * travel, kTol) << "it stops";
    }
}

TEST_F(StoreTest, APressStopsTheCoasting) {
    boot();
    openFromMenu();
    eng::Input& in = eng::engine().input();
    in.queuePointer(eng::PointerPhase::Down, {375, kSwipeY});
    run(1);
    in.queuePointer(eng::PointerPhase::Move, {360, kSwipeY});
    run(1);
    in.queuePointer(eng::PointerPhase::Up, {350, kSwipeY});
    run(3);
    // Makes sure the carousel is still coasting well before its end, so the zero below comes from
    // the press and not from running out.
    ASSERT_GT(store().autoMoveTime, 10);
    in.queuePointer(eng::PointerPhase::Down, {350, kSwipeY});
    run(1);
    EXPECT_EQ(store().autoMoveTime, 0);
    const float held = ballX(1);
    // The pointer stays down without moving, so any change of position would be leftover coasting.
    run(5);
    EXPECT_FLOAT_EQ(ballX(1), held);
}

// --- closing -------------------------------------------------------------------------------

TEST_F(StoreTest, ClosingReturnsToTheMenuWhenNoMatchIsRunning) {
    boot();
    openFromMenu();
    press("storeManage.onBackClick");
    // Checked before any further frame runs: the menu is back at once, while the store's scene
    // gets two frames to unload.
    EXPECT_TRUE(menuManage::instance->object()->activeSelf());
    run(2);
    EXPECT_FALSE(eng::engine().scenes().getScene("storeScene"));
    EXPECT_FALSE(storeManage::instance.get());
    EXPECT_EQ(miniManage::relay().bannerPage, 1) << "the store's page went, the menu's came back";
    openFromMenu();
    EXPECT_EQ(store().midBallLayer, 1) << "a new opening starts the carousel afresh";
}

TEST_F(StoreTest, ClosingReturnsToTheMatchWhenItsHudIsAlive) {
    boot();
    openFromMatch();
    gameManage& game = *gameManage::instance.get();
    // Opening the store from a match hides both the HUD and the match's models, and closing has to
    // bring both back.
    EXPECT_FALSE(mainManage::instance->object()->activeSelf());
    EXPECT_FALSE(game.models->activeSelf());
    press("storeManage.onBackClick");
    EXPECT_TRUE(mainManage::instance->object()->activeSelf());
    EXPECT_TRUE(game.models->activeSelf());
    // Tells this way of closing from the other one: with a live HUD the menu must stay hidden.
    EXPECT_FALSE(menuManage::instance->object()->activeSelf());
    run(2);
    EXPECT_FALSE(eng::engine().scenes().getScene("storeScene"));
}

}  // namespace
}  // namespace mf
