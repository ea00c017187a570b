/*
 * Makes a dropped ball live on touching the sensor, then counts the steps live balls spend inside.
 * When the count, shared by all of them, reaches its threshold, the controller's fail check
 * decides whether the gray line moves.
 */
#include "match/dead_line_control.h"

#include "balls/board_piece.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "match/gray_line_control.h"

namespace mf {

void deadLineControl::onSensorEnter(eng::Shape* other) {
    boardPiece* ball = boardPiece::ballOf(other);
    if (ball && ball->ballState == ballStage::dropped) ball->ballState = ballStage::live;
}

void deadLineControl::onSensorStay(eng::Shape* other) {
    boardPiece* ball = boardPiece::ballOf(other);
    if (!ball) return;
    if (ball->ballState == ballStage::dropped) {
        ball->ballState = ballStage::live;
        return;
    }
    if (ball->ballState != ballStage::live) return;
    // Every live ball adds one per step: the threshold is one second's worth of steps.
    float dt = eng::engine().time().deltaTime;
    ++ballOnDeadLineTime;
    // With a step of 0.02 the threshold is 50: one ball gets there in 50 steps, two together in
    // 25.
    if (dt > 0 && 1 / dt <= float(ballOnDeadLineTime)) {
        ballOnDeadLineTime = 0;
        gameManage* gm = gameManage::instance();
        if (gm && gm->checkFail() && m_grayLineControl) m_grayLineControl->moveToBottom();
    }
}

void deadLineControl::onSensorExit(eng::Shape* other) {
    boardPiece* ball = boardPiece::ballOf(other);
    if (!ball) return;
    // One live ball leaving restarts the count even for those still inside.
    if (ball->ballState == ballStage::live)
        ballOnDeadLineTime = 0;
    else if (ball->ballState == ballStage::dropped)
        ball->ballState = ballStage::live;
}

}  // namespace mf
