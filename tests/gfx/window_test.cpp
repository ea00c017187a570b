#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/gfx.h"
#include "engine/log.h"

#if defined(__SANITIZE_ADDRESS__)
#define MF_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MF_LEAK_CHECKED 1
#endif
#endif

namespace eng {
namespace {

// The colour the window's surface shows at (x, y).
std::array<int, 3> shownAt(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return {-1, -1, -1};
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g,
               &b);
    return {r, g, b};
}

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
    auto shown = [&](int x, int y) { return shownAt(sdlWindow, x, y); };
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

// An X server of its own (Xvfb, whose GL is Mesa's CPU-emulated one), stopped with the
// test; not running when the machine has no Xvfb.
class VirtualX {
public:
    VirtualX() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number it took once it is ready for clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualX() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Whether a library whose path contains `name` is loaded in this process.
bool loaded(const char* name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

// Without a GPU a desktop window draws its frames itself, without loading a GL driver; a
// GL driver that draws on the CPU gives way the same. Either way the frames reach the
// window. A renderer the environment names is still used.
TEST(Window, WithoutAGpuTheWindowDrawsItselfUnlessARendererIsNamed) {
#ifdef MF_LEAK_CHECKED
    GTEST_SKIP() << "Mesa keeps a little memory past its unloading; the plain build runs this";
#endif
    VirtualX server;
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("SDL_RENDER_DRIVER");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    uint32_t windows = 0;  // SDL numbers the windows it makes from 1
    auto drawsAndShows = [&](GfxDevice& win) {
        ++windows;
        ASSERT_TRUE(win.drawsOnCpu());
        win.beginFrame(Color::bytes(0, 0, 255));
        win.fillRect({0, 0, 60, 90}, Color(1, 0, 0, 1));
        win.endFrame();
        SDL_Window* shown = SDL_GetWindowFromID(windows);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shownAt(shown, 10, 10), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(shownAt(shown, 100, 10), (std::array<int, 3>{0, 0, 255}));
    };
    {
        LogCapture log;
        std::string err;
        auto win = GfxDevice::createWindow("test", 120, 90, &err, {{"/no/such/gpu"}});
        ASSERT_NE(win, nullptr) << err;
        EXPECT_TRUE(log.contains("no GPU device (/no/such/gpu): drawing in software"));
        drawsAndShows(*win);
        EXPECT_FALSE(loaded("libGL"));
    }
    {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        std::string err;
        auto win = GfxDevice::createWindow("test", 120, 90, &err, {{"/no/such/gpu"}});
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        ASSERT_NE(win, nullptr) << err;
        ++windows;
        if (win->drawsOnCpu()) {
            win.reset();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            GTEST_SKIP() << "no GL under Xvfb";
        }
    }
    LogCapture log;
    std::string err;
    auto win = GfxDevice::createWindow("test", 120, 90, &err, {{"/"}});  // "a GPU": GL is tried
    ASSERT_NE(win, nullptr) << err;
    EXPECT_TRUE(log.contains("the GL driver draws on the CPU (llvmpipe"));
    drawsAndShows(*win);
    win.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace eng
