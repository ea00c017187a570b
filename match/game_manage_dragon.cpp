// Dragon mode's own steps of the controller: the start of a dragon match on the fixed
// dragon trough, and the new dragon that a merge makes.
#include <algorithm>
#include <string>

#include "dragon/dragon_ball_control.h"
#include "engine/engine.h"
#include "engine/template.h"
#include "match/game_manage.h"

namespace mf {

namespace {

// The layer whose dragon wins the match.
constexpr int kWinDragonLayer = 8;
constexpr float kCameraOffsetY = -0.23f;
constexpr float kCameraZ = -70.0f;
// A new dragon made off the middle starts nearer to it, the more so the bigger it is.
constexpr float kCentreX = 1.0f;
constexpr float kPullPerLayer = 0.125f;
// A new dragon made low in the trough starts higher, the more so the bigger it is.
constexpr float kLowY = -5.0f;
constexpr float kLiftPerLayer = 0.2f;
// Every new dragon arrives turned.
constexpr float kArrivalAngle = 45.0f;

}  // namespace

void gameManage::initDragonScene() {
    // A won round left match_.readyWin() set; kept, the dead line could never fail this match.
    match_.backInPlay();
    nowTrough = dragonTrough;
    if (eng::Object* t = dragonTrough.get()) t->setActive(true);
    if (eng::Object* cam = cameraTrans.get()) cam->setLocalPosition({0, kCameraOffsetY, kCameraZ});
    BallList.clear();
    match_.dragonRound(kWinDragonLayer);
    createNowBall();
}

void gameManage::comDragon(int layer, eng::Vec3 pos) {
    match_.dragonMerge(layer);
    eng::Object* holder = DragonModels.get();
    eng::Object* tmpl = holder ? holder->find(std::to_string(layer)) : nullptr;
    if (!tmpl || !models) {
        eng::logLine("comDragon: no dragon template \"" + std::to_string(layer) + "\"");
        return;
    }
    eng::Object* obj = eng::instantiateCopy(*tmpl, models.get());
    if (!obj) return;
    obj->setActive(true);
    float x = pos.x;
    if (x >= kCentreX || x <= -kCentreX) x -= x * float(layer) * kPullPerLayer;
    float y = pos.y;
    if (y < kLowY) y += float(layer) * kLiftPerLayer;
    obj->setLocalPosition({x, y, pos.z});
    obj->setLocalEulerAngles({0, 0, kArrivalAngle});
    dragonBallControl* dragon = obj->get<dragonBallControl>();
    if (dragon) {
        dragon->dropNowBall(false);
        dragon->ballState = ballStage::live;  // live at once, without passing the dead line
    }
    BallList.emplace_back(obj);
    // A glide that was under way when the match failed may still bring the last layer:
    // the match is over then, and the dragon merely arrives.
    if (layer == kWinDragonLayer && match_.inPlay()) {
        cancelInvoke();  // no next current ball
        match_.win();
        if (dragon) dragon->moveToMid();
    } else if (dragon) {
        dragon->setSize();
    }
}

}  // namespace mf
