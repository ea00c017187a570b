#include <cmath>
#include <nlohmann/json.hpp>

#include "boot_fixture.h"
#include "economy/my_gold_manage.h"
#include "engine/canvas.h"
#include "engine/ui_rect.h"
#include "platform/gold_icon_manage.h"
#include "screens/main_manage.h"

namespace mf::testing_boot {
namespace {

using WalletTest = GameTest;

int storedGold() {
    return nlohmann::json::parse(GameTest::storedText())["goldNum"];
}
std::vector<goldIconmanage*> flyingCoins() {
    std::vector<goldIconmanage*> coins;
    if (myGoldManage* w = myGoldManage::instance.get()) w->object()->collectInTree(coins, true);
    return coins;
}

TEST_F(WalletTest, EarningAndSpendingSaveAndShowTheBalance) {
    struct Case {
        int start;
        bool earn;
        int num;
        int expect;
        bool spent;
    };
    const Case cases[] = {
        {0, true, 500, 500, true},      // the wallet's video
        {120, true, 1000, 1120, true},  // the store's video
        {2500, false, 2500, 0, true},   // a skin with exactly enough
        {1200, false, 500, 700, true},  // a tool
        {499, false, 500, 499, false},  // one short: nothing changes, nothing is saved
    };
    bootToStartScene();
    myGoldManage* wallet = myGoldManage::instance.get();
    ASSERT_NE(wallet, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.earn ? " + " : " - ") + std::to_string(c.num));
        commonData::changeUnsaved().goldNum = c.start;
        commonData::saveData();
        std::string shown = wallet->goldNum->text;
        if (c.earn) {
            wallet->getGold(c.num, false);
        } else {
            EXPECT_EQ(wallet->costGold(c.num), c.spent);
        }
        EXPECT_EQ(commonData::record().goldNum, c.expect);
        EXPECT_EQ(storedGold(), c.expect);
        EXPECT_EQ(wallet->goldNum->text, c.spent ? std::to_string(c.expect) : shown);
    }
    EXPECT_TRUE(flyingCoins().empty());  // no animation was asked for
}

TEST_F(WalletTest, RewardWithoutAMatchSavesShowsAndBurstsTenCoins) {
    bootToStartScene();
    ASSERT_EQ(mainManage::instance.get(), nullptr);
    myGoldManage::instance->getGold(500, true);
    EXPECT_EQ(storedGold(), 500);
    EXPECT_EQ(myGoldManage::instance->goldNum->text, "500");
    auto coins = flyingCoins();
    ASSERT_EQ(coins.size(), 10u);
    int last = 0;
    for (goldIconmanage* c : coins) {
        EXPECT_EQ(c->moveState, 0);
        EXPECT_EQ(c->object()->localScale(), (eng::Vec3{0.7f, 0.7f, 0.7f}));
        last += c->m_islastone;
    }
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(coins.back()->m_islastone);  // the coin created last
    // They all land, and remove themselves.
    run(120);
    EXPECT_TRUE(flyingCoins().empty());
}

// The wallet's 500-gold video: a watched video pays, a closed or missing one does not.
TEST_F(WalletTest, VideoPaysOnlyWhenWatched) {
    struct Case {
        const char* outcome;
        int gold;
        bool toast;
    };
    for (const Case& c :
         {Case{"SuccessCallback_RewardAd", 500, false}, Case{"FailCallback_RewardAd", 0, false},
          Case{"ErrorCallback_RewardAd", 0, true}}) {
        SCOPED_TRACE(c.outcome);
        eng::prefs().deleteAll();
        bootToStartScene();
        played();
        eng::LogCapture log;
        press("myGoldManage.onVideoClick");
        EXPECT_TRUE(log.contains("onVideoClick!!!"));
        EXPECT_TRUE(contains(played(), "button"));
        ASSERT_EQ(calls("showRewardedVideoAd").size(), 1u);
        // The offer is posted after the video was asked for.
        auto flurry = calls("postFlurry");
        ASSERT_EQ(flurry.size(), 1u);
        EXPECT_EQ(flurry[0].args, (std::vector<eng::HostArg>{
                                      std::string("video"),
                                      std::string(R"({"page":"topGold_start","type":"1"})")}));
        EXPECT_EQ(commonData::record().goldNum, 0);

        eng::engine().android().sendMessage("NativeBridge", c.outcome);
        run(1);
        EXPECT_EQ(commonData::record().goldNum, c.gold);
        EXPECT_EQ(flyingCoins().size(), c.gold ? 10u : 0u);
        EXPECT_EQ(calls("postFlurry").size(), c.gold ? 2u : 1u);
        EXPECT_EQ(calls("showTips").size(), c.toast ? 1u : 0u);
    }
}

TEST_F(WalletTest, WithoutAHostActivityTheVideoPaysAtOnce) {
    bootToStartScene("en", "none");
    EXPECT_FALSE(miniManage::relay().onOS);
    press("myGoldManage.onVideoClick");
    EXPECT_EQ(commonData::record().goldNum, 500);
    EXPECT_EQ(flyingCoins().size(), 10u);
}

