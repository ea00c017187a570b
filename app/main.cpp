// mergefall: the window by default, headless with --headless or --script.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/autoplay.h"
#include "app/driver.h"
#include "app/options.h"
#include "engine/engine.h"
#include "engine/gfx.h"
#include "engine/image.h"
#include "engine/paths.h"
#include "engine/platform.h"
#include "scenes/art/art.h"
#include "scenes/art/icon_art.h"
#include "scenes/game.h"

#ifdef __ANDROID__
// SDL's activity starts the game through SDL_main: this is the one file of the library
// where SDL's header may rename main (the build defines SDL_MAIN_HANDLED for the others).
#undef SDL_MAIN_HANDLED
#include <SDL_main.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The window's full screen, remembered beside the saved record (not in it, as the first
// drop's hint is): a setting of this desktop, not of the game played.
constexpr const char* kFullscreenKey = "windowFullscreen";

// Past this a window's log moves to .1 and a new one starts (see eng::LogFileOptions).
constexpr uintmax_t kWindowLogMaxBytes = 4 << 20;

// A log of its own (mergefall-PID.log) whose run has ended is of no more use once the
// game that owns the state dir's log starts again.
void removeEndedOwnLogs(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        unsigned long pid = 0;
        int used = 0;
        if (std::sscanf(name.c_str(), "mergefall-%lu.log%n", &pid, &used) != 1 || pid == 0)
            continue;
        if (name.substr(size_t(used)) != "" && name.substr(size_t(used)) != ".1") continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        std::filesystem::remove(entry.path(), ec);
    }
}

// A window run logs to the desktop's state dir, so a player has a log to send without
// knowing any flag; each line carries its time. mergefall.log belongs to the game that
// holds the default data dir's lock: only that game moves the run before to .1 and
// rotates at the cap. Any other start (a second window, one on another data dir, one
// that finds no display) writes a log of its own, so it never moves the log a running
// game is still writing.
void openWindowLog(bool ownsTheLog) {
    const std::string dir = eng::defaultStateDir();
    std::string err;
    if (!eng::ensureDir(dir, &err)) {
        std::fprintf(stderr, "mergefall: no log file: %s\n", err.c_str());
        return;
    }
    std::string path = dir + "/mergefall.log";
    if (ownsTheLog) {
        removeEndedOwnLogs(dir);
        std::rename(path.c_str(), (path + ".1").c_str());  // none yet is fine
    } else {
        path = dir + "/mergefall-" + std::to_string(::getpid()) + ".log";
    }
    const eng::LogFileOptions options{
        .timed = true, .maxBytes = kWindowLogMaxBytes, .earlierLines = true, .ownFile = true};
    if (!eng::setLogFile(path, &err, options)) {
        std::fprintf(stderr, "mergefall: no log file: %s\n", err.c_str());
        return;
    }
    if (!ownsTheLog)
        eng::logLine("log: another game keeps " + dir + "/mergefall.log; this run logs to " + path);
}

// Two launches a moment apart play different games; the seed is logged, so either can
// be played again with --seed.
uint64_t clockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) %
           1000000000u;
}

// A new empty directory under $TMPDIR (else /tmp), left in place for a look afterwards;
// empty, with the reason on stderr, when none can be made.
std::string freshDataDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/mergefall-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        std::fprintf(stderr, "mergefall: cannot create a data dir %s: %s\n", pattern.c_str(),
                     std::strerror(errno));
        return {};
    }
    return name.data();
}

int writeIcon(const app::Options& o) {
    std::string err;
    if (!eng::writePng(mf::art::paintGameIcon(o.iconSize), o.iconFile, &err)) {
        std::fprintf(stderr, "mergefall: %s\n", err.c_str());
        return 1;
    }
    return 0;
}

volatile std::sig_atomic_t gStopSignal = 0;

