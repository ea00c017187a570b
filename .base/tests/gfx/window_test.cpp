#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/gfx.h"

namespace eng {
namespace {

// SDL's dummy video driver has no hardware renderer, so the window falls back to
// software and must still draw and read back. Set here, not left to the environment, so a
// machine with a display (or an EGL offscreen driver) runs the same path.
TEST(Window, DrawsWithTheSoftwareFallback) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string err;
    auto win = GfxDevice::createWindow("test", 120, 90, &err);
    ASSERT_NE(win, nullptr) << err;
    EXPECT_TRUE(win->isWindow());
    EXPECT_EQ(win->width(), 120);
    EXPECT_EQ(win->height(), 90);
    win->beginFrame(Color::bytes(0, 0, 255));
    win->fillRect({0, 0, 60, 90}, Color(1, 0, 0, 1));
    Image img = win->readPixels();
    ASSERT_EQ(img.width, 120);
    const uint8_t* left = img.at(10, 10);
    const uint8_t* right = img.at(100, 10);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(right[2], 255);
    EXPECT_EQ(right[3], 255);  // window frames read back opaque
    win->endFrame();
    Vec2 p = win->toPixels(30, 40);
    EXPECT_FLOAT_EQ(p.x, 30);
    win.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace eng
