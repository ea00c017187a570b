// The colour ball: merges with the first live number ball (or dragon ball) it touches,
// whatever that ball's layer, raising it one layer.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class Shape;
class Body;
}  // namespace eng

namespace mf {

class ballControl;
class dragonBallControl;

class freeBallControl : public eng::Component {
public:
    freeBallControl();
    const char* typeName() const override { return "freeBallControl"; }

    // --- set by the template --------------------------------------------------------------
    eng::Body* ballRigidbody = nullptr;
    eng::Shape* ballCollider = nullptr;

    // --- state --------------------------------------------------------------------------------
    bool canVibrate = false;
    bool isCompositing = false;

    void dropNowBall();

    void onContactBegin(const eng::Contact& c) override;
    void onContactStay(const eng::Contact& c) override;

private:
    void onContact(const eng::Contact& c, bool begins);
    void moveToBro(ballControl* broBall);
    void moveToDragon(dragonBallControl* dragonBall);
    void glideOutOfPlay();
    // A blast that took the partner during the glide leaves the colour ball in play.
    void releaseClaim();
};

}  // namespace mf