// Headless, SIGINT and SIGTERM end the run between two frames, so the normal way out
// saves what is pending (the window gets them from SDL as a quit).
void stopOnSignals() {
    struct sigaction sa {};
    sa.sa_handler = [](int sig) { gStopSignal = sig; };
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int runGame(const app::Options& o) {
    if (o.headless || !o.script.empty()) stopOnSignals();
    std::vector<app::ScriptLine> script;
    if (!o.script.empty()) {
        if (std::error_code ec; std::filesystem::is_directory(o.script, ec)) {
            std::fprintf(stderr, "mergefall: script \"%s\" is a directory, not a file\n",
                         o.script.c_str());
            return 2;
        }
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "mergefall: cannot read script \"%s\"\n", o.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (in.bad()) {
            std::fprintf(stderr, "mergefall: cannot read script \"%s\"\n", o.script.c_str());
            return 2;
        }
        app::ScriptError err;
        if (!app::parseScript(text.str(), script, err)) {
            std::fprintf(stderr, "%s\n", err.message().c_str());
            return 3;
        }
    }

    eng::setLogQuiet(o.quiet);
    if (!o.logFile.empty()) {
        // A window's log carries times; a headless run's stays byte for byte the same from
        // run to run, as the tools that compare and read such logs need. Its cap waits
        // for the data dir's lock.
        std::string err;
        if (!eng::setLogFile(o.logFile, &err, {.timed = !o.headless})) {
            std::fprintf(stderr, "mergefall: %s\n", err.c_str());
            return 2;
        }
    }
    std::string dataDir = o.dataDir;
    if (dataDir.empty() && (o.headless || !o.script.empty() || !o.autoplay.empty())) {
        // A headless run, a script or the bot would otherwise play on the player's own
        // save and rewrite it.
        dataDir = freshDataDir();
        if (dataDir.empty()) return 1;
        std::fprintf(stderr, "mergefall: no --data-dir: playing in a fresh data dir, %s\n",
                     dataDir.c_str());
    } else if (dataDir.empty()) {
        dataDir = eng::platformDataDir();
    }
    eng::prefs().open(dataDir);
    // Every way of not saving says so on stderr, also with --quiet: a player must know.
    if (!eng::prefs().saves())
        std::fprintf(stderr, "mergefall: %s: this run will not save your progress\n",
                     eng::prefs().whyNotSaving().c_str());
    if (!o.headless) {
        // saves(): this run holds the data dir's lock.
        if (o.logFile.empty())
            openWindowLog(eng::prefs().saves() && dataDir == eng::platformDataDir());
        else if (eng::prefs().saves())
            eng::setLogFile(o.logFile, nullptr, {.timed = true, .maxBytes = kWindowLogMaxBytes});
    }
    uint64_t seed = o.seed;
    if (!o.headless && !o.seedGiven) {
        seed = clockSeed();
        eng::logLine("seed " + std::to_string(seed) + " from the clock (--seed " +
                     std::to_string(seed) + " plays this game again)");
    }
    eng::rng().seed(seed);

    eng::EngineConfig cfg;
    cfg.headless = o.headless;
    cfg.width = o.width;
    cfg.height = o.height;
    cfg.title = "MERGE FALL";  // as the logo spells it
    if (!o.headless) cfg.icon = mf::art::paintGameIcon(128);
    cfg.fullscreen = !o.headless && eng::prefs().getString(kFullscreenKey) == "1";
    std::string err;
    if (!eng::engine().init(cfg, &err)) {
        std::fprintf(stderr, "mergefall: %s\n", err.c_str());
        if (!o.headless)
            std::fprintf(stderr,
                         "mergefall: no display? Play headless instead, e.g.\n"
                         "  mergefall --headless --frames 600\n"
                         "or run the window under Xvfb: xvfb-run -s '-screen 0 1080x1920x24' "
                         "mergefall\n");
        return 1;
    }

    eng::engine().setSafeArea({o.safeTop, o.safeRight, o.safeBottom, o.safeLeft});
    // A window drawn on the CPU keeps its sprites' shaded pictures all session: the art
    // cache keeps 4 of its 6 MB less of the pictures nothing shows.
    if (const eng::GfxDevice* w = eng::engine().window(); w && w->spritePictureBudget() > 0)
        mf::art::setKeptBudget(mf::art::kDefaultKeptBudget - (size_t(4) << 20));
    eng::engine().setFullscreenListener(
        [](bool on) { eng::prefs().setString(kFullscreenKey, on ? "1" : "0"); });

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
    if (!o.autoplay.empty()) bot = std::make_unique<app::Autoplay>(o.autoplay, seed);

    int code = 0;
    if (!o.script.empty()) {
        app::Driver driver;
        driver.afterFrame = [] { return gStopSignal == 0 && mf::frameCheck(); };
        app::ScriptError serr;
        if (!driver.run(script, serr)) {
            if (gStopSignal) {
                // Stopped from outside: not the script's failure.
            } else if (driver.stoppedAfterFrame()) {
                code = 4;  // the broken check has printed its frame
            } else {
                std::fprintf(stderr, "%s\n", serr.message().c_str());
                code = 3;
            }
        }
    } else if (o.headless) {
        int64_t frames = o.frames.value_or(600);
        for (int64_t i = 0; i < frames && !eng::engine().quitRequested() && !gStopSignal; ++i) {
            if (bot) bot->step();
            eng::engine().runFrame();
            if (!mf::frameCheck()) {
                code = 4;
                break;
            }
        }
    } else {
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
    if (bot) bot->finish();
    if (gStopSignal) eng::logLine("stopped by signal " + std::to_string(int(gStopSignal)));
    mf::uninstallGame();
    eng::engine().shutdown();
    eng::prefs().close();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Painted sprites, mip chains and frames are large blocks that come and go with screens.
    // glibc raises its mmap threshold to the largest block freed, after which such blocks
    // are carved from the heap and their memory is never given back: resident memory crept
    // up over a session. A fixed threshold keeps them mapped, so freeing one returns it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = app::parseOptions(args, &error);
    if (!opts) {
        std::fprintf(stderr, "mergefall: %s\n", error.c_str());
        return 2;
    }
    if (opts->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (opts->version) {
        std::printf("mergefall %s\n", MF_VERSION);
        return 0;
    }
    if (opts->iconSize > 0) return writeIcon(*opts);
    return runGame(*opts);
}
