/*
 * Exercises the host that stands in for the phone's services on a desktop: banner, interstitial,
 * video, toast, vibration cue, rating dialog and analytics file. Two plain tests check how locale
 * and options become a host config; the rest boot the game to its start scene and fetch the host
 * from the engine as the current activity. Requests go in through miniManage or NativeBridge, time
 * is run forward, buttons are pressed by handler name, and results are read from the host, the
 * callback counters, the engine and the analytics file. The order matters: options must be set
 * before the boot, and a test that uses the host after replacing it must fetch the pointer again.
 */
#include "host/desktop_host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "boot_fixture.h"
#include "engine/ui_image.h"

namespace mf::testing_boot {
namespace {

TEST(DesktopLocaleTest, ChineseWhenTheLocaleSaysZh) {
    struct Case {
        const char* lcAll;
        const char* lang;
        bool chinese;
    };
    // An empty LC_ALL counts as unset, so LANG decides ("" with "zh_CN" is Chinese), while a
    // non-empty one wins even against a Chinese LANG. The match is case-sensitive, and "z" checks
    // a value shorter than the prefix.
    for (const Case& c : {Case{"zh_CN.UTF-8", nullptr, true}, Case{nullptr, "zh_TW.UTF-8", true},
                          Case{"", "zh_CN", true}, Case{"en_US.UTF-8", "zh_CN", false},
                          Case{"C", nullptr, false}, Case{nullptr, nullptr, false},
                          Case{nullptr, "z", false}, Case{"ZH_cn", nullptr, false}}) {
        // Null stands for an unset variable and must be replaced here, since building a
        // std::string from a null pointer is undefined.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(unset)") + " / " +
                     (c.lang ? c.lang : "(unset)"));
        EXPECT_EQ(desktopLocaleIsChinese(c.lcAll, c.lang), c.chinese);
    }
}

TEST(DesktopLocaleTest, TheLangFlagWinsOverTheLocale) {
    GameOptions o;
    // With the flag given, lang alone decides, so the expectations hold whatever locale the test
    // machine has.
    o.langGiven = true;
    o.lang = "zh";
    o.ads = "nofill";
    o.dataDir = "/tmp/somewhere";
    DesktopHostConfig c = desktopHostConfig(o);
    EXPECT_FALSE(c.english);
    EXPECT_FALSE(c.adsFill);
    EXPECT_EQ(c.dataDir, "/tmp/somewhere");
    EXPECT_TRUE(c.standIns) << "no video, the phone's other stand-ins";
    o.lang = "en";
    o.ads = "stand-in";
    EXPECT_TRUE(desktopHostConfig(o).english);
    EXPECT_TRUE(desktopHostConfig(o).adsFill);
    EXPECT_TRUE(desktopHostConfig(o).standIns);
    o.ads = GameOptions().ads;
    EXPECT_TRUE(desktopHostConfig(o).adsFill);
    EXPECT_FALSE(desktopHostConfig(o).standIns) << "a desktop shows no ads unless asked";
}

// The game booted with the desktop host showing the phone's ads as stand-ins, its data
// dir holding the analytics file.
class DesktopHostTest : public GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        // Has to precede the boot, which creates the host. DesktopNoAdsTest leaves this out and
        // gets a host without ads.
        ads_ = "stand-in";
        bootToStartScene("en", "desktop");
        host_ = dynamic_cast<DesktopHost*>(eng::engine().android().currentActivity());
        ASSERT_NE(host_, nullptr);
    }
    // Counts the outcomes of the video the test asks for.
    void askVideo() {
        // The counters add up over a test, so a callback that fires twice, or a second outcome for
        // one request, shows in the totals.
        miniManage::showVideo([this] { ++success_; }, [this] { ++fail_; }, [this] { ++error_; });
    }
    // Looks the canvas up afresh on each call and gives null when there is none, as after the host
    // has gone.
    static eng::Canvas* overlay() {
        for (eng::Canvas* c : eng::engine().ui().canvases())
            if (c->object()->name() == "desktopHost") return c;
        return nullptr;
    }
    // Whether a press at the screen's centre reaches the game (not the host's overlay).
    static bool centreReachesTheGame() {
        eng::UiGraphic* hit = eng::engine().ui().raycast({375, 667});
        eng::Canvas* o = overlay();
        // No hit also counts as reaching the game: the question is only whether the overlay
        // swallows the press, not whether a game control lies there.
        if (!hit || !o) return true;
        // The raycast returns the graphic that was hit, which may sit deep inside the overlay, so
        // its ancestors are searched for the overlay's root.
        for (eng::Object* p = hit->object(); p; p = p->parent())
            if (p == o->object()) return false;
        return true;
    }

    // Not owned: the engine holds the activity, and setActivity leaves this pointer stale.
    DesktopHost* host_ = nullptr;
    int success_ = 0, fail_ = 0, error_ = 0;
};

