// Wires the screens' answers to the app's life into the engine: the lifecycle listener
// the back handler and the focus-lost handler, set up before the first scene and taken down at
// exit.
#include "engine/engine.h"
#include "scenes/game.h"
#include "screens/app_events.h"

namespace mf {
namespace {

const RegisterInstaller kAppEvents(
    "appEvents",
    [](const GameOptions& options) {
        eng::engine().addLifecycleListener(&onAppLifecycle);
        eng::engine().setBackHandler([leaves = options.backLeavesApp] { onBack(leaves); });
        eng::engine().setFocusLostHandler(&onFocusLost);
    },
    [] {
        eng::engine().clearLifecycleListeners();
        eng::engine().setBackHandler({});
        eng::engine().setFocusLostHandler({});
    });

}  // namespace
}  // namespace mf
