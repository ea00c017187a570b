#include "balls/boom_control.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "match/piece_match.h"

namespace mf {

void boomControl::dropNowBall(bool) {
    enterPlay();
}

void boomControl::onContactBegin(const eng::Contact& c) {
    if (isCompositing || !c.object) return;
    // Balls of every kind set it off; walls, the trough and other bombs do not.
    eng::Object* o = c.object;
    boardPiece* piece = boardPiece::of(o);
    if (!piece || piece->kind() == pieceKind::boom) return;
    pieceMatch* gm = pieceMatch::live();
    if (!gm) return;
    isCompositing = true;
    eng::Vec3 p = object()->position();
    gm->destoryBall(object());
    gm->playBoom(p);
}

}  // namespace mf