// A bare canvas whose world units run from its bottom-left corner, with one parent for
// the coins, so every step of a flight can be checked.
class CoinFlightTest : public GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        eng::engine().scenes().registerScene("coinTest", [](eng::Scene&) {});
        eng::engine().scenes().loadScene("coinTest");
        eng::Object* canvas = eng::Object::create("canvas");
        canvas->add<eng::Canvas>();
        parent_ = eng::Object::create("wallet", canvas);
        parent_->add<eng::UiRect>();
        coin_ = {"coin", [](eng::Object& c) {
                     auto* rt = c.add<eng::UiRect>();
                     c.add<goldIconmanage>()->uiRect.reset(rt);
                 }};
        run(1);
    }
    std::vector<goldIconmanage*> coins() const {
        std::vector<goldIconmanage*> out;
        parent_->collectInTree(out, true);
        return out;
    }
    void burst(eng::Vec2 from, eng::Vec2 to, int n) {
        commonFun::getRewardAni(
            from, to, coin_, parent_, n, [this] { order_ += "o"; }, [this] { order_ += "A"; });
    }

    eng::Object* parent_ = nullptr;
    eng::Template coin_;
    std::string order_;
};

TEST_F(CoinFlightTest, CoinBurstsForTwelveFramesThenLandsExactlyOnTheEnd) {
    const eng::Vec2 from{200, 1250}, to{120, 1250};
    eng::Vec3 landedAt{-1, -1, -1};
    commonFun::getRewardAni(
        from, to, coin_, parent_, 1,
        [&] {
            landedAt = coins().at(0)->object()->position();
            order_ += "o";
        },
        [&] { order_ += "A"; });
    auto c = coins();
    ASSERT_EQ(c.size(), 1u);
    goldIconmanage* coin = c[0];
    eng::Object* obj = coin->object();
    EXPECT_EQ(obj->position(), (eng::Vec3{from.x, from.y, 0}));
    EXPECT_GE(coin->midx, -150);
    EXPECT_LE(coin->midx, 150);
    EXPECT_FLOAT_EQ(coin->secx, to.x - coin->midx - from.x);
    EXPECT_FLOAT_EQ(coin->dis, (coin->midx - to.x) * (coin->midx - to.x) +
                                   (coin->midy - to.y) * (coin->midy - to.y));
    EXPECT_EQ(coin->sceMoveTime, std::max(1, int(std::floor(coin->dis * 15 / 1000000))));

    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(coin->moveState, 0);
        run(1);
    }
    EXPECT_EQ(coin->moveState, 1);
    EXPECT_NEAR(obj->position().x, from.x + coin->midx, 0.01f);
    EXPECT_NEAR(obj->position().y, from.y + coin->midy, 0.01f);

    // Homing: equal steps while the next one stays √50 or more from the end; the step
    // that would come closer puts the coin on the end and removes it.
    eng::Ref<goldIconmanage> ref(coin);
    const float stepX = coin->secx / float(coin->sceMoveTime);
    const float stepY = coin->secy / float(coin->sceMoveTime);
    auto dist2 = [&](float x, float y) {
        return (x - to.x) * (x - to.x) + (y - to.y) * (y - to.y);
    };
    for (int guard = 0; guard < 1000; ++guard) {
        eng::Vec3 before = obj->position();
        run(1);
        if (!ref) {
            EXPECT_LT(dist2(before.x + stepX, before.y + stepY), 50);
            break;
        }
        eng::Vec3 now = obj->position();
        EXPECT_NEAR(now.x - before.x, stepX, 0.01f);
        EXPECT_NEAR(now.y - before.y, stepY, 0.01f);
        EXPECT_GE(dist2(now.x, now.y), 50);
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(landedAt, (eng::Vec3{to.x, to.y, 0}));
    EXPECT_EQ(order_, "oA");  // one coin is the last: its own callback first
}

TEST_F(CoinFlightTest, LastCreatedCoinCallsAllOnceAndZeroCoinsDoNothing) {
    burst({375, 1200}, {100, 1290}, 0);
    EXPECT_TRUE(coins().empty());
    run(200);
    EXPECT_EQ(order_, "");

    burst({375, 1200}, {100, 1290}, 5);
    auto c = coins();
    ASSERT_EQ(c.size(), 5u);
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i]->m_islastone, i == 4);
    // The last coin may land before the others: "A" follows its own "o" wherever it is.
    run(400);
    EXPECT_TRUE(coins().empty());
    ASSERT_EQ(order_.size(), 6u);
    EXPECT_EQ(std::count(order_.begin(), order_.end(), 'A'), 1);
    EXPECT_NE(order_.find("oA"), std::string::npos);
}

// An end close to the burst offset gave a homing step count of 0 and divided by it; at
// least one step gets the coin home.
TEST_F(CoinFlightTest, ZeroHomingStepsStillLand) {
    EXPECT_EQ(goldIconmanage::homingSteps(0), 1);
    EXPECT_EQ(goldIconmanage::homingSteps(66666), 1);  // 0.99999 steps
    EXPECT_EQ(goldIconmanage::homingSteps(1000000), 15);
    EXPECT_EQ(goldIconmanage::homingSteps(std::nanf("")), 1);

    burst({0, 0}, {10, 10}, 1);  // dis is at most about 2 × 160²: zero steps
    goldIconmanage* coin = coins().at(0);
    EXPECT_EQ(coin->sceMoveTime, 1);
    eng::Ref<goldIconmanage> ref(coin);
    run(14);
    EXPECT_FALSE(ref);
    EXPECT_EQ(order_, "oA");
}

TEST(CommonFunTest, Get3dDisIsTheEuclideanDistance) {
    struct Case {
        eng::Vec3 a, b;
        float d;
    };
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}, 0}, Case{{0, 0, 0}, {3, 4, 0}, 5},
                          Case{{1, 2, 3}, {1, 2, 3}, 0}, Case{{-1, -2, -2}, {0, 0, 0}, 3},
                          Case{{0, 0, 5}, {0, 0, -7}, 12}})
        EXPECT_FLOAT_EQ(commonFun::get3dDis(c.a, c.b), c.d);
}

}  // namespace
}  // namespace mf::testing_boot
