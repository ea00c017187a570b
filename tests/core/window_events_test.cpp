// The window's own events, as SDL delivers them to a running window: focus loss reaches the
// focus-lost handler, and of two fingers on the screen only the first moves the pointer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"

namespace eng {
namespace {

class WindowEventsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL's dummy driver: a window without a display, asked for by name.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setLogQuiet(true);
        EngineConfig cfg;
        cfg.headless = false;
        cfg.width = 200;
        cfg.height = 400;
        std::string err;
        ASSERT_TRUE(engine().init(cfg, &err)) << err;
    }
    static void push(const SDL_Event& ev) {
        SDL_Event copy = ev;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        push(ev);
    }
};

TEST_F(WindowEventsTest, FocusLossRunsTheFocusLostHandler) {
    int lost = 0;
    engine().setFocusLostHandler([&] { ++lost; });
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(ev);
    engine().runFrame();
    EXPECT_EQ(lost, 1);
    ev.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(ev);
    engine().runFrame();
    EXPECT_EQ(lost, 1) << "gaining it back changes nothing";
    engine().setFocusLostHandler({});
}

TEST_F(WindowEventsTest, OnlyTheFirstFingerDownMovesThePointer) {
    const float w = float(engine().screenWidth()), h = float(engine().screenHeight());
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.6f);
    engine().runFrame();
    EXPECT_NEAR(engine().input().pointerPosition().x, 0.25f * w, 1);
    EXPECT_TRUE(engine().input().pointerHeld());
    finger(SDL_FINGERUP, 8, 0.8f, 0.6f);
    engine().runFrame();
    EXPECT_TRUE(engine().input().pointerHeld()) << "the second finger's lift is not the drop";
    finger(SDL_FINGERMOTION, 7, 0.3f, 0.5f);
    finger(SDL_FINGERUP, 7, 0.3f, 0.5f);
    engine().runFrame();
    EXPECT_NEAR(engine().input().pointerPosition().x, 0.3f * w, 1);
    EXPECT_NEAR(engine().input().pointerPosition().y, 0.5f * h, 1);
    EXPECT_FALSE(engine().input().pointerHeld());
}

}  // namespace
}  // namespace eng
