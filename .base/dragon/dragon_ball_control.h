// The dragon ball: the piece of dragon mode. It lives like a number ball (waiting, dropped,
// live at the dead line) but never changes its own layer: when two live dragons of one
// layer touch, the first whose contact is reported glides into the other, and the other
// gives way to a new dragon one layer up that the match controller creates in its place.
#pragma once

#include <array>

#include "balls/board_piece.h"
#include "data/level_table.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {
class AudioSource;
class Object;
}  // namespace eng

namespace mf {

class dragonBallControl : public boardPiece {
public:
    dragonBallControl();
    const char* typeName() const override { return "dragonBallControl"; }

    // --- set by the dragon template ------------------------------------------------------
    eng::AudioSource* audioSource = nullptr;  // the merge sound
    eng::Object* img = nullptr;               // the picture; the arrival pulse scales it
    // m_layer: 0..8, equal to the template's name. Once the ball takes part in a merge
    // (isCompositing) the merge ends with its destruction.

    // --- state ---------------------------------------------------------------------------
    std::array<float, 11> ballSize = kControllerBallSize;  // indexed by m_layer
    std::array<eng::Color, 11> colors = kBallColors;

    // --- operations ------------------------------------------------------------------------
    void dropNowBall(bool isGame) override;
    // This ball gives way to a dragon one layer higher.
    void compositeBall();
    void playcomPar();
    void setSize();    // the arrival pulse of the picture
    void moveToMid();  // the layer-8 win move
    void jump_jump();
    void turnGray() {}  // the gray line leaves dragons as they are

    // --- engine hooks ----------------------------------------------------------------------
    void update() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactStay(const eng::Contact& c) override;

private:
    void onDragonContact(const eng::Contact& c, bool begins);
    void moveToBro(dragonBallControl* broBall);
    // The merge effect at `pos` (compositeBall reads its place before leaving the board).
    void playcomParAt(eng::Vec3 pos);
};

}  // namespace mf
