// The desktop window's own keys, through SDL's event queue as a player's presses come.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {
namespace {

void pressKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    ev.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

// F11 and Alt+Enter fill the screen and go back; neither is a key of the game's, and the
// listener hears each change so the game can remember it. Plain Enter stays the game's.
TEST(WindowKeys, F11AndAltEnterToggleFullScreen) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window without a display
    setLogQuiet(true);
    EngineConfig cfg;
    cfg.headless = false;
    cfg.audio = false;
    cfg.width = 300;
    cfg.height = 500;
    std::string err;
    ASSERT_TRUE(engine().init(cfg, &err)) << err;
    engine().scenes().registerScene("empty", [](Scene&) {});
    engine().scenes().loadScene("empty");
    std::vector<bool> heard;
    engine().setFullscreenListener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(engine().fullscreen());

    pressKey(SDLK_F11);
    engine().runFrame();
    EXPECT_TRUE(engine().fullscreen());
    EXPECT_FALSE(engine().input().keyPressed("f11"));
    pressKey(SDLK_RETURN, KMOD_LALT);
    engine().runFrame();
    EXPECT_FALSE(engine().fullscreen());
    EXPECT_FALSE(engine().input().keyPressed("enter")) << "Alt+Enter is the window's";
    pressKey(SDLK_RETURN);
    engine().runFrame();
    EXPECT_FALSE(engine().fullscreen());
    EXPECT_TRUE(engine().input().keyPressed("enter"));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // Set by the game (a remembered full screen at start): nothing to hear.
    engine().setFullscreen(true);
    EXPECT_TRUE(engine().fullscreen());
    EXPECT_EQ(heard.size(), 2u);
    engine().shutdown();
}

}  // namespace
}  // namespace eng