TEST_F(DesktopHostTest, BannerFollowsTheBannerPages) {
    EXPECT_TRUE(miniManage::relay().onOS);
    EXPECT_TRUE(host_->bannerShown());  // the menu's page
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->drawOrder, 1000);
    // Living in the persistent scene keeps the overlay out of the scenes the game loads and
    // unloads.
    EXPECT_EQ(overlay()->object()->scene(), eng::engine().scenes().persistentScene());
    miniManage::deleteBannerPage();
    EXPECT_FALSE(host_->bannerShown());
    miniManage::addBannerPage();
    EXPECT_TRUE(host_->bannerShown());
}

TEST_F(DesktopHostTest, InterstitialBlocksInputUntilClosedAndReportsTheClose) {
    EXPECT_TRUE(centreReachesTheGame());
    miniManage::showInterstitial();
    ASSERT_TRUE(host_->interstitialShown());
    run(1);
    EXPECT_FALSE(centreReachesTheGame());
    EXPECT_TRUE(eng::engine().audio().paused()) << "the ad has the audio";
    NativeBridge* bridge = NativeBridge::Instance();
    // Lets the clock move on, so that a bridge time stamped when the ad opened would be about two
    // seconds off and fail the check below.
    runSeconds(2);
    press("desktopHost.onInterstitialClose");
    run(1);
    EXPECT_FALSE(host_->interstitialShown());
    EXPECT_TRUE(centreReachesTheGame());
    EXPECT_FALSE(eng::engine().audio().paused());
    // The bridge heard of the close: its clock moved to now.
    EXPECT_NEAR(bridge->timer_InterstitialAd, eng::engine().time().time, 0.02);
}

TEST_F(DesktopHostTest, VideoPaysWhenWatchedToTheEndEvenWhilePaused) {
    askVideo();
    ASSERT_TRUE(host_->videoShown());
    eng::engine().setTimeScale(0);  // the level-up screen freezes the game and offers videos
    // The two waits bracket the video's length: still up at 4.9 seconds, over by 5.1. With the
    // time scale at 0, the countdown must run on unscaled time.
    runSeconds(4.9);
    EXPECT_TRUE(host_->videoShown());
    EXPECT_EQ(success_, 0);
    EXPECT_LT(host_->videoSecondsLeft(), 0.2f);
    runSeconds(0.2);
    EXPECT_FALSE(host_->videoShown());
    EXPECT_EQ(success_, 1);
    EXPECT_EQ(fail_ + error_, 0);
}

TEST_F(DesktopHostTest, VideoClosedEarlyPaysNothing) {
    askVideo();
    runSeconds(2);
    EXPECT_FALSE(centreReachesTheGame());
    EXPECT_TRUE(eng::engine().audio().paused());
    press("desktopHost.onVideoClose");
    run(1);
    EXPECT_FALSE(host_->videoShown());
    EXPECT_FALSE(eng::engine().audio().paused());
    EXPECT_EQ(fail_, 1);
    EXPECT_EQ(success_ + error_, 0);
    // Two seconds watched plus these five go past the full length, so a countdown left running
    // after the close would pay here and be caught.
    runSeconds(5);
    EXPECT_EQ(success_, 0);
}

TEST_F(DesktopHostTest, NoFillAnswersWithAnErrorAndTheToast) {
    GameOptions o;
    // Keeps the machine's locale from choosing the toast's language, as its English text is
    // compared below.
    o.langGiven = true;
    o.ads = "nofill";
    // The engine takes ownership and the host from SetUp is replaced, hence the new lookup on the
    // next line.
    eng::engine().android().setActivity(std::make_unique<DesktopHost>(desktopHostConfig(o)));
    host_ = dynamic_cast<DesktopHost*>(eng::engine().android().currentActivity());
    askVideo();
    EXPECT_FALSE(host_->videoShown());
    run(1);
    EXPECT_EQ(error_, 1);
    EXPECT_EQ(success_ + fail_, 0);
    EXPECT_TRUE(host_->tipShown());
    EXPECT_EQ(host_->tipText(), "No ads, please try again later!");
    runSeconds(2.1);
    EXPECT_FALSE(host_->tipShown());
}

