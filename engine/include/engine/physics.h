// 2D physics through Box2D: bodies, colliders, trigger regions and contact reports.
//
// Frame model. The engine calls PhysicsWorld::step() with the fixed step (0.02 s of
// scaled time), 0..n times per frame after the per-frame hooks. Each step:
//   1. sync: components created, destroyed, switched on or off, reshaped or rescaled since
//      the last step are applied to Box2D; every body whose object's transform was set in
//      code (itself or an ancestor) is teleported there, keeping its velocity;
//   2. the Box2D world steps (velocity / position iterations 8 / 3 by default);
//   3. dynamic and kinematic bodies write their world x, y and z angle back to their
//      objects (z position and x / y angles are kept);
//   4. contact and trigger reports go out (see "Report order" below).
// Nothing touches Box2D while it runs: component setters only record what they want and
// the next sync applies it, so reports may destroy objects, switch body types, disable
// colliders, rescale or create bodies freely. Sleeping bodies keep reporting their contacts.
//
// Determinism: bodies and fixtures are made in creation order, reports go out in id order
// and, once every body is gone (a scene change), Box2D's world is replaced by a fresh one,
// so the same scene built again runs bit-identically.
//
// Shapes follow the object's world (lossy) scale: a circle's radius is multiplied by
// max(|sx|, |sy|), boxes and polygons by (sx, sy). A scale change rebuilds the fixtures at
// the next step; a touching pair stays touching through the rebuild (no second enter).
//
// A collider belongs to the Body on its own object or on the nearest ancestor; with
// none it stands alone as a static collider at its object's transform.
//
// Report order. Every pair is identified by its two colliders' ids (creation order,
// Shape::physicsId()). After each step the pairs are visited in ascending
// (lower id, higher id) order; for each pair the lower-id side is told first, then the
// higher-id side. A side is told through every live, active and enabled component of
// the object holding its Body, then (if it is a different object) of the object
// holding the collider itself, in component order. Contact describes the other side;
// its object is the other side's Body object when it has one, so a ball hears of the
// ball it touched, not of a child shape; else the other shape's object.
//   - Solid pairs (neither collider a trigger): onContactBegin in the first step
//     they touch, onContactStay in every later step while they touch.
//   - Trigger pairs (either collider a trigger): onSensorEnter, then onSensorStay
//     each later step, then onSensorExit once they separate, or when either side is
//     disabled, deactivated, destroyed or stops being simulated (that exit arrives at the
//     next step). Exits go only to live sides that heard the enter; the `other` argument of
//     an exit is null when that other collider has been destroyed. Triggers see dynamic
//     bodies, kinematic bodies and static colliders: a kinematic side is tested against
//     static and kinematic ones too (Box2D alone would not), static against static is not.
//   - When a side's collider or object is destroyed during the reports, that pair gets
//     no further callbacks. A collider switched off during the reports keeps receiving
//     this step's remaining reports (so both sides of a pair always hear of it) and
//     leaves at the next step.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

namespace physics_detail {
struct BodyRec;
struct ShapeRec;
struct ShapeDesc;
}  // namespace physics_detail

enum class BodyType { Dynamic, Kinematic, Static };

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of `dt` scaled seconds: sync, step, write-back, reports (see above).
    void step(float dt);

    Vec2 gravity() const;
    void setGravity(Vec2 g);  // default (0, -9.81)
    int velocityIterations() const;
    int positionIterations() const;
    void setIterations(int velocity, int position);

    // Colliders overlapping the circle / containing the point, triggers included, at their
    // poses of the last step (colliders made since then join at the next step; those
    // switched off or destroyed since are left out at once). overlapCircle is sorted by
    // physicsId(); overlapPoint gives the lowest-id collider or null.
    std::vector<Shape*> overlapCircle(Vec2 center, float radius) const;
    Shape* overlapPoint(Vec2 point) const;

    // Where each moving body stood before and after the last step, for drawing in
    // between. Bodies that code has placed since then are left out: they are drawn
    // where they were put.
    struct StepPose {
        Object* object = nullptr;
        Vec2 fromPos, toPos;
        float fromAngle = 0, toAngle = 0;  // degrees
    };
    void lastStepPoses(std::vector<StepPose>& out) const;

    // While it lives, every body of lastStepPoses stands `alpha` (0..1) of the way from
    // its pose before the last step to its pose after it, so a frame drawn between steps
    // shows smooth motion; on destruction every transform is put back exactly.
    class BetweenSteps {
    public:
        BetweenSteps(const PhysicsWorld& world, float alpha);
        ~BetweenSteps();
        BetweenSteps(const BetweenSteps&) = delete;
        BetweenSteps& operator=(const BetweenSteps&) = delete;

    private:
        std::vector<std::pair<Object*, Object::SavedTransform>> saved_;
    };

    // Box2D bodies currently alive (static colliders count one each). For tests and tools.
    int bodyCount() const;
    int awakeBodyCount() const;  // dynamic and kinematic bodies Box2D is simulating
    // Steps of a world where every body sleeps and nothing changed leave Box2D out, as
    // it would change nothing; off, every step runs it (tests compare the two).
    void setSkipQuietSteps(bool on);

    struct Impl;

