#include "screens/start_scene.h"

#include "engine/engine.h"
#include "scenes/game.h"
#include "scenes/registry.h"

namespace mf {

void StartScene::Initialize() {
    eng::SceneManager& scenes = eng::engine().scenes();
    if (scenes.activeSceneName() != "loadScene") scenes.loadScene("loadScene", eng::LoadMode::Single);
}

// Set while the game installs, before its first scene loads.
static RegisterInstaller launchHook("launchHook",
                                    [](const GameOptions&) { setLaunchHook(&StartScene::Initialize); });

}  // namespace mf
