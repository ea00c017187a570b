// The bomb: goes off at its first contact with a ball of any kind; the match controller's
// playBoom removes every piece within 2 units of the blast.
#pragma once

#include "engine/component.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
}  // namespace eng

namespace mf {

class boomControl : public eng::Component {
public:
    const char* typeName() const override { return "boomControl"; }

    // --- set by the template --------------------------------------------------------------
    eng::Rigidbody2D* ballRigidbody = nullptr;
    eng::Collider2D* ballCollider = nullptr;

    bool isCompositing = false;  // gone off: it goes off only once

    void dropNowBall();

    void onCollisionEnter2D(const eng::Collision2D& c) override;
};

}  // namespace mf
