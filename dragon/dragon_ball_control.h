// The dragon ball: the piece of dragon mode. It lives like a number ball (waiting, dropped,
// live at the dead line) but never changes its own layer: when two live dragons of one
// layer touch, the first whose contact is reported glides into the other, and the other
// gives way to a new dragon one layer up that the match controller creates in its place.
#pragma once

#include <array>

#include "data/level_table.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {
class AudioSource;
class Shape;
class Object;
class Body;
}  // namespace eng

namespace mf {

class dragonBallControl : public eng::Component {
public:
    dragonBallControl();
    const char* typeName() const override { return "dragonBallControl"; }

    // --- set by the dragon template ------------------------------------------------------
    eng::Body* ballRigidbody = nullptr;
    eng::AudioSource* audioSource = nullptr;  // the merge sound
    eng::Shape* ballCollider = nullptr;
    eng::Object* img = nullptr;  // the picture; the arrival pulse scales it
    int m_layer = 0;             // 0..8, equal to the template's name

    // --- state ---------------------------------------------------------------------------
    int ballState = -2;  // -2 not dropped, -1 dropped and not yet live, 0 live
    // Set once the ball takes part in a merge; the merge ends with its destruction.
    bool isCompositing = false;
    std::array<float, 11> ballSize = kControllerBallSize;  // indexed by m_layer
    std::array<eng::Color, 11> colors = kBallColors;

    // --- operations ------------------------------------------------------------------------
    void dropNowBall(bool isGame);
    // This ball gives way to a dragon one layer higher.
    void compositeBall();
    void playcomPar();
    void setSize();    // the arrival pulse of the picture
    void moveToMid();  // the layer-8 win move
    int getLayer() const { return m_layer; }
    void jump_jump();
    void turnGray() {}  // the gray line leaves dragons as they are

    // The mover gliding into this ball, while it glides. A mover that claims this ball
    // reports itself here, so that the claim is released should the mover vanish first.
    eng::Component* claimant() const { return claimant_.get(); }
    void claimBy(eng::Component* mover);

    // --- engine hooks ----------------------------------------------------------------------
    void update() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactStay(const eng::Contact& c) override;

private:
    void onDragonContact(const eng::Contact& c, bool begins);
    void moveToBro(dragonBallControl* broBall);
    void finishGlide(const eng::Ref<dragonBallControl>& bro);
    // The merge effect at `pos` (compositeBall reads its place before leaving the board).
    void playcomParAt(eng::Vec3 pos);
    void releaseClaim();

    eng::Ref<eng::Component> claimant_;
    bool claimPending_ = false;  // claimed by a mover that has not arrived yet
};

}  // namespace mf
