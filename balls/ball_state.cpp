#include "balls/ball_state.h"

#include "balls/ball_control.h"
#include "dragon/dragon_ball_control.h"
#include "engine/object.h"
#include "engine/physics.h"

namespace mf {

int* ballStateOf(eng::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* b = obj->get<ballControl>()) return &b->ballState;
    if (auto* d = obj->get<dragonBallControl>()) return &d->ballState;
    return nullptr;
}

int* ballStateOf(eng::Collider2D* collider) {
    if (!collider) return nullptr;
    eng::Rigidbody2D* body = collider->attachedRigidbody();
    return ballStateOf(body ? body->gameObject() : collider->gameObject());
}

}  // namespace mf
