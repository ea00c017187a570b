#include "balls/ball_state.h"

#include "balls/ball_control.h"
#include "engine/object.h"
#include "engine/physics.h"
#if __has_include("dragon/dragon_ball_control.h")
#include "dragon/dragon_ball_control.h"
#define MF_HAVE_DRAGON_BALL 1
#endif

namespace mf {

int* ballStateOf(eng::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* b = obj->get<ballControl>()) return &b->ballState;
#ifdef MF_HAVE_DRAGON_BALL
    if (auto* d = obj->get<dragonBallControl>()) return &d->ballState;
#endif
    return nullptr;
}

int* ballStateOf(eng::Collider2D* collider) {
    if (!collider) return nullptr;
    eng::Rigidbody2D* body = collider->attachedRigidbody();
    return ballStateOf(body ? body->gameObject() : collider->gameObject());
}

}  // namespace mf
