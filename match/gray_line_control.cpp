/*
 * Sweeps a line down the board, graying the live number balls it touches, and ends the match when
 * it arrives. isTurnGray makes the sensor ignore contacts before moveToBottom, and the tween's
 * completion calls gameFail.
 */
#include "match/gray_line_control.h"

#include "balls/ball_control.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "match/board_screens.h"
#include "match/game_manage.h"

namespace mf {

void grayLineControl::moveToBottom() {
    eng::Object* o = object();
    o->setActive(true);
    eng::Vec3 p = o->localPosition();
    o->setLocalPosition({p.x, kStartY, p.z});
    if (matchHud* hud = boardScreens::liveHud()) hud->hideMyself();
    isTurnGray = true;
    eng::tw::moveLocalY(o, kEndY, kSweepSeconds)->onComplete([o] {
        o->setActive(false);
        if (auto* gm = gameManage::instance()) gm->gameFail();
    });
}

void grayLineControl::onSensorEnter(eng::Shape* other) {
    if (!isTurnGray || !other) return;
    eng::Body* body = other->attachedRigidbody();
    // A shape with no body is judged by its own object.
    eng::Object* o = body ? body->object() : other->object();
    // Number balls only; dragon balls keep their look.
    if (auto* ball = o->get<ballControl>(); ball && ball->ballState == ballStage::live)
        ball->turnGray();
}

}  // namespace mf
