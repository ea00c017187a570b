#include "screens/app_events.h"

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "match/game_manage.h"
#include "platform/native_bridge.h"
#include "screens/main_manage.h"
#include "screens/menu_manage.h"

namespace mf {
namespace {

// The screens back closes, topmost first: each opens over the ones after it.
const char* const kBackButtons[] = {
    "shareLp.onCloseClick",   "storeManage.onBackClick",     "levelUpManage.onCloseClick",
    "setManage.onCloseClick", "pauseManage.onContinueClick",
};

bool clickFirst(const char* handler) {
    std::vector<eng::Button*> buttons = eng::UiSystem::buttonsBoundTo(handler);
    if (buttons.empty()) return false;
    buttons.front()->click();
    return true;
}

}  // namespace

void onAppLifecycle(bool background) {
    NativeBridge* bridge = NativeBridge::Instance();
    if (!background) {
        // Back from whatever covered the game; the match stays paused until the player
        // goes on.
        bridge->fullScreenAdUp = false;
        return;
    }
    if (bridge->fullScreenAdUp || eng::engine().gameHeld()) {
        // Our own ad: the player comes back to exactly where it interrupted.
        eng::logLine("app: in the background under the game's own ad; nothing paused");
        return;
    }
    pauseRunningMatch();
}

void onFocusLost() {
    NativeBridge* bridge = NativeBridge::Instance();
    if (bridge->fullScreenAdUp || eng::engine().gameHeld()) return;
    pauseRunningMatch();
}

bool pauseRunningMatch() {
    gameManage* g = gameManage::instance.get();
    mainManage* hud = mainManage::instance.get();
    if (!g || g->match().gameState() != 0 || !hud || !hud->object()->activeInTree()) return false;
    return clickFirst("mainManage.onPauseClick");
}

bool pressBack() {
    for (const char* handler : kBackButtons)
        if (clickFirst(handler)) return true;
    return pauseRunningMatch();
}

void onBack(bool backLeavesApp) {
    if (pressBack() || !backLeavesApp) return;
    menuManage* menu = menuManage::instance.get();
    if (menu && menu->object()->activeInTree()) NativeBridge::Instance()->moveToBackground();
}

}  // namespace mf
