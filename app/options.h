// The command line of the `mergefall` executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string script;             // --script FILE (implies headless)
    std::optional<int64_t> frames;  // --frames N
    std::string dataDir;            // --data-dir DIR (default: XDG data dir, or a fresh one)
    uint64_t seed = 1;
    bool seedGiven = false;  // else a window takes its seed from the clock
    int width = 750, height = 1334;
    bool screenGiven = false;
    std::string lang = "en";  // en | zh
    bool langGiven = false;
    std::string host;  // none | record | desktop (default by mode)
    std::string logFile;
    bool quiet = false;
    bool debugToasts = false;
    std::string ads = "free";  // free | stand-in | nofill (desktop host)
    std::string autoplay;      // "", normal, dragon
    bool check = false;
    // --write-icon SIZE FILE: paints the game's icon to a PNG and exits (the build makes
    // the desktop icons with it; not in --help).
    int iconSize = 0;
    std::string iconFile;
    // --safe-area T,B or T,R,B,L: the pixels at each edge a notch or system bars would cover
    int safeTop = 0, safeBottom = 0, safeRight = 0, safeLeft = 0;
    bool help = false;
    bool version = false;
};

// Parses argv; a value follows its flag as the next word or after "=" (--frames=10). On a
// bad flag or value returns nullopt and sets `error` to a message meant for the user.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
std::string usage();

}  // namespace app
