#include "balls/boom_control.h"

#include "balls/ball_control.h"
#include "balls/ball_state.h"
#include "balls/free_ball_control.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "match/game_manage.h"

namespace mf {

void boomControl::dropNowBall() {
    if (ballCollider) ballCollider->setEnabled(true);
    if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Dynamic);
}

void boomControl::onContactBegin(const eng::Contact& c) {
    if (isCompositing || !c.object) return;
    // Balls of every kind set it off; walls, the trough and other bombs do not.
    eng::Object* o = c.object;
    bool ball = o->get<ballControl>() || o->get<freeBallControl>() || ballStateOf(o);
    if (!ball) return;
    gameManage* gm = gameManage::instance.get();
    if (!gm) return;
    isCompositing = true;
    eng::Vec3 p = object()->position();
    gm->destoryBall(object());
    gm->playBoom(p);
}

}  // namespace mf
