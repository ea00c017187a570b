// mergefall: the window by default, headless with --headless or --script.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/autoplay.h"
#include "app/driver.h"
#include "app/options.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "scenes/game.h"

#ifdef __ANDROID__
#include <SDL_main.h>  // SDL's activity starts the game through SDL_main
#endif

namespace {

// Runs one whole session and returns the exit code: 0 for a normal end, 1 when the engine fails to
// start, 2 for an unreadable script or unusable log file, 3 for a script that fails to parse or
// run, 4 when a frame check fails.
int runGame(const app::Options& o) {
    std::vector<app::ScriptLine> script;
    // The script is read and parsed before anything is started, so a bad one exits with nothing to
    // tear down.
    if (!o.script.empty()) {
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "mergefall: cannot read script \"%s\"\n", o.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        app::ScriptError err;
        if (!app::parseScript(text.str(), script, err)) {
            std::fprintf(stderr, "%s\n", err.message().c_str());
            return 3;
        }
    }

    eng::setLogQuiet(o.quiet);
    if (!o.logFile.empty()) {
        std::string err;
        if (!eng::setLogFile(o.logFile, &err)) {
            std::fprintf(stderr, "mergefall: %s\n", err.c_str());
            return 2;
        }
    }
    // The option wins over the platform's default; the same directory goes to the prefs and to the
    // game.
    std::string dataDir = o.dataDir.empty() ? eng::platformDataDir() : o.dataDir;
    eng::prefs().open(dataDir);
    eng::rng().seed(o.seed);

    eng::EngineConfig cfg;
    cfg.headless = o.headless;
    cfg.width = o.width;
    cfg.height = o.height;
    std::string err;
    if (!eng::engine().init(cfg, &err)) {
        std::fprintf(stderr, "mergefall: %s\n", err.c_str());
        // The advice about displays makes sense only for a window run, so a headless failure
        // prints just the error.
        if (!o.headless)
            std::fprintf(stderr,
                         "mergefall: no display? Play headless instead, e.g.\n"
                         "  mergefall --headless --frames 600\n"
                         "or run the window under Xvfb: xvfb-run -s '-screen 0 1080x1920x24' "
                         "mergefall\n");
        return 1;
    }

    // Needs the engine initialised, and is in place before installGame runs.
    eng::engine().setSafeArea(o.safeTop, o.safeBottom);

    mf::GameOptions g;
    g.lang = o.lang;
    g.langGiven = o.langGiven;
    g.host = o.host;
    g.ads = o.ads;
    g.debugToasts = o.debugToasts;
    g.dataDir = dataDir;
    g.autoplay = o.autoplay;
    g.check = o.check;
    mf::installGame(g);
    std::unique_ptr<app::Autoplay> bot;
    // The bot gets the same seed as the engine's generator, so one option fixes both.
    if (!o.autoplay.empty()) bot = std::make_unique<app::Autoplay>(o.autoplay, o.seed);

    int code = 0;
    // A script takes precedence over the other two modes: the frame limit is not read and the bot
    // is not stepped here.
    if (!o.script.empty()) {
        app::Driver driver;
        app::ScriptError serr;
        if (!driver.run(script, serr)) {
            std::fprintf(stderr, "%s\n", serr.message().c_str());
            code = 3;
        }
    } else if (o.headless) {
        // Without a frame count a headless run lasts 600 frames, or less if the game asks to quit.
        int64_t frames = o.frames.value_or(600);
        for (int64_t i = 0; i < frames && !eng::engine().quitRequested(); ++i) {
            // The bot acts before the frame, so the check after it sees the result of that move.
            if (bot) bot->step();
            eng::engine().runFrame();
            if (!mf::frameCheck()) {
                code = 4;
                break;
            }
        }
    } else {
        // Negative means no limit, and the short circuit below then never counts down. With 3
        // frames, left goes 2, 1, 0 and the third call returns false, ending the loop.
        int64_t left = o.frames.value_or(-1);
        eng::engine().runWindowLoop([&] {
            if (!mf::frameCheck()) {
                code = 4;
                return false;
            }
            if (bot) bot->step();
            return left < 0 || --left > 0;
        });
    }
    // Teardown runs in reverse order of setup, so the game is uninstalled while the engine and the
    // prefs are still up.
    mf::uninstallGame();
    eng::engine().shutdown();
    eng::prefs().close();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program name in argv[0].
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = app::parseOptions(args, &error);
    if (!opts) {
        std::fprintf(stderr, "mergefall: %s\n", error.c_str());
        return 2;
    }
    // Help is tested before version, so it wins when both are given; both exit before any setup.
    if (opts->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (opts->version) {
        std::printf("mergefall %s\n", MF_VERSION);
        return 0;
    }
    return runGame(*opts);
}
