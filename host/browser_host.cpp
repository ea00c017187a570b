#include "host/browser_host.h"

#include <emscripten.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "host/record_host.h"
#include "scenes/game.h"

namespace mf {
namespace {

// clang-format off
EM_JS(int, pageVibrate, (int ms), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return 0;
    try { navigator.vibrate(ms); } catch (e) { return 0; }
    return 1;
});
// clang-format on

// Web Share where the browser has it, else the text (and the page's address) copied.
// clang-format off
EM_JS(void, pageShare, (const char* text), {
    const words = UTF8ToString(text);
    if (Module.mfShare) Module.mfShare(words);
});
// clang-format on

// clang-format off
EM_JS(char*, pageLanguage, (), {
    const lang = (typeof navigator !== 'undefined' && navigator.language) || 'en';
    return stringToNewUTF8(lang);
});
// clang-format on

std::string browserLanguage() {
    char* lang = pageLanguage();
    std::string out = lang ? lang : "en";
    free(lang);
    return out;
}

DesktopHostConfig browserHostConfig(const GameOptions& options) {
    DesktopHostConfig c = desktopHostConfig(options);
    // --lang goes over the browser's language, as it goes over the desktop's locale.
    if (!options.langGiven) c.english = isEnglishLanguage(browserLanguage());
    c.dataDir.clear();  // analytics stay in the page
    return c;
}

}  // namespace

BrowserHost::BrowserHost(DesktopHostConfig config)
    : english_(config.english), overlay_(std::move(config)) {}

void BrowserHost::update() {
    // Once the menu is up, where the player looks (the loading screen would hide it).
    if (!toldNotSaving_ && eng::prefs().isOpen() && !eng::prefs().saves() &&
        eng::engine().scenes().getScene("startScene")) {
        // The desktop says so on its terminal; a page has none, so the player is told.
        toldNotSaving_ = true;
        eng::logLine("browser host: told the player this tab does not save");
        overlay_.call("showTips",
                      {std::string(english_ ? "Open in another tab: this tab does not save"
                                            : "游戏已在其他标签页打开：此页不保存进度")});
    }
    overlay_.update();
}

void BrowserHost::keep(nlohmann::ordered_json event) {
    eng::logLine("browser host: analytics " +
                 event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    analytics_.push_back(std::move(event));
    if (analytics_.size() > kAnalyticsKept) analytics_.pop_front();
}

bool BrowserHost::call(const std::string& method, const std::vector<eng::HostArg>& args) {
    if (method == "isEnglish") return english_;
    if (method == "Vibrate") {
        const bool isLong = eng::hostBoolArg(args, 0);
        const float seconds = isLong ? DesktopHost::kLongShake : DesktopHost::kShortShake;
        if (pageVibrate(int(seconds * 1000))) {
            eng::logLine(std::string("browser host: vibrate (") + (isLong ? "long" : "short") +
                         ")");
            return false;
        }
        return overlay_.call(method, args);  // no vibration here: the glowing edges
    }
    if (method == "postFlurry" || method == "postTenjin") {
        nlohmann::ordered_json event = {{"time", eng::engine().time().wallClockMs()},
                                        {"service", method == "postFlurry" ? "flurry" : "tenjin"},
                                        {"event", eng::hostTextArg(args, 0)}};
        if (args.size() > 1) event["value"] = eng::hostArgToString(args[1]);
        keep(std::move(event));
        return false;
    }
    if (method == "share") {
        eng::logLine("browser host: share");
        pageShare(eng::hostTextArg(args, 0).c_str());
        return false;
    }
    return overlay_.call(method, args);
}

static const bool registered = registerHostKind("browser", [](const HostOptions&) {
    return std::unique_ptr<eng::HostActivity>(
        std::make_unique<BrowserHost>(browserHostConfig(gameOptions())));
});

}  // namespace mf
