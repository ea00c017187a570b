/*
 * Tests the way from the game's miniManage calls through NativeBridge to the host activity, and
 * the way back by messages the engine delivers by name. SetUp gives each test a record host, a new
 * context and a saved record; the tests then compare the host's call list, the log and the
 * callbacks that ran. Messages arrive when a frame runs, and the same frames move the game clock
 * that spaces the interstitials. Two closing tests check the host factory and the record host
 * without that fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/common_data.h"
#include "engine/engine.h"
#include "game_fixture.h"
#include "host/host_factory.h"
#include "host/record_host.h"
#include "platform/game_context.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "tests/headless_test.h"

namespace mf {
namespace {

using Calls = std::vector<HostCall>;

// A headless engine with the record host, a fresh bridge and facade, and a record.
class PlatformTest : public mf_test::HeadlessTest {
protected:
    void SetUp() override {
        // The host goes in before the facade is initialised, because miniManage::init decides from
        // the activity whether there is a host to call.
        useHost("en");
        // Each test starts with a context of its own: a new bridge (its clock and callbacks
        // as at start-up) and relay.
        context_ = makeGameContext();
        eng::engine().runFrame();
        miniManage::init();
        bridge_ = NativeBridge::Instance();
        // Without a record miniManage::Vibrate stays silent, so the tests need one in place.
        commonData::setRecord(gameData());
        // Comes last, so that calls made while starting up don't appear in a test's expected list.
        host_->clearCalls();
    }
    // A test that stops early at time scale 0 would otherwise leave the game clock frozen for the
    // tests after it.
    void TearDown() override { eng::engine().setTimeScale(1); }

    // Held as a member so that the context, and with it the bridge and relay state, lasts for the
    // whole test.
    std::unique_ptr<gameContext> context_;

    void useHost(const std::string& language) {
        auto host = std::make_unique<RecordHost>(language);
        // Taken before the move, which empties the local pointer. The engine owns the host from
        // then on, so host_ can be relied on only while this host is the activity.
        host_ = host.get();
        eng::engine().android().setActivity(std::move(host));
    }
    static void runSeconds(double seconds) {
        // Counts 60 frames to the second. Rounding keeps a product such as 0.1 * 60 at 6 frames
        // even if it falls just short in floating point.
        for (long i = std::lround(seconds * 60); i > 0; --i) eng::engine().runFrame();
    }
    static void message(const std::string& method, const std::string& text = "") {
        eng::engine().android().sendMessage("NativeBridge", method, text);
        // The message is handed over by this frame, so its effects can be checked as soon as the
        // helper returns.
        eng::engine().runFrame();
    }
    // Looks for the whole line, so a longer line that merely includes the text does not count.
    bool lineLogged(const std::string& line) const {
        auto lines = log_.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Counts the requests that got through the throttle; a refused one leaves no call on the host.
    int interstitials() const {
        return int(
            std::count_if(host_->calls().begin(), host_->calls().end(),
                          [](const HostCall& c) { return c.method == "showInterstitialAd"; }));
    }

    RecordHost* host_ = nullptr;
    NativeBridge* bridge_ = nullptr;
    eng::LogCapture log_;
};

// Counts how often each of the three outcome callbacks ran.
struct Outcomes {
    int success = 0, fail = 0, error = 0;
    // The callback keeps a pointer to this object, so the object must stay in place until the
    // bridge has dropped or run the callback.
    std::function<void()> s() {
        return [this] { ++success; };
    }
    std::function<void()> f() {
        return [this] { ++fail; };
    }
    std::function<void()> e() {
        return [this] { ++error; };
    }
};

TEST_F(PlatformTest, TheBridgeIsOnePersistentObjectMadeAgainWhenDestroyed) {
    EXPECT_EQ(NativeBridge::Instance(), bridge_);
    EXPECT_EQ(bridge_->object()->name(), "NativeBridge");
    eng::engine().scenes().registerScene("platformTestScene", [](eng::Scene&) {});
    // A plain scene load clears the old scene's objects, so the bridge has to be marked as
    // persistent to live through it.
    eng::engine().scenes().loadScene("platformTestScene");
    eng::engine().runFrame();
    EXPECT_TRUE(bridge_->alive()) << "survives a single scene load";
    EXPECT_EQ(eng::engine().findObject("NativeBridge"), bridge_->object());

    eng::Ref<NativeBridge> old(bridge_);
    eng::destroy(bridge_->object());
    // Must make a new bridge at once, with no frame in between, although the old one has only just
    // been destroyed.
    NativeBridge* fresh = NativeBridge::Instance();
    EXPECT_FALSE(old);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->alive());
    // At game time 0 the gap is 0 - (-50) = 50, which is not less than 50, so a new bridge lets
    // its first interstitial through.
    EXPECT_EQ(fresh->timer_InterstitialAd, -50);
}

TEST_F(PlatformTest, EachOperationCallsItsHostMethodWithItsArguments) {
    struct Case {
        const char* name;
        std::function<void(NativeBridge&)> run;
        HostCall call;
        const char* log;  // "" for none
    };
    // The interstitial row depends on the bridge being fresh: later in the game clock's run a
    // second request could be held back. The video row passes empty callbacks, as only the host
    // call is checked.
    const Case cases[] = {
        {"ShowBanner(true)",
         [](NativeBridge& b) { b.ShowBanner(true); },
         {"showBannerAd", {true}},
         "-------nativebridge--------->>ShowBanner:True"},
        {"ShowBanner(false)",
         [](NativeBridge& b) { b.ShowBanner(false); },
         {"showBannerAd", {false}},
         "-------nativebridge--------->>ShowBanner:False"},
        {"ShowRectAd", [](NativeBridge& b) { b.ShowRectAd(true); }, {"showRectAd", {true}}, ""},
        {"rateApp",
         [](NativeBridge& b) { b.rateApp(); },
         {"ShowRateApp", {}},
         "-------nativebridge--------->>rateApp"},
        {"ShowTips",
         [](NativeBridge& b) { b.ShowTips("合并 ok"); },
         {"showTips", {"合并 ok"}},
         "-------nativebridge--------->>ShowTips"},
        {"Vibrate(true)",
         [](NativeBridge& b) { b.Vibrate(true); },
         {"Vibrate", {true}},
         "-------nativebridge--------->>Vibrate"},
        {"Vibrate(false)",
         [](NativeBridge& b) { b.Vibrate(false); },
         {"Vibrate", {false}},
         "-------nativebridge--------->>Vibrate"},
        {"IsEnglish",
         [](NativeBridge& b) { b.IsEnglish(); },
         {"isEnglish", {}},
         "-------nativebridge--------->>IsEnglish"},
        {"ShowRewardedVideoAd",
         [](NativeBridge& b) { b.ShowRewardedVideoAd({}, {}, {}); },
         {"showRewardedVideoAd", {}},
         "-------nativebridge--------->>ShowRewardedVideoAd"},
        {"ShowInterstitialAd",
         [](NativeBridge& b) { b.ShowInterstitialAd(); },
         {"showInterstitialAd", {}},
         "-------nativebridge---ShowInterstitialAd--->>11"},
        {"postTenjin",
         [](NativeBridge& b) { b.postTenjin("store_addGold_start", 7); },
         {"postTenjin", {"store_addGold_start", 7}},
         "postTenjin:store_addGold_start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_->clearCalls();
        // A capture for each case, so lines left by an earlier row cannot satisfy this one.
        eng::LogCapture log;
        c.run(*bridge_);
        // The whole list is compared, so a second or stray call fails the row as well.
        EXPECT_EQ(host_->calls(), Calls{c.call});
        auto lines = log.lines();
        // Tests the first character: an empty text ends there, and the row then demands that
        // nothing at all was logged.
        if (*c.log)
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.log), lines.end());
        else
            EXPECT_TRUE(lines.empty());
    }
}

TEST_F(PlatformTest, InitReadsTheActivityAndLogs) {
    bridge_->Init();
    EXPECT_TRUE(lineLogged("-------nativebridge--------->>init nativebridge"));
}

TEST_F(PlatformTest, PostFlurrySendsTheEventToTenjinThenFlurry) {
    // The type arrives as the text "1". Tenjin gets it as the number 1, while Flurry's JSON keeps
    // it as a string.
    bridge_->postFlurry("video", "topGold_start", "1");
    const std::string json = "{\"page\":\"topGold_start\",\"type\":\"1\"}";
    EXPECT_EQ(host_->calls(),
              (Calls{{"postTenjin", {"topGold_start", 1}}, {"postFlurry", {"video", json}}}));
    auto lines = log_.lines();
    auto flurry = std::find(lines.begin(), lines.end(), "postFlurry:video=>>>>" + json);
    auto tenjin = std::find(lines.begin(), lines.end(), "postTenjin:topGold_start");
    ASSERT_NE(flurry, lines.end());
    // The log runs the other way round from the calls: the Flurry line is written first, though
    // Tenjin is called first.
    EXPECT_LT(flurry, tenjin);
    // Texts that need escaping stay valid JSON.
    EXPECT_EQ(FlurryParams("a\"b", "0").toJson(), "{\"page\":\"a\\\"b\",\"type\":\"0\"}");
}

TEST_F(PlatformTest, IsEnglishAsksTheHostEveryTime) {
    EXPECT_TRUE(miniManage::IsEnglish());
    EXPECT_TRUE(miniManage::IsEnglish());
    EXPECT_EQ(host_->calls(), (Calls{{"isEnglish", {}}, {"isEnglish", {}}}));
    // The new host starts with an empty call list, so one entry below shows that the question went
    // to it and was not answered from memory.
    useHost("zh");
    EXPECT_FALSE(miniManage::IsEnglish());
    EXPECT_EQ(host_->calls(), (Calls{{"isEnglish", {}}}));
}

TEST_F(PlatformTest, InterstitialsAreFiftySecondsOfGameTimeApart) {
    // The boundary itself passes: t - timer == 50 is not less than 50.
    bridge_->timer_InterstitialAd = eng::engine().time().time - 49.9;
    bridge_->ShowInterstitialAd();
    EXPECT_EQ(interstitials(), 0);
    EXPECT_TRUE(lineLogged("插页广告间隔小于50秒，不展示广告"));
    bridge_->timer_InterstitialAd = eng::engine().time().time - 50;
    bridge_->ShowInterstitialAd();
    EXPECT_EQ(interstitials(), 1);

    // The showing above restarted the clock. 49.9 seconds are 2994 frames and the 0.1 below adds
    // 6, which makes 3000 frames or 50 seconds.
    runSeconds(49.9);
    bridge_->ShowInterstitialAd();
    EXPECT_EQ(interstitials(), 1);
    runSeconds(0.1);
    // Goes through the facade this time, which must obey the same throttle as a direct call.
    miniManage::showInterstitial();
    EXPECT_EQ(interstitials(), 2);
}

TEST_F(PlatformTest, TheThrottleClockStandsStillAtTimeScaleZero) {
    bridge_->ShowInterstitialAd();
    ASSERT_EQ(interstitials(), 1) << "a fresh bridge lets the first request pass";
    eng::engine().setTimeScale(0);
    // A minute of frames passes but game time doesn't move, so the gap since the first showing is
    // still 0.
    runSeconds(60);
    bridge_->ShowInterstitialAd();
    EXPECT_EQ(interstitials(), 1);
    eng::engine().setTimeScale(1);
    runSeconds(50);
    bridge_->ShowInterstitialAd();
    EXPECT_EQ(interstitials(), 2);
}

TEST_F(PlatformTest, EveryVideoOutcomeAndClosedInterstitialRestartTheThrottle) {
    for (const char* msg : {"SuccessCallback_RewardAd", "FailCallback_RewardAd",
                            "ErrorCallback_RewardAd", "InterstitialAd_Closed"}) {
        SCOPED_TRACE(msg);
        // Opens the throttle before the message, so the refusal further down can only come from
        // the message having restarted it.
        runSeconds(60);
        host_->clearCalls();
        message(msg);
        // The message runs in the frame that delivers it, so the timer holds that same frame's
        // time.
        EXPECT_DOUBLE_EQ(bridge_->timer_InterstitialAd, eng::engine().time().time);
        runSeconds(49.9);
        bridge_->ShowInterstitialAd();
        EXPECT_EQ(interstitials(), 0);
        runSeconds(0.1);
        bridge_->ShowInterstitialAd();
        EXPECT_EQ(interstitials(), 1);
    }
}

TEST_F(PlatformTest, AVideoOutcomeRunsItsCallbackOnceAndEmptiesAllThree) {
    struct Case {
        const char* msg;
        int success, fail, error;
    };
    const Case cases[] = {{"SuccessCallback_RewardAd", 1, 0, 0},
                          {"FailCallback_RewardAd", 0, 1, 0},
                          {"ErrorCallback_RewardAd", 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        // New counters for each case. The bridge has let go of the callbacks by the end of the
        // pass, so none outlives the object it points to.
        Outcomes o;
        bridge_->ShowRewardedVideoAd(o.s(), o.f(), o.e());
        message(c.msg);
        EXPECT_EQ(o.success, c.success);
        EXPECT_EQ(o.fail, c.fail);
        EXPECT_EQ(o.error, c.error);
        // The two that did not run are emptied as well; otherwise a late report could still reach
        // them.
        EXPECT_FALSE(bridge_->rewardSuccessCallback);
        EXPECT_FALSE(bridge_->rewardFailCallback);
        EXPECT_FALSE(bridge_->rewardErrorCallback);
        // A repeated or contradicting report of the same video reaches nobody.
        message("SuccessCallback_RewardAd");
        message("FailCallback_RewardAd");
        message("ErrorCallback_RewardAd");
        EXPECT_EQ(o.success + o.fail + o.error, 1);
    }
}

TEST_F(PlatformTest, ACallbackMayStartTheNextVideo) {
    Outcomes second;
    bridge_->ShowRewardedVideoAd(
        [&] { bridge_->ShowRewardedVideoAd(second.s(), second.f(), second.e()); }, {}, {});
    message("SuccessCallback_RewardAd");
    // Lands on the second video, whose fail counter goes to 1; the first video's callbacks were
    // used up by the message before.
    message("FailCallback_RewardAd");
    EXPECT_EQ(second.fail, 1);
}

TEST_F(PlatformTest, OnlyTheFourHostMessagesReachTheBridgeAndTheirTextIsIgnored) {
    Outcomes o;
    bridge_->ShowRewardedVideoAd(o.s(), o.f(), o.e());
    // Removes the video request, so the list stays empty unless one of the names below gets
    // through.
    host_->clearCalls();
    for (const char* name :
         {"rateApp", "ShowTips", "Init", "showVideoSuccess", "successcallback_rewardad"})
        message(name, "x");
    // The names include real methods of the bridge and one that differs from a genuine message
    // only in its case; none may act as a message.
    EXPECT_TRUE(host_->calls().empty());
    EXPECT_EQ(o.success + o.fail + o.error, 0);
    EXPECT_TRUE(log_.contains("Android message \"rateApp\" for \"NativeBridge\" has no receiver"));

    // A success message carrying a text still counts as a plain success. The text is 15 characters
    // long, the length the log reports in place of the text.
    message("SuccessCallback_RewardAd", "{\"reward\":9999}");
    EXPECT_EQ(o.success, 1);
    EXPECT_TRUE(log_.contains("SuccessCallback_RewardAd: the message text (15 bytes) is ignored"));
}

TEST_F(PlatformTest, WithoutTheHostEveryVideoSucceedsAtOnce) {
    eng::engine().android().setActivity(nullptr);
    // Set to the wrong value on purpose, to show that init works it out anew and does not leave it
    // alone.
    miniManage::relay().onOS = true;
    miniManage::init();
    EXPECT_FALSE(miniManage::relay().onOS);

    Outcomes o;
    miniManage::showVideo(o.s(), o.f(), o.e());
    // No message and no frame is needed here, unlike with a host, so a caller must be ready for
    // its callback to run inside showVideo.
    EXPECT_EQ(o.success, 1) << "before showVideo returns";
    EXPECT_EQ(o.fail + o.error, 0);
    // Nothing else reaches for the missing host either.
    miniManage::addBannerPage();
    miniManage::showInterstitial();
    miniManage::Vibrate(true, 100);
    miniManage::showToast("hi");
    EXPECT_FALSE(miniManage::IsEnglish());
    // Pages are still counted without a host, although no banner is shown or hidden for them.
    EXPECT_EQ(miniManage::relay().bannerPage, 1);
    // A direct call without the host is logged and dropped.
    bridge_->rateApp();
    EXPECT_TRUE(log_.contains("no host activity; \"ShowRateApp\" not called"));
}

TEST_F(PlatformTest, AVideoThroughTheHostReachesTheCallerOnce) {
    Outcomes o;
    miniManage::showVideo(o.s(), o.f(), o.e());
    EXPECT_EQ(host_->calls(), (Calls{{"showRewardedVideoAd", {}}}));
    // Asking for the video is not a success; the count stays 0 until the host reports.
    EXPECT_EQ(o.success, 0);
    message("SuccessCallback_RewardAd");
    message("SuccessCallback_RewardAd");
    message("FailCallback_RewardAd");
    EXPECT_EQ(o.success, 1);
    EXPECT_EQ(o.fail + o.error, 0);
}

TEST_F(PlatformTest, AnErrorShowsTheToastInTheHostLanguageBeforeTheCallback) {
    for (auto [language, text] : {std::pair{"en", "No ads, please try again later!"},
                                  std::pair{"zh", "暂无广告,请稍后重试!"}}) {
        SCOPED_TRACE(language);
        useHost(language);
        Calls atCallback;
        // Copies the call list at the moment the callback runs, which proves that the toast was
        // already sent by then.
        miniManage::showVideo({}, {}, [&] { atCallback = host_->calls(); });
        message("ErrorCallback_RewardAd");
        EXPECT_EQ(atCallback,
                  (Calls{{"showRewardedVideoAd", {}}, {"isEnglish", {}}, {"showTips", {text}}}));
    }
}

TEST_F(PlatformTest, BannerShowsWhileAPageIsOpen) {
    struct Step {
        bool add;
        int count;
        Calls calls;
    };
    // Menu shows, menu hides for the store, the store opens, closes, an extra close.
    const Step steps[] = {
        {true, 1, {{"showBannerAd", {true}}}},
        {false, 0, {{"showBannerAd", {false}}}},
        {true, 1, {{"showBannerAd", {true}}}},
        {true, 2, {}},
        {false, 1, {}},
        {false, 0, {{"showBannerAd", {false}}}},
        {false, 0, {{"showBannerAd", {false}}}},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        host_->clearCalls();
        // Opening a page calls the host only when the count goes from 0 to 1. Closing calls it
        // whenever the count ends at 0, so the extra close stays at 0 and sends the hide once
        // more.
        s.add ? miniManage::addBannerPage() : miniManage::deleteBannerPage();
        EXPECT_EQ(miniManage::relay().bannerPage, s.count);
        EXPECT_EQ(host_->calls(), s.calls);
    }
}

TEST_F(PlatformTest, ToastsGoToTheInGameToastOnlyInDebugAndWhenItIsThere) {
    // The hooks are plain function pointers, which a capturing lambda cannot become, so the list
    // they write to has to be static.
    static std::vector<std::string> shown;
    static bool (*const alive)(const std::string&) = [](const std::string& m) {
        shown.push_back(m);
        return true;
    };
    static bool (*const gone)(const std::string&) = [](const std::string&) { return false; };
    struct Case {
        bool onDebug;
        bool (*hook)(const std::string&);
        bool toHost, inGame;
    };
    // Only debug mode together with a hook that returns true keeps the toast in the game. A
    // missing hook or one that returns false falls back to the host, so the message is not lost.
    const Case cases[] = {{false, nullptr, true, false},
                          {false, alive, true, false},
                          {true, nullptr, true, false},
                          {true, gone, true, false},
                          {true, alive, false, true}};
    for (const Case& c : cases) {
        host_->clearCalls();
        // Being static, the list would otherwise carry the toast of one case into the next.
        shown.clear();
        miniManage::relay().onDebug = c.onDebug;
        miniManage::relay().toastHook = c.hook;
        miniManage::showToast("msg");
        EXPECT_EQ(host_->calls() == (Calls{{"showTips", {"msg"}}}), c.toHost);
        EXPECT_EQ(shown == std::vector<std::string>{"msg"}, c.inGame);
    }
    EXPECT_TRUE(log_.contains("showToast=>>>msg"));
}

TEST_F(PlatformTest, VibrationFollowsTheSavedSetting) {
    miniManage::Vibrate(true, 300);
    miniManage::Vibrate(false, 0);
    // Only the long or short flag reaches the host; the durations 300 and 0 are not passed on.
    EXPECT_EQ(host_->calls(), (Calls{{"Vibrate", {true}}, {"Vibrate", {false}}}));
    host_->clearCalls();
    commonData::changeUnsaved().vibrate = false;
    miniManage::Vibrate(true, 300);
    miniManage::Vibrate(false, 0);
    // With no record there is no setting to follow, and that counts as no vibration.
    commonData::setRecord(std::nullopt);
    miniManage::Vibrate(true, 300);
    EXPECT_TRUE(host_->calls().empty());
}

TEST(HostFactory, MakesTheKnownKindsOnly) {
    EXPECT_EQ(makeHost("none", {}), nullptr);
    auto record = makeHost("record", {"zh"});
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->kind(), "record");
    // The language given to the factory reaches the host: "zh" is not English.
    EXPECT_FALSE(record->call("isEnglish", {}));
    eng::LogCapture log;
    // An unknown kind gives null just as "none" does, but also logs the name, with its line break
    // escaped so that it stays on one line.
    EXPECT_EQ(makeHost("bogus\n", {}), nullptr);
    EXPECT_TRUE(log.contains("unknown host kind \"bogus\\n\""));
}

TEST(RecordHost, RecordsCallsAsJsonAndAnswersOnlyTheLanguage) {
    RecordHost host("en");
    // False here means only that there is nothing to answer; the call is still recorded, as the
    // list below shows.
    EXPECT_FALSE(host.call("showRewardedVideoAd", {}));
    EXPECT_FALSE(host.call("showInterstitialAd", {}));
    EXPECT_FALSE(host.call("postTenjin", {std::string("page"), 1}));
    EXPECT_TRUE(host.call("isEnglish", {}));
    host.call("showBannerAd", {true});
    EXPECT_EQ(host.callsJson().dump(),
              "[{\"method\":\"showRewardedVideoAd\",\"args\":[]},"
              "{\"method\":\"showInterstitialAd\",\"args\":[]},"
              "{\"method\":\"postTenjin\",\"args\":[\"page\",1]},"
              "{\"method\":\"isEnglish\",\"args\":[]},"
              "{\"method\":\"showBannerAd\",\"args\":[true]}]");

    // Case is ignored and a region may follow after "-" or "_". "eng" must fail, so looking at the
    // first two letters alone would not do, and an empty language is not English.
    const std::pair<const char*, bool> languages[] = {
        {"en", true},  {"EN", true}, {"en-US", true}, {"en_GB", true},
        {"zh", false}, {"", false},  {"eng", false}};
    for (auto [lang, english] : languages) EXPECT_EQ(isEnglishLanguage(lang), english) << lang;
}

}  // namespace
}  // namespace mf