TEST_F(DesktopHostTest, VibrationShakesShortOrLongAndRatingDialogCloses) {
    miniManage::Vibrate(false, 0);
    EXPECT_FLOAT_EQ(host_->shakeSecondsLeft(), DesktopHost::kShortShake);
    // The long shake replaces the time left of the short one instead of adding to it. No frame
    // runs in between, so the values can be compared with the constants directly.
    miniManage::Vibrate(true, 0);
    EXPECT_FLOAT_EQ(host_->shakeSecondsLeft(), DesktopHost::kLongShake);
    // The cue glows inside the picture and lets presses through to the game.
    auto glow = [] {
        eng::Object* v = overlay() ? overlay()->object()->find("vibration") : nullptr;
        return v && v->activeInTree() ? v : nullptr;
    };
    run(1);
    ASSERT_NE(glow(), nullptr);
    EXPECT_GT(glow()->child(0)->get<eng::UiImage>()->color.a, 0.2f);
    EXPECT_TRUE(centreReachesTheGame());
    runSeconds(0.6);
    EXPECT_EQ(host_->shakeSecondsLeft(), 0);
    EXPECT_EQ(glow(), nullptr);

    NativeBridge::Instance()->rateApp();
    ASSERT_TRUE(host_->rateShown());
    run(1);
    EXPECT_FALSE(centreReachesTheGame());
    press("desktopHost.onRateLater");
    EXPECT_FALSE(host_->rateShown());
}

TEST_F(DesktopHostTest, AnalyticsEventsAreAppendedAsJsonLines) {
    const std::string path = host_->analyticsPath();
    ASSERT_EQ(path, (dir_ / "analytics.jsonl").string());
    NativeBridge::Instance()->postFlurry("video", "topGold_start", "1");
    NativeBridge::Instance()->postFlurry("normal", "enter_8", "0");
    // Read straight after the posts with no frame run, so each line must have reached the file by
    // the time postFlurry returns.
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(lines.size(), 4u);  // each event goes to Tenjin, then to Flurry
    EXPECT_EQ(lines[0]["service"], "tenjin");
    EXPECT_EQ(lines[0]["event"], "topGold_start");
    // The same "1" is written as a number for Tenjin and stays a string in Flurry's type field.
    EXPECT_EQ(lines[0]["value"], 1);
    EXPECT_EQ(lines[1]["service"], "flurry");
    EXPECT_EQ(lines[1]["event"], "video");
    EXPECT_EQ(lines[1]["page"], "topGold_start");
    EXPECT_EQ(lines[1]["type"], "1");
    EXPECT_EQ(lines[3]["page"], "enter_8");
    for (const auto& l : lines) EXPECT_TRUE(l["time"].is_number_integer());
}

TEST_F(DesktopHostTest, AFullAnalyticsFileMakesWayForANewOne) {
    const std::string path = host_->analyticsPath();
    { std::ofstream(path) << "{}\n"; }
    // Grows the three-byte file to exactly the limit without writing that much. A file at the
    // limit already counts as full: it is moved to ".1" before the next line is written, so its
    // size there is unchanged.
    std::filesystem::resize_file(path, DesktopHost::kAnalyticsMaxBytes);
    NativeBridge::Instance()->postFlurry("normal", "enter_8", "0");
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), DesktopHost::kAnalyticsMaxBytes);
    std::ifstream in(path);
    int lines = 0;
    for (std::string l; std::getline(in, l);) lines += nlohmann::json::parse(l).is_object();
    EXPECT_EQ(lines, 2);  // Tenjin and Flurry, in the new file
}

// The analytics file lies beside the save: a link, pipe or directory in its place is
// never written through or waited on (a pipe's open would hang the game for good).
TEST_F(DesktopHostTest, AnalyticsAreNeverWrittenThroughALinkOrIntoAPipe) {
    const std::string path = host_->analyticsPath();
    const std::filesystem::path other = dir_ / "other.txt";
    for (const char* kind : {"link", "pipe", "directory"}) {
        SCOPED_TRACE(kind);
        // Clears what the previous round left. For a link this removes the link itself, not the
        // file it points to.
        std::filesystem::remove_all(path);
        std::ofstream(other) << "mine\n";
        int reader = -1;
        if (kind == std::string("link")) {
            std::filesystem::create_symlink(other, path);
        } else if (kind == std::string("pipe")) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
            // Opening a pipe for writing without blocking fails when nobody reads it. With this
            // reader in place the open would work, so the refusal has to come from what the path
            // is.
            reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);  // so an open would succeed
        } else {
            std::filesystem::create_directory(path);
        }
        // A host reports the failure only once, so each kind needs a new one to log its own.
        eng::engine().android().setActivity(
            std::make_unique<DesktopHost>(desktopHostConfig(gameOptions())));
        eng::LogCapture log;
        NativeBridge::Instance()->postFlurry("normal", "enter_2", "0");
        EXPECT_TRUE(log.contains("cannot write analytics")) << testing::PrintToString(log.lines());
        std::ifstream in(other);
        std::string all((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(all, "mine\n");
        if (reader >= 0) {
            char b;
            // Zero is end of file: nothing was written to the pipe and no writer still holds it
            // open.
            EXPECT_EQ(::read(reader, &b, 1), 0);
            ::close(reader);
        }
    }
    std::filesystem::remove_all(path);
}

