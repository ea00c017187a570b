/*
 * Carries a dragon piece from its drop to its merge or its win move. New and continued contacts
 * pass through one filter, and a live pair of one layer starts a glide. The callback given to that
 * glide runs compositeBall on the partner, which leaves the board and has the match controller
 * bring in the next layer. The controller is looked up afresh at each use, because it may not be
 * there.
 */
#include "dragon/dragon_ball_control.h"

#include <algorithm>

#include "data/common_data.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "match/piece_match.h"

namespace mf {

namespace {

constexpr float kPulseStepSeconds = 0.1f;
constexpr float kWinMoveSeconds = 1.0f;
constexpr float kJumpSeconds = 0.08f;

// False while no record is loaded, so a merge before then is silent.
bool soundOn() {
    return commonData::loaded() && commonData::loaded()->sound;
}

}  // namespace

dragonBallControl::dragonBallControl() : boardPiece(pieceKind::dragon) {}

// The argument has no effect. Contacts are ignored until the state becomes live, which
// onDragonContact asks of both balls.
void dragonBallControl::dropNowBall(bool) {
    ballState = ballStage::dropped;
    enterPlay();
}

void dragonBallControl::onContactBegin(const eng::Contact& c) {
    onDragonContact(c, true);
}

// Two dragons may already be touching when one of them goes live or the match state returns to 0.
// No new touch is reported then, so a continued one must be able to start the merge.
void dragonBallControl::onContactStay(const eng::Contact& c) {
    onDragonContact(c, false);
}

void dragonBallControl::onDragonContact(const eng::Contact& c, bool begins) {
    if (isCompositing || ballState != ballStage::live) return;
    pieceMatch* gm = pieceMatch::live();
    if (!gm || gm->match().gameState() != 0) return;
    dragonBallControl* bro = c.object ? c.object->get<dragonBallControl>() : nullptr;
    if (!bro) return;
    // Every new touch of two dragons buzzes, whatever their layers; the controller's
    // cool-down keeps a pile-up from buzzing on and on.
    if (begins) gm->vibrate();
    // Whoever's report runs first claims the pair; the partner then finds itself
    // compositing and stops above.
    if (bro->m_layer == m_layer && !bro->isCompositing && bro->ballState == ballStage::live)
        moveToBro(bro);
}

void dragonBallControl::moveToBro(dragonBallControl* broBall) {
    if (soundOn() && audioSource) audioSource->play();
    // The cast relies on the partner handed back being broBall, which is a dragon.
    glideInto(broBall, [](boardPiece& partner) {
        static_cast<dragonBallControl&>(partner).compositeBall();
    });
}

void dragonBallControl::update() {
    watchClaim();
}

void dragonBallControl::compositeBall() {
    endClaim();
    // m_layer itself stays as it is: a pair of layer 3 passes 4 to both controller calls below,
    // while the effect still uses 3.
    int layer = m_layer;
    eng::Vec3 p = object()->position();
    pieceMatch* gm = pieceMatch::live();
    if (!gm) {
        eng::destroy(object());
        return;
    }
    gm->destoryBall(object());
    gm->compositeBall(layer + 1);
    gm->comDragon(layer + 1, p);
    // The effect describes the pair that merged, at the place they met.
    playcomParAt(p);
}

void dragonBallControl::playcomPar() {
    playcomParAt(object()->position());
}

void dragonBallControl::playcomParAt(eng::Vec3 pos) {
    pieceMatch* gm = pieceMatch::live();
    if (!gm) return;
    // The clamps keep both indices inside the eleven entries: a layer of 12 would use entry 10.
    gm->playcomPar(pos, m_layer, ballSize[size_t(std::clamp(m_layer, 0, 10))] * 0.5f,
                   colors[size_t(std::clamp(colorIndexOf(m_layer), 0, 10))]);
}

void dragonBallControl::setSize() {
    if (!img) return;
    auto seq = eng::tw::sequence();
    // Four steps of 0.1 seconds, 0.4 in all; the last one brings the picture back to scale 1.
    for (float s : {1.2f, 0.9f, 1.1f, 1.0f})
        seq->then(eng::tw::scale(img, {s, s, s}, kPulseStepSeconds));
    seq->setTarget(img);
}

void dragonBallControl::moveToMid() {
    pieceMatch* gm = pieceMatch::live();
    if (!gm) return;
    // With no collider and a static body, neither contacts nor gravity disturb the tweened move.
    if (ballCollider) ballCollider->setEnabled(false);
    if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Static);
    eng::Object* o = object();
    float s = o->localScale().x;
    eng::Vec3 w = gm->getMidBallPos();
    // Unlike the winning number ball, the dragon keeps its size.
    auto seq = eng::tw::sequence();
    seq->then(eng::tw::scale(o, {s, s, s}, kWinMoveSeconds));
    seq->with(eng::tw::move(o, w, kWinMoveSeconds));
    seq->setTarget(o);
    seq->onComplete([o, w] {
        // Looked up again because the controller may have gone during the one-second move.
        if (pieceMatch* g = pieceMatch::live()) g->cameraWinAct(o, w);
    });
}

// A stretch and return of 0.08 seconds each: at scale 0.8 the ball becomes 0.6 wide and 1.0 tall,
// then 0.8 again. The x scale serves for every axis, so the ball is taken to be evenly scaled.
void dragonBallControl::jump_jump() {
    eng::Object* o = object();
    float s = o->localScale().x;
    auto seq = eng::tw::sequence();
    seq->then(eng::tw::scale(o, {0.75f * s, 1.25f * s, s}, kJumpSeconds));
    seq->then(eng::tw::scale(o, {s, s, s}, kJumpSeconds));
    seq->setTarget(o);
}

}  // namespace mf
