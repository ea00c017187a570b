/*
 * Merges the colour ball into the first ready ball it touches. New and continuing contacts both go
 * through onContact, which picks a partner and starts a glide towards it. The glide marks both
 * balls as compositing, claims the partner and takes this ball out of the physics; at its end this
 * ball is destroyed and the partner composites. If the partner is gone by then, releaseClaim
 * returns this ball to play.
 */
#include "balls/free_ball_control.h"

#include <cmath>

#include "balls/ball_control.h"
#include "dragon/dragon_ball_control.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "match/game_manage.h"

namespace mf {

namespace {
constexpr float kGlideSeconds = 0.1f;
}

freeBallControl::freeBallControl() = default;

// Puts the ball under physics and arms a single vibration for its first contact with a number
// ball.
void freeBallControl::dropNowBall() {
    if (ballCollider) ballCollider->setEnabled(true);
    if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Dynamic);
    canVibrate = true;
}

void freeBallControl::onContactBegin(const eng::Contact& c) {
    onContact(c, true);
}

// Continuing contacts matter because a ball that was not yet live, or was busy, when first touched
// may become ready while the two still rest together.
void freeBallControl::onContactStay(const eng::Contact& c) {
    onContact(c, false);
}

void freeBallControl::onContact(const eng::Contact& c, bool begins) {
    // Once a glide has begun, further contacts must not claim a second partner.
    if (isCompositing || !c.object) return;
    gameManage* gm = gameManage::instance.get();
    if (auto* ball = c.object->get<ballControl>()) {
        // Vibrates once per drop for number balls, whereas the dragon branch below does so at each
        // new contact.
        if (begins && canVibrate) {
            if (gm) gm->vibrate();
            canVibrate = false;
        }
        // No layer test: the first live ball that is not already merging takes it.
        if (!ball->isCompositing && ball->ballState == 0) moveToBro(ball);
        return;
    }
    if (auto* dragon = c.object->get<dragonBallControl>()) {
        if (begins) {
            if (gm) gm->vibrate();
            eng::logLine("freeBall=>>dragonBall");
        }
        if (!dragon->isCompositing && dragon->ballState == 0) moveToDragon(dragon);
    }
}

void freeBallControl::moveToBro(ballControl* broBall) {
    // Both flags are set before the glide starts, so another colour ball touching this partner
    // passes it over.
    isCompositing = true;
    broBall->isCompositing = true;
    broBall->claimBy(this);
    glideOutOfPlay();
    eng::Vec3 c = object()->localPosition();
    eng::Vec3 b = broBall->object()->localPosition();
    // The angle from the partner to this ball, in radians: directly above gives about 1.57. It
    // must be taken now, since after the glide the ball sits on the partner's old position and the
    // direction is lost.
    float r = std::atan2(c.y - b.y, c.x - b.x);
    // A Ref instead of a raw pointer, because the partner can be destroyed during the glide and
    // the callback must be able to tell.
    eng::Ref<ballControl> bro(broBall);
    // The target is the partner's position at this moment; the glide does not follow it if it
    // moves.
    eng::tw::moveLocal(object(), b, kGlideSeconds)
        ->setEase(eng::Ease::InCirc)
        ->onComplete([this, bro, r] {
            ballControl* partner = bro.get();
            if (!partner) {
                releaseClaim();  // a blast took the partner during the glide
                return;
            }
            if (gameManage* gm = gameManage::instance.get())
                gm->destoryBall(object());
            else
                eng::destroy(object());
            partner->compositeBall(r);
        });
}

// Same course as moveToBro, except that the dragon ball's compositeBall takes no angle.
void freeBallControl::moveToDragon(dragonBallControl* dragonBall) {
    isCompositing = true;
    dragonBall->isCompositing = true;
    dragonBall->claimBy(this);
    glideOutOfPlay();
    eng::Ref<dragonBallControl> dragon(dragonBall);
    eng::tw::moveLocal(object(), dragonBall->object()->localPosition(), kGlideSeconds)
        ->setEase(eng::Ease::InCirc)
        ->onComplete([this, dragon] {
            dragonBallControl* partner = dragon.get();
            if (!partner) {
                releaseClaim();
                return;
            }
            // This ball is removed before the partner composites; without a match controller it is
            // destroyed directly.
            if (gameManage* gm = gameManage::instance.get())
                gm->destoryBall(object());
            else
                eng::destroy(object());
            partner->compositeBall();
        });
}

void freeBallControl::glideOutOfPlay() {
    // A tween drives the glide; with its collider on, the kinematic body would shove its
    // neighbours through the floor and walls on the way, so it glides without one.
    if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Kinematic);
    if (ballCollider) ballCollider->setEnabled(false);
}

// Undoes glideOutOfPlay and clears the flag, so the next contact can choose a new partner.
void freeBallControl::releaseClaim() {
    isCompositing = false;
    if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Dynamic);
    if (ballCollider) ballCollider->setEnabled(true);
}

}  // namespace mf
