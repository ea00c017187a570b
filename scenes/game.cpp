/*
 * Keeps a copy of the options first, then registers and loads the demo scene, so gameOptions()
 * already returns them when the scene loads.
 */
#include "scenes/game.h"

#include "engine/engine.h"
#include "scenes/demo_scene.h"

namespace mf {

namespace {
GameOptions gOptions;
}

const GameOptions& gameOptions() { return gOptions; }

void installGame(const GameOptions& options) {
    gOptions = options;
    eng::SceneManager& scenes = eng::engine().scenes();
    registerDemoScene(scenes);
    scenes.loadScene(kDemoScene);
}

void uninstallGame() {}

void fillDump(nlohmann::ordered_json&) {}

bool frameCheck() { return true; }

}  // namespace mf