TEST_F(DesktopHostTest, AnUnwritableAnalyticsFileIsReportedOnce) {
    GameOptions o;
    o.langGiven = true;
    o.dataDir = (dir_ / "afile" / "dir").string();  // under a file: cannot be created
    std::ofstream(dir_ / "afile") << "x";
    eng::engine().android().setActivity(std::make_unique<DesktopHost>(desktopHostConfig(o)));
    eng::LogCapture log;
    // Each post goes to two services, so three posts make six attempts at writing but one report.
    for (int i = 0; i < 3; ++i) NativeBridge::Instance()->postFlurry("normal", "enter_2", "0");
    int reports = 0;
    for (const std::string& l : log.lines())
        reports += l.find("cannot write analytics") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// The stand-in creative is painted for the screen it shows on: sharp where it is largest
// (620 canvas units wide), not the kit's density 2 (2.6 MB, and its mip chain as much).
TEST_F(DesktopHostTest, PromoIsPaintedAtTheSizeItShows) {
    miniManage::showInterstitial();
    ASSERT_TRUE(host_->interstitialShown());
    run(1);
    eng::Object* promo = eng::engine().findObject("promo");
    ASSERT_NE(promo, nullptr);
    eng::UiImage* image = promo->get<eng::UiImage>();
    ASSERT_TRUE(image && image->sprite);
    const float shown = 620 * overlay()->scaleFactor();
    // At a scale factor of 1, for example, the picture must be 620 to 775 pixels wide.
    EXPECT_GE(float(image->sprite->image.width), shown);
    EXPECT_LE(float(image->sprite->image.width), shown * 1.25f);
}

// The desktop's own way: no ad network, so no ad is ever shown.
class DesktopNoAdsTest : public DesktopHostTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        bootToStartScene("en", "desktop");
        host_ = dynamic_cast<DesktopHost*>(eng::engine().android().currentActivity());
        ASSERT_NE(host_, nullptr);
    }
};

TEST_F(DesktopNoAdsTest, NoBannerAndAnInterstitialIsOverAtOnce) {
    EXPECT_FALSE(host_->bannerShown()) << "the menu asks for one";
    NativeBridge::Instance()->ShowRectAd(true);
    EXPECT_FALSE(host_->rectAdShown());
    NativeBridge* bridge = NativeBridge::Instance();
    runSeconds(1);
    miniManage::showInterstitial();
    EXPECT_FALSE(host_->interstitialShown());
    EXPECT_FALSE(eng::engine().gameHeld());
    run(1);
    EXPECT_FALSE(bridge->fullScreenAdUp) << "the close reached the bridge";
    EXPECT_NEAR(bridge->timer_InterstitialAd, eng::engine().time().time, 0.02);
    EXPECT_TRUE(centreReachesTheGame());
}

// A video pays after a short moment of the game's own, which holds the game as the video
// would and takes no press, then lets go.
TEST_F(DesktopNoAdsTest, AVideoPaysAfterTheRewardMoment) {
    eng::LogCapture log;
    askVideo();
    EXPECT_TRUE(host_->rewardMomentShown());
    EXPECT_FALSE(host_->videoShown());
    run(1);
    EXPECT_TRUE(eng::engine().gameHeld());
    EXPECT_FALSE(centreReachesTheGame());
    eng::Object* moment = overlay()->object()->find("rewardMoment");
    ASSERT_TRUE(moment && moment->activeInTree());
    EXPECT_EQ(moment->findInTree<eng::UiText>()->text, "Reward!");
    askVideo();  // asked again meanwhile: still one pay
    // Together with the next wait this brackets the moment: unpaid after one second, paid by about
    // 1.4.
    runSeconds(1.0);
    EXPECT_EQ(success_, 0) << "about a second";
    runSeconds(0.4);
    EXPECT_FALSE(host_->rewardMomentShown());
    EXPECT_EQ(success_, 1);
    EXPECT_EQ(fail_ + error_, 0);
    run(1);
    EXPECT_FALSE(eng::engine().gameHeld());
    EXPECT_FALSE(moment->activeInTree());
    EXPECT_TRUE(centreReachesTheGame());
    EXPECT_TRUE(log.contains("a reward moment instead"));
    // Long enough for the second request to have paid as well, had it started a moment of its own.
    runSeconds(2);
    EXPECT_EQ(success_, 1);
}

TEST_F(DesktopHostTest, OverlayGoesWithItsHost) {
    ASSERT_NE(overlay(), nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the overlay is
    // gone, where a raw pointer would dangle.
    eng::Ref<eng::Object> view(overlay()->object());
    eng::engine().android().setActivity(nullptr);
    run(2);
    EXPECT_FALSE(view);
}

}  // namespace
}  // namespace mf::testing_boot
