// Wires the screens' answers to the app's life into the engine: the lifecycle listener
// and the back handler, set up before the first scene and taken down at exit.
#include "engine/engine.h"
#include "scenes/game.h"
#include "screens/app_events.h"

namespace mf {
namespace {

const RegisterInstaller kAppEvents(
    "appEvents",
    [](const GameOptions&) {
        eng::engine().addLifecycleListener(&onAppLifecycle);
        eng::engine().setBackHandler([] { pressBack(); });
    },
    [] {
        eng::engine().clearLifecycleListeners();
        eng::engine().setBackHandler({});
    });

}  // namespace
}  // namespace mf
