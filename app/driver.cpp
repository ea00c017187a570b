/*
 * Turns a line-based test script into checked commands and plays them against the running engine.
 * Parsing splits the text into words, checks each command's argument count and then its argument
 * values, and stops at the first bad line, so a mistake in the script shows up before the game is
 * touched. Playing takes the parsed lines in order and turns each into queued input, direct engine
 * calls or a number of frames. Game time moves on through a single frame loop, which calls a hook
 * after each frame and lets that hook end the run. Playback reads arguments without checking them
 * again, so lines must have passed the parser first.
 */
#include "app/driver.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>

#include "app/dump.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace app {

namespace {

// Both bounds are inclusive and count the words after the command name, so {2, 3} accepts X Y or X
// Y FINGER.
struct CommandShape {
    int minArgs, maxArgs;
};

const std::map<std::string, CommandShape>& commands() {
    static const std::map<std::string, CommandShape> c = {
        {"frames", {1, 1}},     {"seconds", {1, 1}},    {"down", {2, 3}},  {"move", {2, 3}},
        {"up", {2, 3}},         {"tap", {2, 3}},        {"press", {1, 2}}, {"key", {1, 1}},
        {"host", {1, 1}},       {"until", {2, 3}},      {"dump", {1, 1}},  {"screenshot", {1, 1}},
        {"background", {0, 0}}, {"foreground", {0, 0}}, {"focus", {1, 1}},
    };
    return c;
}

// The whole string must be used: "12x" stops at the x and is refused, as are an empty string, a
// leading '+' or space, and a value too large for 64 bits.
bool toInt(const std::string& s, int64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// A decimal number: optional '-', digits with an optional fraction, an optional exponent
// (no '+', no spaces, no hex, as scripts have always been read). Floating-point
// from_chars is missing from the C++ library of Android's NDK, so the shape is checked
// here and the value read by a stream in the classic locale.
bool toFloat(const std::string& s, double& v) {
    // i is shared with the digits lambda, which moves it past a run of digits and returns the
    // length of that run.
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    auto digits = [&] {
        size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - from;
    };
    size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: "5." and "-.5" pass, while "-" and "." have
    // none and fail.
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent mark must be followed by digits, so "1e" and "1e+" are refused.
        if (digits() == 0) return false;
    }
    if (i != s.size()) return false;
    std::istringstream in(s);
    // Without this the stream would take the global locale, where the decimal point may be a
    // comma.
    in.imbue(std::locale::classic());
    in >> v;
    return !in.fail() && std::isfinite(v);
}

// "back" is the phone's back key. Names are matched without regard to case.
const std::vector<std::string> kKeys = {"left", "right", "space", "escape", "enter", "back"};

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Checks argument shapes that do not depend on the running game.
bool checkArgs(const ScriptLine& l, std::string& reason) {
    // The numbers parsed here are only tested and then dropped; exec converts the same strings
    // again. Indexing a[0] and a[1] relies on parseScript having checked the argument count first.
    int64_t n;
    double f;
    const auto& a = l.args;
    // A script step longer than a day of game time is a typo, not a test.
    constexpr int64_t kMaxFrames = 60LL * 60 * 60 * 24;
    if (l.command == "frames") {
        // The comma form used in these returns sets the reason first and then yields false.
        if (!toInt(a[0], n) || n < 0 || n > kMaxFrames)
            return reason = "frames needs a whole number from 0 to " + std::to_string(kMaxFrames),
                   false;
    } else if (l.command == "seconds") {
        // The limit is compared in frames at 60 per second: 86400 * 60 = 5184000, which equals
        // kMaxFrames.
        if (!toFloat(a[0], f) || f < 0 || f * 60 > double(kMaxFrames))
            return reason = "seconds needs a number from 0 to 86400", false;
    } else if (l.command == "down" || l.command == "move" || l.command == "up" ||
               l.command == "tap") {
        double x, y;
        if (!toFloat(a[0], x) || !toFloat(a[1], y))
            return reason = l.command + " needs two numbers: X Y in screen pixels", false;
        if (a.size() == 3 && (!toInt(a[2], n) || n < 0))
            return reason = l.command + ": FINGER must be a whole number, 0 or more", false;
    } else if (l.command == "focus") {
        if (a[0] != "lost" && a[0] != "gained") return reason = "focus needs lost or gained", false;
    } else if (l.command == "press") {
        // Only the presence of a dot is checked; whether a button is bound to the name is known
        // only when the line is played.
        if (a[0].find('.') == std::string::npos)
            return reason = "press needs CLASS.HANDLER, e.g. menuManage.onStartClick", false;
        if (a.size() == 2 && (!toInt(a[1], n) || n < 1))
            return reason = "press: N must be a whole number, 1 or more", false;
    } else if (l.command == "key") {
        if (std::find(kKeys.begin(), kKeys.end(), lower(a[0])) == kKeys.end())
            return reason =
                       "unknown key \"" + a[0] + "\" (left, right, space, escape, enter, back)",
                   false;
    } else if (l.command == "until") {
        if (a[0] != "scene") return reason = "until supports only: until scene NAME [MAX]", false;
        if (a.size() == 3 && (!toInt(a[2], n) || n < 0 || n > kMaxFrames))
            return reason = "until: MAX must be a whole number of frames, at most a day", false;
    }
    return true;
}

}  // namespace

