// The bomb: goes off at its first contact with a ball of any kind; the match controller's
// playBoom removes every piece within 2 units of the blast.
#pragma once

#include "balls/board_piece.h"

namespace mf {

class boomControl : public boardPiece {
public:
    const char* typeName() const override { return "boomControl"; }

    boomControl() : boardPiece(pieceKind::boom) {}

    // isCompositing: gone off. It goes off only once.
    void dropNowBall(bool isGame = false) override;

    void onContactBegin(const eng::Contact& c) override;
};

}  // namespace mf
