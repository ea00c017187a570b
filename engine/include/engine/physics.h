// 2D physics through Box2D: bodies, colliders, trigger regions and contact reports.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    // One fixed step of `dt` scaled seconds: code moves are pushed to bodies, the world
    // steps, dynamic bodies are written back, then contact and trigger reports go out.
    void step(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
