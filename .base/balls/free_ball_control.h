// The colour ball: merges with the first live number ball (or dragon ball) it touches,
// whatever that ball's layer, raising it one layer.
#pragma once

#include "balls/board_piece.h"

namespace mf {

class ballControl;
class dragonBallControl;

class freeBallControl : public boardPiece {
public:
    freeBallControl();
    const char* typeName() const override { return "freeBallControl"; }

    bool canVibrate = false;

    void dropNowBall(bool isGame = false) override;

    void onContactBegin(const eng::Contact& c) override;
    void onContactStay(const eng::Contact& c) override;

private:
    void onContact(const eng::Contact& c, bool begins);
    void moveToBro(ballControl* broBall);
    void moveToDragon(dragonBallControl* dragonBall);
};

}  // namespace mf
