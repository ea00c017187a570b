// The game as the app sees it: install it into the engine, and what it adds to a dump.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

struct GameOptions {
    std::string lang = "en";
    bool langGiven = false;
    std::string host = "record";
    std::string ads = "free";  // the desktop host's: free, stand-in, nofill
    bool debugToasts = false;
    std::string dataDir;
    std::string autoplay;
    bool check = false;
    // Back at the menu sends the app to the background: what Android expects of an app's
    // first screen. A desktop window stays open (Escape there closes screens only).
#ifdef __ANDROID__
    bool backLeavesApp = true;
#else
    bool backLeavesApp = false;
#endif
};

// Set-up run by installGame before the first scene (host activity, bridge, ...), and
// tear-down run at exit; keyed by name so the order is fixed.
std::map<std::string, std::function<void(const GameOptions&)>>& gameInstallers();
std::map<std::string, std::function<void()>>& gameUninstallers();
struct RegisterInstaller {
    RegisterInstaller(const char* name, std::function<void(const GameOptions&)> in,
                      std::function<void()> out = {}) {
        gameInstallers()[name] = std::move(in);
        if (out) gameUninstallers()[name] = std::move(out);
    }
};

// Registers the scenes, the host activity and the launch hook, and loads the first scene.
void installGame(const GameOptions& options);
void uninstallGame();
// The game's keys of the driver's dump.
void fillDump(nlohmann::ordered_json& dump);
// Runs after every frame; false stops the run (a broken invariant under --check).
bool frameCheck();
const GameOptions& gameOptions();
// The engine's launch hook (the loading screen's content sets it).
void setLaunchHook(std::function<void()> hook);
// Checks run after every frame (the --check mode adds its invariants here).
void addFrameCheck(std::function<bool()> check);

}  // namespace mf
