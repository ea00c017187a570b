/*
 * Finds the piece behind an object or collider and runs the glide that merges two pieces.
 * glideInto marks both as compositing and lets the partner hold a claim on the mover; on arrival
 * the mover is removed and the partner gets the callback. Either can vanish on the way: the
 * mover's completion handles a lost partner, and watchClaim, which must be called while the claim
 * stands, frees a partner whose mover is gone.
 */
#include "balls/board_piece.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "match/piece_match.h"

namespace mf {
namespace {

constexpr float kGlideSeconds = 0.1f;

}  // namespace

boardPiece* boardPiece::of(const eng::Object* obj) {
    return obj ? obj->get<boardPiece>() : nullptr;
}

boardPiece* boardPiece::of(const eng::Shape* collider) {
    if (!collider) return nullptr;
    eng::Body* body = collider->attachedRigidbody();
    return of(body ? body->object() : collider->object());
}

boardPiece* boardPiece::ballOf(const eng::Shape* collider) {
    boardPiece* p = of(collider);
    return p && p->isBall() ? p : nullptr;
}

int boardPiece::saveCode() const {
    switch (kind_) {
        case pieceKind::ball:
            return kSaveCodeBall;
        case pieceKind::freeBall:
            return kSaveCodeFreeBall;
        case pieceKind::boom:
            return kSaveCodeBoom;
        case pieceKind::dragon:
        case pieceKind::none:
            break;
    }
    return -1;
}

void boardPiece::enterPlay() {
    if (ballCollider) ballCollider->setEnabled(true);
    if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Dynamic);
}

void boardPiece::claimBy(eng::Component* mover) {
    claimant_.reset(mover);
    claimPending_ = mover != nullptr;
}

void boardPiece::glideInto(boardPiece* partner, std::function<void(boardPiece&)> arrive) {
    isCompositing = true;
    partner->isCompositing = true;
    partner->claimBy(this);
    // Kinematic and without a collider, the mover follows the tween alone and touches nothing on
    // its way.
    if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Kinematic);
    if (ballCollider) ballCollider->setEnabled(false);
    eng::Ref<boardPiece> ref(partner);
    // The glide dies with the mover: a blast that removes it skips the completion, and
    // the partner's own watch releases the claim.
    eng::tw::moveLocal(object(), partner->object()->localPosition(), kGlideSeconds)
        ->setEase(eng::Ease::InCirc)
        ->onComplete([this, ref, arrive = std::move(arrive)] {
            // With the partner gone there is nothing to merge into, so the mover drops its flag
            // and becomes a solid, dynamic piece again where the glide ended.
            boardPiece* p = ref.get();
            if (!p) {
                releaseClaim();
                if (ballRigidbody) ballRigidbody->setBodyType(eng::BodyType::Dynamic);
                if (ballCollider) ballCollider->setEnabled(true);
                return;
            }
            if (pieceMatch* gm = pieceMatch::live())
                gm->destoryBall(object());
            else
                eng::destroy(object());
            arrive(*p);
        });
}

void boardPiece::endClaim() {
    claimant_.reset();
    claimPending_ = false;
}

void boardPiece::watchClaim() {
    // An empty claimant_ alone could also mean that no claim was ever made; claimPending_ tells
    // that apart from a mover that died.
    if (claimPending_ && !claimant_.get()) releaseClaim();
}

void boardPiece::releaseClaim() {
    isCompositing = false;
    endClaim();
}

}  // namespace mf
