/*
 * Switches to the loading scene at launch unless that scene is already active.
 */
#include "screens/start_scene.h"

#include "engine/engine.h"

namespace mf {

void StartScene::Initialize() {
    eng::SceneLoader& scenes = eng::engine().scenes();
    if (scenes.activeSceneName() != "loadScene")
        scenes.loadScene("loadScene", eng::LoadMode::Single);
}

}  // namespace mf
