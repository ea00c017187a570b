#include "screens/start_scene.h"

#include "engine/engine.h"
#include "host/host_factory.h"
#include "platform/mini_manage.h"
#include "scenes/game.h"
#include "scenes/registry.h"

namespace mf {

void StartScene::Initialize() {
    eng::SceneLoader& scenes = eng::engine().scenes();
    if (scenes.activeSceneName() != "loadScene")
        scenes.loadScene("loadScene", eng::LoadMode::Single);
}

// Set while the game installs, before its first scene loads.
static RegisterInstaller launchHook("launchHook", [](const GameOptions&) {
    setLaunchHook(&StartScene::Initialize);
});

// The host activity must be in place before the loading screen starts the facade, which
// decides from it whether the game runs inside a host activity.
static RegisterInstaller hostActivity(
    "hostActivity",
    [](const GameOptions& o) {
        eng::engine().android().setActivity(makeHost(o.host, HostOptions{o.lang}));
        miniManage::onDebug = o.debugToasts;
    },
    [] { eng::engine().android().setActivity(nullptr); });

}  // namespace mf
