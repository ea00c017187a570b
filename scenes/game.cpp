#include "scenes/game.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/game_context.h"
#include "platform/registry.h"
#include "scenes/art/art.h"
#include "scenes/art/backdrop.h"
#include "scenes/scene_parts.h"

namespace mf {

namespace {
GameOptions gOptions;
std::unique_ptr<gameContext> gContext;  // the run's services
std::function<void()> gLaunchHook;
std::vector<std::function<bool()>> gFrameChecks;
}  // namespace

// Function-local statics: registrations run during static initialisation, in any order.
std::map<std::string, std::map<int, SceneBuilder>>& sceneBuilders() {
    static std::map<std::string, std::map<int, SceneBuilder>> m;
    return m;
}
std::map<std::string, std::function<void(const GameOptions&)>>& gameInstallers() {
    static std::map<std::string, std::function<void(const GameOptions&)>> m;
    return m;
}
std::map<std::string, std::function<void()>>& gameUninstallers() {
    static std::map<std::string, std::function<void()>> m;
    return m;
}

const GameOptions& gameOptions() {
    return gOptions;
}

void setLaunchHook(std::function<void()> hook) {
    gLaunchHook = std::move(hook);
}
void addFrameCheck(std::function<bool()> check) {
    gFrameChecks.push_back(std::move(check));
}

void installGame(const GameOptions& options) {
    gOptions = options;
    // A fresh context for the run; the last run's goes, and its bridge with it.
    gContext.reset();
    gContext = makeGameContext();
    // A portrait game: a wider window keeps the 9:16 layout; the warm backdrop runs on at
    // the sides as the board's backdrop covers the frame.
    eng::engine().setPortraitFrame(9.0f / 16.0f, art::get("bg/warm"), screenBackdrop::kCover);
    // The face's capitals are 0.72 of its size: 17 px keeps them 12 px tall on small screens.
    eng::engine().ui().setMinTextPixels(17);
    for (auto& [name, fn] : gameInstallers()) fn(options);
    eng::SceneLoader& scenes = eng::engine().scenes();
    for (auto& [name, parts] : sceneBuilders())
        scenes.registerScene(name, [&parts = parts](eng::Scene& s) {
            for (auto& [order, part] : parts) part(s);
        });
    if (gLaunchHook) scenes.setLaunchHook(gLaunchHook);
    // The game boots through its loading screen.
    scenes.loadScene("loadScene");
}

void uninstallGame() {
    for (auto& [name, fn] : gameUninstallers()) fn();
    eng::engine().setPortraitFrame(0);
    eng::engine().ui().setMinTextPixels(0);
    gContext.reset();
}

void fillDump(nlohmann::ordered_json& d) {
    for (auto& [key, fn] : dumpSections()) d[key] = fn();
    nlohmann::ordered_json screens = nlohmann::ordered_json::object();
    for (auto& [name, fn] : screenDumps()) {
        nlohmann::ordered_json s = fn();
        if (!s.is_null()) screens[name] = std::move(s);
    }
    d["screens"] = std::move(screens);
}

bool frameCheck() {
    for (auto& c : gFrameChecks)
        if (!c()) return false;
    return true;
}

}  // namespace mf