private:
    friend class Body;
    friend class Shape;
    std::unique_ptr<Impl> impl_;
};

class Body : public Component {
public:
    Body() = default;
    ~Body() override;
    const char* typeName() const override { return "Body"; }

    // Switchable at any time; applied at the next step. A body made kinematic stops
    // (velocity zeroed) until given a velocity; a static body never moves by itself.
    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType t);
    // False: the body and its colliders take no part until switched back on. A disabled
    // component (setEnabled(false)) counts the same.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    // Set values take effect at the next step and read back at once.
    Vec2 velocity() const;  // world units per second
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void setAngularVelocity(float degPerSec);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    // Mass in kilograms. By default it follows the colliders (density × area); setMass
    // with a value > 0 fixes it (inertia scaled to match), <= 0 returns to automatic.
    float mass() const;
    void setMass(float kg);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }  // default 0.05
    void setAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    // Continuous collision against other dynamic bodies too (dynamic against static and
    // kinematic is always continuous).
    bool bullet() const { return bullet_; }
    void setBullet(bool on);

    // Force in newtons over the next step; impulse in N·s applied at the next step.
    void addForce(Vec2 force);
    void addImpulse(Vec2 impulse);
    void wakeUp();
    bool isAwake() const;

private:
    friend struct PhysicsWorld::Impl;
    void onAttached() override;
    void onDetached() override;

    physics_detail::BodyRec* rec_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    bool simulated_ = true;
    Vec2 velocity_;
    float angularVelocity_ = 0;   // degrees per second
    bool velocityDirty_ = false;  // set in code since the last step
    bool angularDirty_ = false;
    float gravityScale_ = 1;
    float mass_ = 0;  // <= 0: automatic
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool bullet_ = false;
    bool propsDirty_ = true;
    Vec2 force_;
    Vec2 impulse_;
};

class Shape : public Component {
public:
    ~Shape() override;
    const char* typeName() const override { return "Shape"; }

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    Vec2 offset() const { return offset_; }  // in the object's local space (scaled)
    void setOffset(Vec2 o);
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    float density() const { return density_; }
    void setDensity(float d);

    // The Body this collider moves with: on its object or the nearest ancestor.
    Body* attachedRigidbody() const;
    // Creation order among bodies and colliders; fixes the report order. 0 until attached.
    uint64_t physicsId() const { return id_; }

protected:
    Shape() = default;
    // Subclasses call this when their shape parameters change.
    void shapeChanged();

private:
    friend struct PhysicsWorld::Impl;
    void onAttached() override;
    void onDetached() override;
    // The shape in the object's local space, before offset and scale.
    virtual void describeShape(physics_detail::ShapeDesc& out) const = 0;

    physics_detail::ShapeRec* rec_ = nullptr;
    uint64_t id_ = 0;
    bool trigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
};

class CircleShape : public Shape {
public:
    const char* typeName() const override { return "CircleShape"; }
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    void describeShape(physics_detail::ShapeDesc& out) const override;
    float radius_ = 0.5f;
};

class BoxShape : public Shape {
public:
    const char* typeName() const override { return "BoxShape"; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);

private:
    void describeShape(physics_detail::ShapeDesc& out) const override;
    Vec2 size_{1, 1};
};

// An outline of any winding. Convex outlines are used as they are; concave ones are cut
// into convex pieces; pieces of more than 8 vertices are split further. A
// self-intersecting or degenerate outline is replaced by its convex hull (logged).
// Default: the unit square.
class PolygonShape : public Shape {
public:
    PolygonShape();
    const char* typeName() const override { return "PolygonShape"; }
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> pts);
    // The convex pieces the outline was cut into (local space, before offset and scale).
    const std::vector<std::vector<Vec2>>& pieces() const { return pieces_; }

private:
    void describeShape(physics_detail::ShapeDesc& out) const override;
    std::vector<Vec2> points_;
    std::vector<std::vector<Vec2>> pieces_;
};

}  // namespace eng
