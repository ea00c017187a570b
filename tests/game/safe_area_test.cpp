// Every screen on phones of five shapes, each with the insets its notch, corners and
// system bars take: no button and no text under them. With MF_SAFE_AREA_SHOTS=DIR set
// the test also writes each screen's picture there (tools/safe-area-shots.sh), to look at.
#include <cstdlib>
#include <filesystem>

#include "engine/image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"
#include "platform/share_lp.h"
#include "screens/level_up_manage.h"
#include "screens/win_manage.h"
#include "screens_fixture.h"

namespace mf {
namespace {

using screens_testing::ScreensTest;

struct Phone {
    const char* name;
    int width, height;
    eng::Engine::SafeArea insets;  // top, right, bottom, left
};

// Status bars, cutouts, navigation bars and rounded corners as phones report them.
const Phone kPhones[] = {
    {"1080x2400-notch-nav", 1080, 2400, {120, 0, 80, 0}},
    {"1440x3200-punch-hole-gestures", 1440, 3200, {145, 0, 63, 0}},
    {"720x1600-status-nav", 720, 1600, {50, 0, 96, 0}},
    {"1080x2340-rounded-corners", 1080, 2340, {110, 48, 90, 48}},
    {"1080x1920-16x9-bars", 1080, 1920, {72, 0, 144, 0}},
};

class SafeAreaTest : public ScreensTest {
protected:
    void TearDown() override {
        eng::engine().setSafeArea(0, 0);
        eng::engine().setScreenSize(750, 1334);
        ScreensTest::TearDown();
    }

    void usePhone(const Phone& p) {
        phone_ = &p;
        eng::engine().setScreenSize(p.width, p.height);
        eng::engine().setSafeArea(p.insets);
    }

    // The screen after its entrance: every live button and every text with words on it
    // lies inside the safe rect (a pixel of rounding allowed).
    void expectClear(const std::string& screen) {
        run(30);
        SCOPED_TRACE(screen);
        const eng::Engine::SafeArea& s = eng::engine().safeArea();
        const float left = float(s.left) - 1, top = float(s.top) - 1;
        const float right = float(phone_->width - s.right) + 1;
        const float bottom = float(phone_->height - s.bottom) + 1;
        int checked = 0;
        auto check = [&](const eng::Component* c, const std::string& what) {
            const eng::UiRect* rt = c->object()->get<eng::UiRect>();
            if (!rt) return;
            const eng::Rect r = rt->screenRect();
            if (r.w <= 0 || r.h <= 0) return;
            ++checked;
            EXPECT_TRUE(r.x >= left && r.y >= top && r.x + r.w <= right && r.y + r.h <= bottom)
                << what << " \"" << c->object()->name() << "\" at " << r.x << "," << r.y << " "
                << r.w << "x" << r.h;
        };
        for (eng::Button* b : eng::engine().findAll<eng::Button>())
            if (b->interactable) check(b, "button");
        for (eng::UiText* t : eng::engine().findAll<eng::UiText>())
            if (!t->text.empty() && t->color.a > 0) check(t, "text");
        EXPECT_GT(checked, 0);
        if (const char* dir = std::getenv("MF_SAFE_AREA_SHOTS")) {
            std::filesystem::create_directories(dir);
            std::string err;
            const std::string file = std::string(dir) + "/" + phone_->name + "-" + screen + ".png";
            EXPECT_TRUE(eng::writePng(eng::engine().screenshot(), file, &err)) << err;
        }
    }
    // A drop in the play area: the middle of the screen, a third down.
    void drop() const { tap({float(phone_->width) / 2, float(phone_->height) * 0.375f}); }

    const Phone* phone_ = nullptr;
};

TEST_F(SafeAreaTest, EveryScreenKeepsItsButtonsAndTextsClearOfTheInsets) {
    for (const Phone& p : kPhones) {
        SCOPED_TRACE(p.name);
        usePhone(p);
        boot();
        expectClear("menu");
        press("menuManage.onSetClick");
        ASSERT_TRUE(runUntilLoaded("setScene"));
        expectClear("settings");
        press("setManage.onCloseClick");
        run(30);
        press("menuManage.onStoreClick");
        ASSERT_TRUE(runUntilLoaded("storeScene"));
        expectClear("store");
        press("storeManage.onBackClick");
        run(30);
        press("menuManage.onDragonClick");
        waitForHud();
        expectClear("dragon");
        uninstallGame();
        closeRun();

        bootAndStart(record([](gameData& r) { r.dropBallNums = 24; }));  // one drop short
        expectClear("match");
        press("mainManage.onPauseClick");
        expectClear("pause");
        press("pauseManage.onContinueClick");
        run(10);
        drop();
        ASSERT_TRUE(runUntil([] { return levelUpManage::instance.get() != nullptr; }, 120));
        expectClear("level-up");
        press("levelUpManage.onQuerenClick");
        expectClear("level-up-reward");
        press("levelUpManage.onCloseClick");
        run(30);
        gm().gameOver(true);
        ASSERT_TRUE(runUntil([] { return winManage::instance.get() != nullptr; }, 120));
        expectClear("win");
        press("winManage.onShareClick");
        ASSERT_TRUE(runUntil([] { return shareLp::instance.get() != nullptr; }, 120));
        expectClear("share");
        uninstallGame();
        closeRun();

        bootAndStart();
        ASSERT_TRUE(gm().checkFail());
        gm().gameOver(false);
        ASSERT_TRUE(runUntil([] { return loaded("failScene"); }, 120));
        expectClear("fail");
        uninstallGame();
        closeRun();
    }
}

}  // namespace
}  // namespace mf
