// The game as the app sees it: install it into the engine, and what it adds to a dump.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

struct GameOptions {
    std::string lang = "en";
    bool langGiven = false;
    std::string host = "record";
    std::string ads = "fill";
    bool debugToasts = false;
    std::string dataDir;
    std::string autoplay;
    bool check = false;
};

// Registers the scenes, the host activity and the launch hook, and loads the first scene.
void installGame(const GameOptions& options);
void uninstallGame();
// The game's keys of the driver's dump.
void fillDump(nlohmann::ordered_json& dump);
// Runs after every frame; false stops the run (a broken invariant under --check).
bool frameCheck();
const GameOptions& gameOptions();
// The engine's launch hook (the boot Part sets it from its own file).
void setLaunchHook(std::function<void()> hook);
// Checks run after every frame (the --check mode adds its invariants here).
void addFrameCheck(std::function<bool()> check);

}  // namespace mf