// Lines are appended to out, which is not cleared; on failure it still holds the good lines before
// the bad one.
bool parseScript(const std::string& text, std::vector<ScriptLine>& out, ScriptError& err) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so error numbers match the script
        // text, starting from 1.
        ++number;
        // A '#' starts a comment even inside a word, so no argument can contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        ScriptLine l;
        l.number = number;
        if (!(words >> l.command)) continue;
        for (std::string w; words >> w;) l.args.push_back(w);
        auto it = commands().find(l.command);
        if (it == commands().end()) {
            err = {number, "unknown command \"" + l.command + "\""};
            return false;
        }
        int n = int(l.args.size());
        // This must come before checkArgs, which indexes the arguments without looking at their
        // count.
        if (n < it->second.minArgs || n > it->second.maxArgs) {
            err = {number, l.command + ": wrong number of arguments"};
            return false;
        }
        std::string reason;
        if (!checkArgs(l, reason)) {
            err = {number, reason};
            return false;
        }
        out.push_back(std::move(l));
    }
    return true;
}

bool Driver::advance(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        eng::engine().runFrame();
        // The hook runs after the frame, so the frame on which it returns false has already been
        // played. An empty hook is allowed.
        if (afterFrame && !afterFrame()) {
            stopped_ = true;
            return false;
        }
    }
    return true;
}

bool Driver::run(const std::vector<ScriptLine>& lines, ScriptError& err) {
    for (const ScriptLine& l : lines) {
        std::string reason;
        // When the hook stops the run, exec also returns false but leaves reason empty; stopped_
        // tells that case from a failed command.
        if (!exec(l, reason)) {
            err = {l.number, reason};
            return false;
        }
    }
    return true;
}

bool Driver::exec(const ScriptLine& l, std::string& reason) {
    eng::Engine& e = eng::engine();
    const auto& a = l.args;
    // Conversion results are ignored here and below because checkArgs has already accepted these
    // strings.
    auto point = [&]() {
        double x = 0, y = 0;
        toFloat(a[0], x);
        toFloat(a[1], y);
        return eng::Vec2{float(x), float(y)};
    };
    // X Y: the mouse; X Y FINGER: that finger of a touch screen.
    auto pointer = [&](eng::PointerPhase phase) {
        if (a.size() < 3) return e.input().queuePointer(phase, point());
        int64_t finger = 0;
        toInt(a[2], finger);
        e.input().queueTouch(phase, point(), finger);
    };
    if (l.command == "frames") {
        int64_t n = 0;
        toInt(a[0], n);
        if (!advance(n)) return false;
    } else if (l.command == "seconds") {
        double s = 0;
        toFloat(a[0], s);
        // Rounds to the nearest frame: 0.5 seconds gives 30 frames, and 0.008 gives 0.48, so none.
        if (!advance(std::llround(s * 60.0))) return false;
    } else if (l.command == "down") {
        pointer(eng::PointerPhase::Down);
    } else if (l.command == "move") {
        pointer(eng::PointerPhase::Move);
    } else if (l.command == "up") {
        pointer(eng::PointerPhase::Up);
    } else if (l.command == "tap") {
        pointer(eng::PointerPhase::Down);
        // One frame runs between the two events so that press and release do not fall in the same
        // frame. The release is only queued, and no frame follows it within this command.
        if (!advance(1)) return false;
        pointer(eng::PointerPhase::Up);
    } else if (l.command == "focus") {
        // Gaining the focus back changes nothing in the game.
        if (a[0] == "lost") e.loseFocus();
    } else if (l.command == "press") {
        int64_t n = 1;
        if (a.size() == 2) toInt(a[1], n);
        auto buttons = e.ui().buttonsBoundTo(a[0]);
        // N counts from 1, so having at least n buttons keeps the index n - 1 below in range.
        if (int64_t(buttons.size()) < n) {
            reason = "no live, active, interactable button bound to " + a[0] +
                     (n > 1 ? " (wanted number " + std::to_string(n) + ", found " +
                                  std::to_string(buttons.size()) + ")"
                            : "");
            return false;
        }
        // Clicks the button directly, with no pointer event and no frame run here.
        buttons[size_t(n - 1)]->click();
    } else if (l.command == "key") {
        // Lowered in the same way as in checkArgs, so "Space" is queued as "space".
        e.input().queueKey(lower(a[0]));
    } else if (l.command == "background") {
        e.enterBackground();
    } else if (l.command == "foreground") {
        e.enterForeground();
    } else if (l.command == "host") {
        e.android().sendMessage("NativeBridge", a[0]);
    } else if (l.command == "until") {
        // Ten seconds at 60 frames per second, when the script gives no MAX.
        int64_t max = 600;
        if (a.size() == 3) toInt(a[2], max);
        const std::string& name = a[1];
        // The scene is looked up before the limit is tested, so a loaded scene passes with no
        // frame run, even with MAX 0. With MAX 3, up to three frames run and the scene is looked
        // up once more after the third.
        for (int64_t i = 0; !e.scenes().getScene(name); ++i) {
            if (i >= max) {
                reason =
                    "scene \"" + name + "\" not loaded after " + std::to_string(max) + " frames";
                return false;
            }
            if (!advance(1)) return false;
        }
    } else if (l.command == "dump") {
        std::string err;
        if (!writeDump(a[0], &err)) return reason = err, false;
    } else if (l.command == "screenshot") {
        eng::Image img = e.screenshot();
        std::string err;
        if (img.empty()) return reason = "screenshot: nothing could be drawn", false;
        if (!eng::writePng(img, a[0], &err)) return reason = "screenshot: " + err, false;
    }
    return true;
}

}  // namespace app
