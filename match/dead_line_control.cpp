/*
 * Sensor callbacks that turn balls from state -1 to 0 at the line, and call checkFail once live
 * balls have stayed on it long enough.
 */
#include "match/dead_line_control.h"

#include "balls/ball_state.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "match/gray_line_control.h"

namespace mf {

void deadLineControl::onSensorEnter(eng::Shape* other) {
    int* state = ballStateOf(other);
    if (state && *state == -1) *state = 0;
}

void deadLineControl::onSensorStay(eng::Shape* other) {
    int* state = ballStateOf(other);
    if (!state) return;
    if (*state == -1) {
        *state = 0;
        return;
    }
    if (*state != 0) return;
    // Every live ball adds one per step: the threshold is one second's worth of steps.
    float dt = eng::engine().time().deltaTime;
    ++ballOnDeadLineTime;
    // At a step of 0.02 s the limit is 50 calls: one resting ball takes 50 steps, two take 25.
    if (dt > 0 && 1 / dt <= float(ballOnDeadLineTime)) {
        ballOnDeadLineTime = 0;
        gameManage* gm = gameManage::instance.get();
        if (gm && gm->checkFail() && m_grayLineControl) m_grayLineControl->moveToBottom();
    }
}

void deadLineControl::onSensorExit(eng::Shape* other) {
    int* state = ballStateOf(other);
    if (!state) return;
    // The count is shared: one live ball leaving restarts it for the others.
    if (*state == 0)
        ballOnDeadLineTime = 0;
    else if (*state == -1)
        *state = 0;
}

}  // namespace mf
