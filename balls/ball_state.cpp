/*
 * Looks up the ball state on an object, trying the number ball before the dragon ball; a collider
 * resolves to its body's object, or to its own when it has no body.
 */
#include "balls/ball_state.h"

#include "balls/ball_control.h"
#include "dragon/dragon_ball_control.h"
#include "engine/object.h"
#include "engine/physics.h"

namespace mf {

// The result points into the component itself, so writes change the ball and the pointer must not
// outlive it.
int* ballStateOf(eng::Object* obj) {
    if (!obj) return nullptr;
    if (auto* b = obj->get<ballControl>()) return &b->ballState;
    if (auto* d = obj->get<dragonBallControl>()) return &d->ballState;
    return nullptr;
}

int* ballStateOf(eng::Shape* collider) {
    if (!collider) return nullptr;
    eng::Body* body = collider->attachedRigidbody();
    return ballStateOf(body ? body->object() : collider->object());
}

}  // namespace mf
