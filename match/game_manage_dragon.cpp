// Dragon mode's own steps of the controller. The mode arrives later; until then a
// dragon match opens the HUD on an empty board.
#include <string>

#include "engine/log.h"
#include "match/game_manage.h"
#include "match/game_manage_internal.h"

namespace mf {

using namespace match_detail;

void gameManage::initDragonScene() {
    eng::logLine("initDragonScene: dragon mode is not built yet, no board");
}

void gameManage::comDragon(int layer, eng::Vec3 pos) {
    eng::logLine("comDragon: dragon mode is not built yet, layer " + std::to_string(layer) +
                 " at " + vecText(pos) + " dropped");
}

}  // namespace mf
