/*
 * Handles the pause screen's buttons: each plays the click sound and reports itself, hands control
 * to the HUD or to gameManage, and then closes the screen. Close and continue share resume(),
 * while replay and back leave the next step to gameManage. closeMyself() is the common way out and
 * the place where time runs again.
 */
#include "screens/pause_manage.h"

#include <string>

#include "data/common_data.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/registry.h"
#include "screens/main_manage.h"

namespace mf {

namespace {

// Button sound, then the page's report hook, as every pause button starts.
void pauseButton(const char* button) {
    commonFun::soundManage(commonFun::m_audioTypes.button);
    const int level = commonData::loaded() ? commonData::loaded()->level : 0;
    miniManage::ReportButtonEvent("pause", button, "0", std::to_string(level), "noraml");
}

}  // namespace

pauseManage::pauseManage() = default;

void pauseManage::onCreate() {
    instance.reset(this);
    eng::traceLine("on pause Awake");
}

void pauseManage::start() {
    eng::traceLine("on pause start");
}

// The banner page is added here and not in start() because the object is deactivated and shown
// again, so every activation needs its own page to match the delete in closeMyself().
void pauseManage::onActivate() {
    eng::traceLine("on pause OnEnable");
    miniManage::addBannerPage();
}

// Sets the scale to 1 outright rather than to a remembered value.
void pauseManage::closeMyself() {
    eng::engine().setTimeScale(1);
    object()->setActive(false);
    miniManage::deleteBannerPage();
}

void pauseManage::onCloseClick() {
    pauseButton("pause_close");
    resume();
}

void pauseManage::onContinueClick() {
    pauseButton("pause_continue");
    resume();
}

void pauseManage::resume() {
    if (mainManage* hud = mainManage::instance.get()) hud->showMyself();
    closeMyself();
}

void pauseManage::onRePlayClick() {
    pauseButton("pause_rePlay");
    if (gameManage* g = gameManage::instance.get()) g->reStart();
    closeMyself();
}

void pauseManage::onBackClick() {
    pauseButton("pause_back");
    if (gameManage* g = gameManage::instance.get()) g->pauseBack();
    closeMyself();
}

}  // namespace mf

namespace mf {
namespace {

const RegisterScreenDump kDump("pauseManage", []() -> nlohmann::ordered_json {
    pauseManage* p = pauseManage::instance.get();
    if (!p) return nullptr;
    nlohmann::ordered_json j;
    j["active"] = p->object()->activeInTree();
    // The time scale belongs to the whole engine, so a dump shows it even while this screen is
    // inactive.
    j["timeScale"] = eng::engine().time().timeScale;
    return j;
});

}  // namespace
}  // namespace mf
