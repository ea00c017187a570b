/*
 * Turns contacts of the colour ball into merges. New and continuing contacts share onContact,
 * which picks a partner that is live and not already merging, and glideInto then carries this ball
 * to it and calls the partner's compositeBall. The isCompositing flag set there blocks a second
 * merge during the glide.
 */
#include "balls/free_ball_control.h"

#include <cmath>

#include "balls/ball_control.h"
#include "dragon/dragon_ball_control.h"
#include "engine/engine.h"
#include "match/piece_match.h"

namespace mf {

freeBallControl::freeBallControl() : boardPiece(pieceKind::freeBall) {}

void freeBallControl::dropNowBall(bool) {
    enterPlay();
    canVibrate = true;
}

void freeBallControl::onContactBegin(const eng::Contact& c) {
    onContact(c, true);
}

// Gives a partner that was busy or not yet live at first touch another chance while the two still
// rest together.
void freeBallControl::onContactStay(const eng::Contact& c) {
    onContact(c, false);
}

void freeBallControl::onContact(const eng::Contact& c, bool begins) {
    if (isCompositing || !c.object) return;
    pieceMatch* gm = pieceMatch::live();
    if (auto* ball = c.object->get<ballControl>()) {
        if (begins && canVibrate) {
            if (gm) gm->vibrate();
            canVibrate = false;
        }
        // No layer test: the first live ball that is not already merging takes it.
        if (!ball->isCompositing && ball->ballState == ballStage::live) moveToBro(ball);
        return;
    }
    if (auto* dragon = c.object->get<dragonBallControl>()) {
        if (begins) {
            if (gm) gm->vibrate();
            eng::traceLine("freeBall=>>dragonBall");
        }
        if (!dragon->isCompositing && dragon->ballState == ballStage::live) moveToDragon(dragon);
    }
}

void freeBallControl::moveToBro(ballControl* broBall) {
    eng::Vec3 c = object()->localPosition();
    eng::Vec3 b = broBall->object()->localPosition();
    // Taken before the glide, while the positions still differ. From (1, 1) towards a partner at
    // (0, 0) it is about 0.785, pointing back to where this ball came from.
    float r = std::atan2(c.y - b.y, c.x - b.x);
    glideInto(broBall,
              [r](boardPiece& partner) { static_cast<ballControl&>(partner).compositeBall(r); });
}

void freeBallControl::moveToDragon(dragonBallControl* dragonBall) {
    glideInto(dragonBall, [](boardPiece& partner) {
        static_cast<dragonBallControl&>(partner).compositeBall();
    });
}

}  // namespace mf
