#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/gfx.h"

namespace eng {
namespace {

// SDL's dummy video driver has no hardware renderer, so the window falls back to software
// (drawn right in the window's surface) and must still draw, read back and show. Set here,
// not left to the environment, so a machine with a display (or an EGL offscreen driver)
// runs the same path.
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
    // The frame reached the window's surface, and follows it when it is resized.
    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);
    ASSERT_NE(sdlWindow, nullptr);
    auto shown = [&](int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(sdlWindow);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g,
                   &b);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(shown(10, 10), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(shown(100, 10), (std::array<int, 3>{0, 0, 255}));
    SDL_SetWindowSize(sdlWindow, 70, 150);
    win->beginFrame(Color::bytes(0, 255, 0));
    EXPECT_EQ(win->width(), 70);
    EXPECT_EQ(win->height(), 150);
    win->fillRect({0, 100, 70, 50}, Color(1, 0, 0, 1));
    EXPECT_EQ(win->readPixels().height, 150);
    win->endFrame();
    EXPECT_EQ(shown(60, 90), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(shown(60, 140), (std::array<int, 3>{255, 0, 0}));
    win.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace eng
