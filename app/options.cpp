/*
 * Turns the words of the command line into one Options value and holds the help text. parseOptions
 * walks the words once from left to right, splits "--flag=value", and hands numbers, screen sizes
 * and edge lists to small parsers that accept a word only when the whole of it fits. The first bad
 * flag or value ends the walk with a message, and the half-filled Options is dropped. Defaults
 * that depend on other flags, such as the host activity, are settled after the last word, so the
 * order of the flags doesn't matter for them.
 */
#include "app/options.h"

#include <charconv>

namespace app {

namespace {

// Succeeds only when the number runs to the last character: "12x" stops at the x and is refused,
// as are an empty string, a leading space or plus sign, and a number too large for int64_t. A
// minus sign does pass, so callers check the range themselves.
bool parseInt(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseScreen(const std::string& s, int& w, int& h) {
    // The first x splits the word: "750x1334" gives 750 and 1334, while in "1x2x3" the second
    // part, "2x3", is no number and fails.
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    int64_t a, b;
    if (!parseInt(s.substr(0, x), a) || !parseInt(s.substr(x + 1), b)) return false;
    // Something a phone or a desktop window could be.
    if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
    // Written only after both sides pass, so a refused size leaves the caller's width and height
    // as they were.
    w = int(a);
    h = int(b);
    return true;
}

// T,B (the top and bottom rows a notch covers) or T,R,B,L (each edge of the screen).
bool parseSafeArea(const std::string& s, int (&edges)[4]) {
    std::vector<int64_t> n;
    for (size_t at = 0;;) {
        size_t comma = s.find(',', at);
        int64_t v;
        // At the last number comma is npos, and the huge count makes substr stop at the end of the
        // string. A trailing comma, as in "88,", leaves an empty last part, which parseInt
        // refuses.
        if (!parseInt(s.substr(at, comma - at), v) || v < 0 || v > 4096) return false;
        n.push_back(v);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    // The short form is spread into the order top, right, bottom, left: "88,34" becomes 88, 0, 34,
    // 0. One number, three, or more than four fail on the next line.
    if (n.size() == 2) n = {n[0], 0, n[1], 0};
    if (n.size() != 4) return false;
    for (int i = 0; i < 4; ++i) edges[i] = int(n[size_t(i)]);
    return true;
}

}  // namespace

// The defaults and limits quoted here (750x1334, seed 1, the 4 MB log) and the exit codes are
// plain text, not taken from the constants, so a change to Options, the checks below or main must
// be repeated here by hand.
std::string usage() {
    return "usage: mergefall [options]\n"
           "\n"
           "How to play: numbered balls fall into a trough; two touching balls of the same\n"
           "number merge into the next power of two. Press on the board, move to aim, release\n"
           "to drop (mouse or touch). Make the stage's mission ball to move on to the next\n"
           "trough; balls resting on the dead line at the top end the stage. The colour ball\n"
           "(raises a ball by one) and the bomb (clears around it) at the bottom corners are\n"
           "tools; the button at the top right pauses.\n"
           "\n"
           "Keys: left/right aim, space drops, escape goes back (closes a screen, pauses a "
           "match);\n"
           "F11 or Alt+Enter fills the screen and goes back.\n"
           "\n"
           "Files: the saved game is prefs.json in the data dir ($XDG_DATA_HOME/mergefall,\n"
           "else ~/.local/share/mergefall), beside analytics.jsonl: the events the phone would\n"
           "send to its analytics services, which never leave this machine. In a window the\n"
           "log goes to mergefall.log in the state dir ($XDG_STATE_HOME/mergefall, else\n"
           "~/.local/state/mergefall) unless --log is given, each line after its time; the\n"
           "run before, or the first 4 MB of a long one, is kept as mergefall.log.1. A start\n"
           "while another game runs logs to mergefall-PID.log there instead.\n"
           "\n"
           "Options:\n"
           "  --headless           run without a window (fixed 1/60 s frames)\n"
           "  --script FILE        run an automation script headless, then exit\n"
           "  --frames N           stop after N frames\n"
           "  --data-dir DIR       where the saved game lives (default: XDG data dir; headless,\n"
           "                       a script or the bot: a fresh one in $TMPDIR, else /tmp)\n"
           "  --seed N             seed of the game's random numbers (default: 1 headless;\n"
           "                       in a window taken from the clock and logged)\n"
           "  --screen WxH         screen size in pixels (default 750x1334)\n"
           "  --lang en|zh         language the host activity reports\n"
           "  --host none|record|desktop|jni\n"
           "                       host activity (default: record headless, desktop in a window;\n"
           "                       jni: the stand-in activity in a JVM, through JNI)\n"
           "  --ads free|stand-in|nofill\n"
           "                       desktop host: free (default) shows no ads, an interstitial\n"
           "                       closes at once and a rewarded video pays after a short\n"
           "                       reward moment; stand-in shows the phone's ads as stand-ins\n"
           "                       (a 5 s video, interstitials to close); nofill: stand-ins\n"
           "                       with no video to show\n"
           "  --debug-toasts       show debug toasts\n"
           "  --autoplay [normal|dragon]  let a bot play\n"
           "  --check              check the game's invariants every frame\n"
           "  --safe-area T,B      pixel rows at the top and bottom a notch covers (default 0,0);\n"
           "  --safe-area T,R,B,L  or the pixels each edge loses (notch, corners, system bars)\n"
           "  --log FILE           append the engine log to FILE (default: none headless,\n"
           "                       the state dir's mergefall.log in a window)\n"
           "  --quiet              no log on stderr\n"
           "  --help, --version\n"
           "\n"
           "A value may also follow its flag after \"=\": --frames=600.\n"
           "\n"
           "Exit codes:\n"
           "  0  done (the window closed, the frames or the script ran to the end)\n"
           "  1  could not start (no display, no window) or write the icon\n"
           "  2  a bad flag or value, or a script that cannot be read\n"
           "  3  a script line that cannot be carried out (script:LINE: reason)\n"
           "  4  a broken invariant under --check (check: frame N: ...)\n";
}

// `error` must not be null, since a failure writes through it. A flag given twice keeps its last
// value, and --help doesn't end the parsing: a bad flag after it is still an error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](const std::string& msg) {
        *error = msg;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // "--flag=value" is "--flag value"; the value after "=" is taken whatever it is.
        std::string a = args[i];
        std::optional<std::string> attached;
        // Only words that begin with "--" are split, and at the first "=": "--data-dir=/a=b" gives
        // the flag --data-dir and the value /a=b.
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        // Fetches the value of the current flag. Taking an attached value also clears it, which is
        // how the check at the end of the loop knows it was used; taking the next word moves i on,
        // so the loop doesn't read that word as a flag.
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                attached.reset();
                return true;
            }
            // A following word that starts with "--" counts as the next flag, so the value is
            // missing. A single dash passes: in "--frames -5" the -5 is taken and then fails the
            // range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--debug-toasts") {
            o.debugToasts = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--script") {
            if (!value(o.script)) return fail("--script needs a file");
            // Set here as well as by --headless, so the default host picked after the loop is the
            // headless one for a script too.
            o.headless = true;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v) || !parseInt(v, n) || n < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            // Left unset without the flag, which main tells apart from a number: it then runs 600
            // frames headless and sets no limit in a window.
            o.frames = n;
        } else if (a == "--data-dir") {
            // An empty name is refused because main reads an empty dataDir as "not given" and
            // picks a directory itself.
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a directory");
        } else if (a == "--seed") {
            int64_t n;
            if (!value(v) || !parseInt(v, n) || n < 0)
                return fail("--seed needs a whole number, 0 or more");
            o.seed = uint64_t(n);
            // Needed beside the seed because "--seed 1" equals the default: without it a window
            // would take its seed from the clock.
            o.seedGiven = true;
        } else if (a == "--screen") {
            if (!value(v) || !parseScreen(v, o.width, o.height))
                return fail("--screen needs WIDTHxHEIGHT in pixels, each 64..8192, e.g. 750x1334");
            o.screenGiven = true;
        } else if (a == "--lang") {
            if (!value(o.lang) || (o.lang != "en" && o.lang != "zh"))
                return fail("--lang must be en or zh");
            o.langGiven = true;
        } else if (a == "--host") {
#ifdef __EMSCRIPTEN__
            // The page's own host activity stands in for the desktop's there.
            if (!value(o.host) || (o.host != "none" && o.host != "record" && o.host != "browser"))
                return fail("--host must be none, record or browser");
#else
            if (!value(o.host) ||
                (o.host != "none" && o.host != "record" && o.host != "desktop" && o.host != "jni"))
                return fail("--host must be none, record, desktop or jni");
#endif
        } else if (a == "--ads") {
            if (!value(o.ads) || (o.ads != "free" && o.ads != "stand-in" && o.ads != "nofill"))
                return fail("--ads must be free, stand-in or nofill");
        } else if (a == "--safe-area") {
            // Same order as parseSafeArea fills: top, right, bottom, left.
            int edges[4];
            if (!value(v) || !parseSafeArea(v, edges))
                return fail(
                    "--safe-area needs TOP,BOTTOM or TOP,RIGHT,BOTTOM,LEFT in pixels, "
                    "each 0..4096, e.g. 88,34");
            o.safeTop = edges[0];
            o.safeRight = edges[1];
            o.safeBottom = edges[2];
            o.safeLeft = edges[3];
        } else if (a == "--log") {
            if (!value(o.logFile)) return fail("--log needs a file");
        } else if (a == "--write-icon") {
            int64_t n;
            // Takes two values, and the || chain reads them in order, size first. With
            // "--write-icon=64 icon.png" the first call uses up the attached 64 and the second
            // takes the next word.
            if (!value(v) || !parseInt(v, n) || n < 1 || n > 1024 || !value(o.iconFile))
                return fail("--write-icon needs a size in pixels (1..1024) and a PNG file");
            o.iconSize = int(n);
        } else if (a == "--autoplay") {
            // The mode is optional, so the next word is taken only when it is a known mode. In
            // "--autoplay --check" the bot plays normal and --check is read as its own flag.
            o.autoplay = "normal";
            if (attached) {
                if (*attached != "normal" && *attached != "dragon")
                    return fail("--autoplay takes normal or dragon");
                // Called for its side effect too: it clears `attached`, or the check below would
                // refuse the flag.
                value(o.autoplay);
            } else if (i + 1 < args.size() &&
                       (args[i + 1] == "normal" || args[i + 1] == "dragon")) {
                o.autoplay = args[++i];
            }
        } else {
            return fail("unknown option \"" + a + "\" (see --help)");
        }
        // A value still attached here belongs to a flag that never asked for one: "--headless=1"
        // ends with "--headless takes no value".
        if (attached) return fail(a + " takes no value");
    }
#ifdef __ANDROID__
    if (o.host.empty()) o.host = "jni";  // the app's own activity
#endif
#ifdef __EMSCRIPTEN__
    if (o.host.empty() && !o.headless) o.host = "browser";
#endif
    // Decided after the loop because --headless or --script may come after other flags. A host
    // named on the command line, or set for the platform above, is kept.
    if (o.host.empty()) o.host = o.headless ? "record" : "desktop";
    return o;
}

}  // namespace app
