#include "boot_fixture.h"
#include "engine/canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_rect.h"
#include "platform/share_lp.h"
#include "platform/toast_manage.h"

namespace mf::testing_boot {
namespace {

using ToastTest = GameTest;

bool toastUp() {
    toastManage* t = toastManage::instance.get();
    return t && t->msgBg->activeSelf();
}
std::string toastText() {
    return toastManage::instance->msg->text;
}

TEST_F(ToastTest, ASecondMessageReplacesTheFirstAndRestartsTheTwoSeconds) {
    bootToStartScene();
    ASSERT_NE(toastManage::instance.get(), nullptr);
    EXPECT_FALSE(toastUp());
    toastManage::instance->showMsg("first");
    EXPECT_TRUE(toastUp());
    EXPECT_EQ(toastText(), "first");
    runSeconds(1);
    toastManage::instance->showMsg("second");
    EXPECT_EQ(toastText(), "second");
    runSeconds(1.5);  // 2.5 s after the first: the first's hide was dropped
    EXPECT_TRUE(toastUp());
    runSeconds(0.6);  // 2.1 s after the second
    EXPECT_FALSE(toastUp());
}

TEST_F(ToastTest, StaysUpWhileTimeStandsStill) {
    bootToStartScene();
    toastManage::instance->showMsg("paused");
    runSeconds(1);
    eng::engine().setTimeScale(0);
    runSeconds(10);
    EXPECT_TRUE(toastUp());
    eng::engine().setTimeScale(1);
    runSeconds(0.9);
    EXPECT_TRUE(toastUp());
    runSeconds(0.2);
    EXPECT_FALSE(toastUp());
}

// The facade sends its toasts here only in debug mode, and to the host otherwise.
TEST_F(ToastTest, FacadeUsesTheInGameToastOnlyInDebugMode) {
    bootToStartScene();
    miniManage::showToast("to the host");
    EXPECT_FALSE(toastUp());
    EXPECT_EQ(calls("showTips").size(), 1u);

    miniManage::relay().onDebug = true;
    miniManage::showToast("in the game");
    EXPECT_TRUE(toastUp());
    EXPECT_EQ(toastText(), "in the game");
    EXPECT_EQ(calls("showTips").size(), 1u);

    // No toast alive: back to the host.
    eng::engine().scenes().loadScene("setScene");
    ASSERT_EQ(toastManage::instance.get(), nullptr);
    miniManage::showToast("fallback");
    EXPECT_EQ(calls("showTips").size(), 2u);
}

TEST(ShareBandTest, BandIsTheMiddleOfTheScreenFullWidth) {
    struct Case {
        int w, h;
        float bottom, height;
        int texW, texH;
    };
    for (const Case& c :
         {Case{750, 1334, 387, 560, 750, 560}, Case{1080, 1920, 556.8f, 806.4f, 1080, 806},
          Case{720, 1281, 640 - 268.8f, 537.6f, 720, 537}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        shareBand b = shareLp::bandFor(c.w, c.h);
        EXPECT_FLOAT_EQ(b.bottom, c.bottom);
        EXPECT_FLOAT_EQ(b.width, float(c.w));
        EXPECT_FLOAT_EQ(b.height, c.height);
        EXPECT_EQ(b.textureWidth, c.texW);
        EXPECT_EQ(b.textureHeight, c.texH);
    }
}

// A test screen: red exactly over the band's rows, blue above and below, so a capture
// one row off shows blue.
class ShareTest : public GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
        bootToStartScene();
    }
    static void paintBands() {
        eng::Object* canvas = eng::Object::create("testBands");
        canvas->add<eng::Canvas>()->drawOrder = 500;  // over the menu
        canvas->add<eng::UiRect>()->stretch();
        auto fill = [&](const char* name, float bottom, float height, eng::Color c) {
            eng::Object* o = eng::Object::create(name, canvas);
            auto* rt = o->add<eng::UiRect>();
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 0};
            rt->pivot = {0.5f, 0};
            rt->rectSize = {0, height};
            o->setLocalPosition({0, bottom, 0});
            o->add<eng::UiImage>()->color = c;
        };
        fill("below", 0, 387, eng::Color{0, 0, 1, 1});
        fill("band", 387, 560, eng::Color{1, 0, 0, 1});
        fill("above", 947, 387, eng::Color{0, 0, 1, 1});
    }
};

TEST_F(ShareTest, CapturesTheBandOfTheFirstFrameDrawnWithIt) {
    paintBands();
    eng::LogCapture log;
    commonFun::openScene("shareScene");
    while (!shareLp::instance.get()) run(1);
    EXPECT_TRUE(log.contains("截屏"));
    shareLp* share = shareLp::instance.get();
    EXPECT_FALSE(share->viewM->activeSelf());
    EXPECT_EQ(share->preView->texture, nullptr);

    // Its scene was built at the end of the last frame, after that frame was drawn; the
    // capture it asked for on creation is the next frame, read once it is drawn.
    run(1);
    ASSERT_NE(share->preView->texture, nullptr);
    EXPECT_TRUE(share->viewM->activeSelf());
    const eng::Image& img = share->preView->texture->image;
    ASSERT_EQ(img.width, 750);
    ASSERT_EQ(img.height, 560);
    for (int y : {0, 1, 279, 558, 559})
        for (int x : {0, 374, 749}) {
            const uint8_t* p = img.at(x, y);
            EXPECT_EQ(p[0], 255) << x << "," << y;
            EXPECT_EQ(p[2], 0) << x << "," << y;
            EXPECT_EQ(p[3], 255);
        }
    // Captured once: later frames keep the same picture.
    auto first = share->preView->texture;
    run(3);
    EXPECT_EQ(share->preView->texture, first);
    EXPECT_EQ(miniManage::relay().bannerPage, 2);  // the menu's and the share screen's
}

TEST_F(ShareTest, ShareOnlyPlaysItsSoundAndCloseGoesBackToTheWinScreen) {
    commonFun::openScene("shareScene");
    run(6);
    ASSERT_NE(shareLp::instance.get(), nullptr);
    played();
    eng::LogCapture log;
    press("shareLp.onShareClick");
    run(3);
    EXPECT_TRUE(loaded("shareScene"));
    EXPECT_TRUE(contains(played(), "button"));
    EXPECT_FALSE(log.contains("openScene=>>>winScene"));
    EXPECT_EQ(miniManage::relay().bannerPage, 2);

    press("shareLp.onCloseClick");
    EXPECT_TRUE(log.contains("openScene=>>>winScene"));
    EXPECT_EQ(miniManage::relay().bannerPage, 1);
    run(5);
    EXPECT_FALSE(loaded("shareScene"));
    EXPECT_TRUE(loaded("winScene"));
}

}  // namespace
}  // namespace mf::testing_boot
