#include "match/trough_control.h"

#include "balls/board_piece.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/sprite_renderer.h"
#include "engine/tween.h"
#include "match/aim_line_control.h"

namespace mf {

namespace {

constexpr float kPlateOpenDegrees = 70;
constexpr float kDoorSeconds = 1;
constexpr float kWallX = 1.65f;
constexpr float kWallSeconds = 1;
constexpr float kTopWallSeconds = 2;
constexpr int kComLightFrames = 120;
constexpr int kComLightFadeFrames = 60;
constexpr int kWarningFadeStep = 20;

void setAlpha(eng::SpriteRenderer* r, float a) {
    if (r) r->color.a = a;
}

void setActive(eng::Object* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

troughControl::troughControl() = default;

void troughControl::openTop() {
    setActive(kuang0, false);
    setActive(kuang1, true);
}

void troughControl::closeTop() {
    setActive(kuang0, true);
    setActive(kuang1, false);
}

void troughControl::openDoor() {
    setActive(doorLock, false);
    auto plateDone = [this] {
        if (--platesTurning_ > 0) return;
        // Only once both plates hang open may the balls fall through.
        if (leftPlateCollider) leftPlateCollider->setEnabled(false);
        if (rightPlateCollider) rightPlateCollider->setEnabled(false);
        moveWall();
    };
    platesTurning_ = 0;
    if (leftPlateTrans) {
        ++platesTurning_;
        eng::tw::rotate(leftPlateTrans, {0, 0, -kPlateOpenDegrees}, kDoorSeconds)
            ->onComplete(plateDone);
    }
    if (rightPlateTrans) {
        ++platesTurning_;
        eng::tw::rotate(rightPlateTrans, {0, 0, kPlateOpenDegrees}, kDoorSeconds)
            ->onComplete(plateDone);
    }
    if (platesTurning_ == 0) {
        platesTurning_ = 1;
        plateDone();
    }
}

void troughControl::moveWall() {
    if (leftWall) eng::tw::moveX(leftWall, -kWallX, kWallSeconds);
    if (rightWall) eng::tw::moveX(rightWall, kWallX, kWallSeconds);
    if (topWall) {
        topWall->setActive(true);
        float y = targetBallPos ? targetBallPos->position().y : topWall->position().y;
        eng::tw::moveY(topWall, y, kTopWallSeconds);
    }
}

void troughControl::showAimLine(int layer) {
    if (!aimLine) return;
    eng::Vec3 p = aimLine->position();
    p.x = 0;
    aimLine->setPosition(p);
    aimLine->setActive(true);
    if (auto* line = aimLine->get<aimLineControl>()) line->setColor(layer);
}

void troughControl::setAimLineColor(int dots) {
    if (!aimLine) return;
    if (auto* line = aimLine->get<aimLineControl>()) line->setColor(dots);
}

void troughControl::setAimLineX(float x) {
    if (!aimLine) return;
    eng::Vec3 p = aimLine->position();
    p.x = x;
    aimLine->setPosition(p);
}

void troughControl::hideAimLine() {
    setActive(aimLine, false);
}

void troughControl::showComLight(int layer) {
    if (!comLight) return;
    size_t index = layer >= 0 && layer <= 9 ? size_t(layer) : 0;
    if (index < comLights.size()) {
        if (!comLights[index] && paintComLight) comLights[index] = paintComLight(int(index));
        comLight->sprite = comLights[index];
    }
    comLightTime = kComLightFrames;
    comLight->color = {1, 1, 1, 1};
}

void troughControl::showDeadLine() {
    isShowDeadLine = true;
    setAlpha(deadLineSpriteRenderer, 1);
}

void troughControl::hideDeadLine() {
    isShowDeadLine = false;
    setAlpha(deadLineSpriteRenderer, 0);
}

bool troughControl::isLiveBall(eng::Shape* other) {
    boardPiece* ball = boardPiece::ballOf(other);
    return ball && ball->ballState == ballStage::live;
}

void troughControl::onSensorEnter(eng::Shape* other) {
    if (!isNowThrough || !isLiveBall(other)) return;
    if (!isShowDeadLine) showDeadLine();
    // Stay reports begin with the next step; until then the entering ball is the one
    // inside, or the next frame would put the line straight out again.
    haveBallInDeadLine = true;
}

void troughControl::onSensorStay(eng::Shape* other) {
    if (!isNowThrough || !isLiveBall(other)) return;
    haveBallInDeadLine = true;
}

void troughControl::onSensorExit(eng::Shape* other) {
    if (!isNowThrough) return;
    // A ball removed inside the region (merged away, blown up) leaves with no collider to
    // ask; it counts as leaving, or the line would never go out again. Any ball still
    // inside sets the flag again with its next stay report.
    if (other && !isLiveBall(other)) return;
    haveBallInDeadLine = false;
}

void troughControl::update() {
    float dt = eng::engine().time().deltaTime;
    // Paused (no frame time) the warning stands still: 1 / dt has no value then.
    if (dt > 0) {
        float fps = 1 / dt;
        if (haveBallInDeadLine) {
            if (isShowDeadLine) {
                ballOnDeadLineTime = int(fps);
            } else if (fps <= float(++ballOnDeadLineTime)) {
                showDeadLine();
            }
        } else if (isShowDeadLine) {
            ballOnDeadLineTime -= kWarningFadeStep;
            if (ballOnDeadLineTime <= 0) hideDeadLine();
        } else {
            ballOnDeadLineTime = 0;
        }
    }
    if (comLightTime > 0) {
        int c = --comLightTime;
        if (c < kComLightFadeFrames && comLight)
            comLight->color = {1, 1, 1, float(c) / float(kComLightFadeFrames)};
    }
}

}  // namespace mf
