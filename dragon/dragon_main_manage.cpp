/*
 * Fills the dragon HUD from the record and the scene's controller when it starts, and offers what
 * it displays to the screen dump.
 */
#include "dragon/dragon_main_manage.h"

#include <nlohmann/json.hpp>
#include <string>

#include "data/common_data.h"
#include "dragon/dragon_game_manage.h"
#include "platform/registry.h"

namespace mf {

void dragonMainManage::onCreate() {
    instance.reset(this);
}

void dragonMainManage::start() {
    setNowScore();
    setMaxScore();
    setLevel();
    showDropCount();
    setTool();
}

void dragonMainManage::setNowScore() {
    dragonGameManage* game = dragonGameManage::instance.get();
    // The member pointer names the dragon best score as the record field to work with; without a
    // controller the score is 0.
    showScore(game ? game->score : 0, &gameData::maxDragonScore);
}

void dragonMainManage::setMaxScore() {
    showBest(commonData::record().maxDragonScore, false);
}

void dragonMainManage::levelUp() {
    matchModel::raisePlayerLevel();
    setLevel();
}

namespace {

// Gives JSON null while no dragon HUD exists.
const RegisterScreenDump kDump("dragonMainManage", []() -> nlohmann::ordered_json {
    dragonMainManage* m = dragonMainManage::instance.get();
    if (!m) return nullptr;
    return m->dumpDisplay();
});

}  // namespace

}  // namespace mf
