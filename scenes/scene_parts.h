// Self-registration of the scenes: each scene's content registers its builder from its
// own file. A scene that several subsystems fill is built from named parts, in the order
// of its list below. A builder receives the game context the scene is built for (the one
// in use), whose services and holders its content reaches.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/scene.h"
#include "platform/game_context.h"

namespace mf {

using SceneBuilder = std::function<void(eng::Scene&, gameContext&)>;

// "startScene": the camera and canvas first, then the match controller, the dragon
// content it hands to the controller, the menu and the wallet over them.
enum class StartScenePart { cameraAndCanvas, controller, dragonContent, menu, wallet };
// "mainScene": the HUD and the pause screen, then the combo tips drawn over them.
enum class MainScenePart { hud, comboTip };

// Builders by scene, each scene's parts by their place in its list.
std::map<std::string, std::map<int, SceneBuilder>>& sceneBuilders();

struct RegisterScene {
    RegisterScene(const char* name, SceneBuilder b) { sceneBuilders()[name][0] = std::move(b); }
};
struct RegisterScenePart {
    RegisterScenePart(StartScenePart part, SceneBuilder b) {
        sceneBuilders()["startScene"][int(part)] = std::move(b);
    }
    RegisterScenePart(MainScenePart part, SceneBuilder b) {
        sceneBuilders()["mainScene"][int(part)] = std::move(b);
    }
};

}  // namespace mf
