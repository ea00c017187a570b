// The game as the app sees it: install it into the engine, and what it adds to a dump.
#pragma once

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

}  // namespace mf
