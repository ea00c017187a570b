/*
 * Gives PhysicsWorld an empty Impl and a step that does nothing.
 */
#include "engine/physics.h"
namespace eng {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
}  // namespace eng
