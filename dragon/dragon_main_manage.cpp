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
    setBar();
    setTool();
}

void dragonMainManage::setNowScore() {
    dragonGameManage* game = dragonGameManage::instance.get();
    showScore(game ? game->score : 0, commonData::record().maxDragonScore);
}

void dragonMainManage::setMaxScore() {
    showBest(commonData::record().maxDragonScore, false);
}

void dragonMainManage::levelUp() {
    gameData& r = commonData::record();
    r.dropBallNums = 0;
    r.playerLevel = addWithin(r.playerLevel, 1, 1, kMaxCount);
    setLevel();
    commonData::saveData();
}

namespace {

const RegisterScreenDump kDump("dragonMainManage", []() -> nlohmann::ordered_json {
    dragonMainManage* m = dragonMainManage::instance.get();
    if (!m) return nullptr;
    return m->dumpDisplay();
});

}  // namespace

}  // namespace mf
