#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "boot_fixture.h"
#include "screens/load_scene_manage.h"
#include "screens/menu_manage.h"
#include "screens/start_scene.h"

namespace mf::testing_boot {
namespace {

using BootTest = GameTest;

float barFill() {
    loadSceneManage* m = loadSceneManage::instance.get();
    return m && m->bar ? m->bar->fillAmount() : -1;
}

// A load that is ready at once still runs the bar from empty at 0.01 a frame, and the
// start scene replaces the loading screen only once the bar is full.
TEST_F(BootTest, FastLoadFillsTheBarOverAboutAHundredFramesThenActivates) {
    install();
    ASSERT_EQ(eng::engine().scenes().activeSceneName(), "loadScene");
    EXPECT_EQ(eng::engine().time().targetFrameRate, 60);
    ASSERT_TRUE(commonData::loaded() != nullptr);  // the record loaded on creation
    EXPECT_EQ(barFill(), 0);

    eng::engine().runFrame();  // first activation begins the load
    eng::AsyncOperationPtr op = loadSceneManage::instance->async;
    ASSERT_TRUE(op);
    int frames = 1;
    float last = 0;
    while (!loaded("startScene") && frames < 300) {
        eng::engine().runFrame();
        ++frames;
        if (loaded("startScene")) break;
        float fill = barFill();
        EXPECT_LE(fill - last, 0.0101f) << "frame " << frames;
        EXPECT_GE(fill, last);
        EXPECT_LT(fill, 1.0f);
        EXPECT_FALSE(op->activationAllowed) << "activation allowed at fill " << fill;
        last = fill;
    }
    ASSERT_TRUE(loaded("startScene"));
    // The frame that filled the bar allowed the activation; nothing earlier did.
    EXPECT_TRUE(op->activationAllowed);
    EXPECT_GT(last + 0.01f, 0.9999f);
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 105);
    EXPECT_FALSE(loaded("loadScene"));
    EXPECT_EQ(eng::engine().scenes().loadedSceneNames(), std::vector<std::string>{"startScene"});
}

// While the load reports p < 0.9 the bar stops at p or at most one step beyond it.
TEST_F(BootTest, SlowLoadHoldsTheBarAtTheReportedProgress) {
    eng::engine().scenes().loadFrames = 1800;  // 0.0005 of progress a frame
    install();
    loadSceneManage* m = loadSceneManage::instance.get();
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 1000; ++i) {
        eng::engine().runFrame();
        ASSERT_TRUE(m->async);
        float p = m->async->progress();
        // The bar may be one step past what the frame's update read.
        EXPECT_LE(barFill(), p + 0.0101f) << "frame " << i;
    }
    EXPECT_NEAR(m->async->progress(), 0.5f, 0.001f);
    EXPECT_GE(barFill(), 0.49f);
    EXPECT_LT(barFill(), 0.51f);
    EXPECT_FALSE(m->async->activationAllowed);
    EXPECT_FALSE(loaded("startScene"));
}

TEST_F(BootTest, LaunchHookBringsInTheLoadingScreenAlone) {
    install();
    eng::engine().scenes().loadScene("setScene");  // as if the game had launched there
    ASSERT_EQ(eng::engine().scenes().activeSceneName(), "setScene");
    StartScene::Initialize();
    EXPECT_EQ(eng::engine().scenes().loadedSceneNames(), std::vector<std::string>{"loadScene"});

    // Launching into the loading screen itself changes nothing.
    loadSceneManage* before = loadSceneManage::instance.get();
    StartScene::Initialize();
    EXPECT_EQ(loadSceneManage::instance.get(), before);
    EXPECT_EQ(eng::engine().scenes().loadedSceneNames(), std::vector<std::string>{"loadScene"});
}

TEST_F(BootTest, OpenAndCloseSceneLogTheirLines) {
    bootToStartScene();
    eng::LogCapture log;
    commonFun::openScene("setScene");
    EXPECT_TRUE(log.contains("openScene=>>>setScene"));
    EXPECT_FALSE(loaded("setScene"));  // loads over the coming frames
    run(5);
    ASSERT_TRUE(loaded("setScene"));
    auto lines = log.lines();
    auto done = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("openSceneSuccess=>>>", 0) == 0;
    });
    ASSERT_NE(done, lines.end());
    EXPECT_EQ(*done, "openSceneSuccess=>>>AsyncOperation(setScene, additive, progress 1.00, done)");

    commonFun::closeScene("setScene");
    run(1);
    EXPECT_FALSE(loaded("setScene"));
    EXPECT_TRUE(loaded("startScene"));
}

TEST_F(BootTest, RecordHostSeesTheBridgeStartAndTheMenuBanner) {
    install();
    ASSERT_NE(host(), nullptr);
    EXPECT_TRUE(miniManage::relay().onOS);
    while (!loaded("startScene")) eng::engine().runFrame();
    run(2);
    // The menu is the first banner page.
    EXPECT_EQ(miniManage::relay().bannerPage, 1);
    auto banners = calls("showBannerAd");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].args, std::vector<eng::HostArg>{true});
}

// Run only by the test below, which expects it to fail: the game goes on past an
// operation that does not exist, but the check linked into every such test does not.
TEST_F(BootTest, DISABLED_InvokesAMisspeltOperation) {
    bootToStartScene();
    ASSERT_TRUE(menuManage::instance);
    menuManage::instance->invoke("noSuchOperation", 0);
    run(2);
}

TEST(MissingOperationCheck, FailsATestWhoseGameInvokesAMisspeltOperation) {
    const std::string out = ::testing::TempDir() + "/missing_op_" + std::to_string(::getpid());
    const std::string cmd = "/proc/" + std::to_string(::getpid()) +
                            "/exe --gtest_also_run_disabled_tests "
                            "--gtest_filter=BootTest.DISABLED_InvokesAMisspeltOperation >" +
                            out + " 2>&1";
    const int st = std::system(cmd.c_str());
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::remove(out.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) != 0) << text;
    EXPECT_NE(text.find("menuManage has no operation \"noSuchOperation\""), std::string::npos)
        << text;
    EXPECT_NE(text.find("[  FAILED  ] BootTest.DISABLED_InvokesAMisspeltOperation"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace mf::testing_boot
