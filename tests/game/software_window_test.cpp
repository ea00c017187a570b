// Every screen drawn the way a window draws when only SDL's software renderer works (as
// offscreen, in the window's surface), and everything through SDL's calls as a hardware window
// draws, on SDL's software renderer, with SDL's allocations watched. That renderer makes scratch
// surfaces for scaled and turned copies, so a sprite far larger than the frame once cost
// gigabytes per frame.
#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "engine/gfx.h"
#include "engine/render.h"
#include "screens/fail_manage.h"
#include "screens/level_up_manage.h"
#include "screens/pause_manage.h"
#include "screens/win_manage.h"
#include "screens_fixture.h"

namespace mf {
namespace {

using screens_testing::ScreensTest;

// SDL's allocator, wrapped to record the largest request and refuse huge ones, so the
// fault shows as a failed expectation instead of exhausting the machine.
constexpr size_t kRefuseAbove = size_t(512) << 20;

struct SdlAllocations {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    std::atomic<size_t> largest{0};  // SDL's threads allocate too
};
SdlAllocations sdl;

void note(size_t bytes) {
    size_t seen = sdl.largest.load();
    while (bytes > seen && !sdl.largest.compare_exchange_weak(seen, bytes)) {
    }
}
void* watchedMalloc(size_t n) {
    note(n);
    return n > kRefuseAbove ? nullptr : sdl.malloc(n);
}
void* watchedCalloc(size_t count, size_t size) {
    size_t n = count * size;
    note(n);
    return n > kRefuseAbove ? nullptr : sdl.calloc(count, size);
}
void* watchedRealloc(void* p, size_t n) {
    note(n);
    return n > kRefuseAbove ? nullptr : sdl.realloc(p, n);
}
void watchedFree(void* p) {
    sdl.free(p);
}

// Mean absolute difference of the colour channels, 0..255.
double meanDifference(const eng::Image& a, const eng::Image& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / double(a.pixels.size() / 4 * 3);
}

// How the frame is drawn: as a software window does, or all through SDL's calls.
enum class Path { SoftwareWindow, SdlDrawn };

class SoftwareWindowTest : public ScreensTest, public ::testing::WithParamInterface<Path> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        SDL_GetMemoryFunctions(&sdl.malloc, &sdl.calloc, &sdl.realloc, &sdl.free);
        // Wrapping, not replacing: blocks from before are freed by the same allocator.
        SDL_SetMemoryFunctions(watchedMalloc, watchedCalloc, watchedRealloc, watchedFree);
        device_ = GetParam() == Path::SoftwareWindow
                      ? eng::GfxDevice::createSoftwareWindowLike(750, 1334)
                      : eng::GfxDevice::createSdlDrawnOffscreen(750, 1334);
        ASSERT_NE(device_, nullptr);
    }
    void TearDown() override {
        device_.reset();
        SDL_SetMemoryFunctions(sdl.malloc, sdl.calloc, sdl.realloc, sdl.free);
        ScreensTest::TearDown();
    }
    // A few frames of the current screen, each drawn through the software renderer.
    void draw(const char* screen) {
        for (int i = 0; i < 3; ++i) {
            run(1);
            device_->beginFrame({0, 0, 0, 1});
            eng::engine().render().draw(*device_);
            device_->endFrame();
        }
        EXPECT_LE(sdl.largest.load(), kFrameBound) << "drawing " << screen;
        // The same picture as the offscreen frame, give or take filtering: nothing cut
        // to the frame went missing.
        EXPECT_LT(meanDifference(device_->readPixels(), eng::engine().screenshot()), 4.0) << screen;
        EXPECT_GT(device_->textureCount(), 0u) << screen << " drew no sprite";
    }

    // A frame is 4 MB; the largest painted panel is a few more.
    static constexpr size_t kFrameBound = size_t(32) << 20;
    std::unique_ptr<eng::GfxDevice> device_;
};

TEST_P(SoftwareWindowTest, EveryScreenDrawsWithinAFewFramesOfMemory) {
    boot(record([](gameData& r) { r.dropBallNums = 24; }));  // one drop short of a level-up
    draw("menu");
    press("menuManage.onSetClick");
    ASSERT_TRUE(runUntilLoaded("setScene"));
    draw("settings");
    press("setManage.onCloseClick");
    run(30);
    press("menuManage.onStoreClick");
    ASSERT_TRUE(runUntilLoaded("storeScene"));
    draw("store");
    press("storeManage.onBackClick");
    run(30);
    startMatch();
    draw("match");
    press("mainManage.onPauseClick");
    run(10);
    draw("pause");
    press("pauseManage.onContinueClick");
    run(10);
    tap({375, 500});
    ASSERT_TRUE(runUntil([] { return levelUpManage::instance() != nullptr; }, 120));
    draw("level-up");
    press("levelUpManage.onQuerenClick");
    draw("level-up reward");
    press("levelUpManage.onCloseClick");
    run(10);
    gm().gameOver(false);
    ASSERT_TRUE(runUntil([] { return failManage::instance() != nullptr; }, 120));
    draw("fail");
    press("failManage.onBackClick");
    ASSERT_TRUE(runUntil([] { return menuManage::instance() != nullptr; }, 300));
    startMatch();
    gm().gameOver(true);
    ASSERT_TRUE(runUntil([] { return winManage::instance() != nullptr; }, 120));
    draw("win");
    press("winManage.onBackClick");
    ASSERT_TRUE(runUntil([] { return menuManage::instance() != nullptr; }, 300));
    press("menuManage.onDragonClick");
    run(150);
    draw("dragon");
}

INSTANTIATE_TEST_SUITE_P(Paths, SoftwareWindowTest,
                         ::testing::Values(Path::SoftwareWindow, Path::SdlDrawn),
                         [](const auto& param) {
                             return param.param == Path::SoftwareWindow ? "SoftwareWindow"
                                                                        : "SdlDrawn";
                         });

}  // namespace
}  // namespace mf
