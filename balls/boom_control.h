// The bomb: goes off at its first contact with a ball of any kind; the match controller's
// playBoom removes every piece within 2 units of the blast.
#pragma once

#include "engine/component.h"

namespace eng {
class Shape;
class Body;
}  // namespace eng

namespace mf {

class boomControl : public eng::Component {
public:
    const char* typeName() const override { return "boomControl"; }

    // --- set by the template --------------------------------------------------------------
    eng::Body* ballRigidbody = nullptr;
    eng::Shape* ballCollider = nullptr;

    bool isCompositing = false;  // gone off: it goes off only once

    void dropNowBall();

    void onContactBegin(const eng::Contact& c) override;
};

}  // namespace mf
