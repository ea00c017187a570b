// The colour ball: merges with the first live number ball (or dragon ball) it touches,
// whatever that ball's layer, raising it one layer.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
}  // namespace eng

namespace mf {

class ballControl;
class dragonBallControl;

class freeBallControl : public eng::Component {
public:
    freeBallControl();
    const char* typeName() const override { return "freeBallControl"; }

    // --- set by the template --------------------------------------------------------------
    eng::Rigidbody2D* ballRigidbody = nullptr;
    eng::Collider2D* ballCollider = nullptr;

    // --- state --------------------------------------------------------------------------------
    bool canVibrate = false;
    bool isCompositing = false;

    void dropNowBall();

    void onCollisionEnter2D(const eng::Collision2D& c) override;
    void onCollisionStay2D(const eng::Collision2D& c) override;

private:
    void onContact(const eng::Collision2D& c, bool begins);
    void moveToBro(ballControl* broBall);
    void moveToDragon(dragonBallControl* dragonBall);
    void glideOutOfPlay();
    // A blast that took the partner during the glide leaves the colour ball in play.
    void releaseClaim();
};

}  // namespace mf
