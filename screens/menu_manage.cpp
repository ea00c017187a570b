/*
 * Runs the main menu: each button plays the click sound, reports itself with the player's level,
 * then starts a match or opens another scene. Starting a match and opening the store both go
 * through hideMyself(), which gives up the banner page; showMyself() takes one again when the menu
 * returns. Opening settings leaves the menu active, so its page stays.
 */
#include "screens/menu_manage.h"

#include <string>

#include "data/common_data.h"
#include "economy/my_gold_manage.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/registry.h"

namespace mf {
namespace {

// Before a record is loaded the level is reported as "0", so a report never dereferences a null
// record.
std::string levelText() {
    return commonData::loaded() ? std::to_string(commonData::loaded()->level) : "0";
}

void reportButton(const char* button) {
    miniManage::ReportButtonEvent("menu", button, "0", levelText(), "noraml");
}

void buttonSound() {
    commonFun::soundManage(commonFun::m_audioTypes.button);
}

}  // namespace

void menuManage::start() {
    miniManage::addBannerPage();
    miniManage::ReportPageEvent("menu", "0", levelText(), "noraml");
}

void menuManage::showMyself() {
    object()->setActive(true);
    if (myGoldManage* wallet = myGoldManage::instance.get()) wallet->showMyself();
    miniManage::addBannerPage();
}

// Deletes the page that start() or showMyself() added, so every way of hiding the menu should come
// through here.
void menuManage::hideMyself() {
    object()->setActive(false);
    miniManage::deleteBannerPage();
}

void menuManage::onStartClick() {
    eng::traceLine("onStartClick");
    buttonSound();
    reportButton("menu_start");
    startGame();
}

void menuManage::onDragonClick() {
    eng::traceLine("onDragonClick");
    buttonSound();
    reportButton("menu_startDragon");
    startDragon();
}

void menuManage::onSetClick() {
    eng::traceLine("onSetClick");
    buttonSound();
    reportButton("menu_set");
    commonFun::openScene("setScene");
}

void menuManage::onStoreClick() {
    eng::traceLine("onStoreClick");
    buttonSound();
    reportButton("menu_store");
    commonFun::openScene("storeScene");
    hideMyself();
}

// Hides first, so the menu's banner page is gone before the match starts.
void menuManage::startGame() {
    hideMyself();
    if (gameManage* game = gameManage::instance.get()) game->startGame("normal");
}

void menuManage::startDragon() {
    hideMyself();
    if (gameManage* game = gameManage::instance.get()) game->startGame("dragon");
}

static RegisterScreenDump dump("menuManage", []() -> nlohmann::ordered_json {
    menuManage* m = menuManage::instance.get();
    if (!m) return nullptr;
    return {{"active", m->object()->activeInTree()}};
});

}  // namespace mf
