// Body: what game code sets is kept here and applied by the world at its next sync.
#include "engine/engine.h"
#include "physics_internal.h"

namespace eng {

using namespace physics_detail;

namespace {
b2Body* liveBody(const BodyRec* rec) {
    return rec && rec->body && rec->body->IsEnabled() ? rec->body : nullptr;
}
}  // namespace

Body::~Body() {
    if (rec_) rec_->comp = nullptr;
}

void Body::onAttached() {
    PhysicsWorld::Impl& w = *engine().physics().impl_;
    object()->carriesPhysics_ = true;
    auto rec = std::make_unique<BodyRec>();
    rec->comp = this;
    rec->id = ++w.nextId;
    rec_ = rec.get();
    w.bodies.push_back(std::move(rec));
    ++w.bodySetVersion;  // colliders below may belong to this body now
}

void Body::onDetached() {
    if (!rec_) return;
    // Velocity and pose go with the component; the record dies at the next sync.
    rec_->comp = nullptr;
    rec_ = nullptr;
    ++engine().physics().impl_->bodySetVersion;
}

void Body::setBodyType(BodyType t) {
    ++settingEdits;
    type_ = t;
}

void Body::setSimulated(bool on) {
    ++settingEdits;
    simulated_ = on;
}

Vec2 Body::velocity() const {
    // A body switched off keeps its velocity for when it comes back.
    if (rec_ && rec_->body && !velocityDirty_) return fromB2(rec_->body->GetLinearVelocity());
    return velocity_;
}

void Body::setVelocity(Vec2 v) {
    ++settingEdits;
    velocity_ = v;
    velocityDirty_ = true;
    impulse_ = {};  // a velocity set after an impulse wins, as it would applied at once
}

float Body::angularVelocity() const {
    if (rec_ && rec_->body && !angularDirty_) return rec_->body->GetAngularVelocity() * kRad2Deg;
    return angularVelocity_;
}

void Body::setAngularVelocity(float degPerSec) {
    ++settingEdits;
    angularVelocity_ = degPerSec;
    angularDirty_ = true;
}

void Body::setGravityScale(float s) {
    ++settingEdits;
    gravityScale_ = s;
    propsDirty_ = true;
}

float Body::mass() const {
    if (mass_ > 0) return mass_;
    return rec_ && rec_->body ? rec_->body->GetMass() : 0.0f;
}

void Body::setMass(float kg) {
    ++settingEdits;
    mass_ = kg > 0 ? kg : 0;
    if (rec_) rec_->massDirty = true;
}

void Body::setLinearDrag(float d) {
    ++settingEdits;
    linearDrag_ = d;
    propsDirty_ = true;
}

void Body::setAngularDrag(float d) {
    ++settingEdits;
    angularDrag_ = d;
    propsDirty_ = true;
}

void Body::setFreezeRotation(bool on) {
    ++settingEdits;
    freezeRotation_ = on;
    propsDirty_ = true;
}

void Body::setBullet(bool on) {
    ++settingEdits;
    bullet_ = on;
    propsDirty_ = true;
}

void Body::addForce(Vec2 force) {
    ++settingEdits;
    force_ = force_ + force;
}
void Body::addImpulse(Vec2 impulse) {
    ++settingEdits;
    impulse_ = impulse_ + impulse;
}

// Only flags change: safe at any time, reports included.
void Body::wakeUp() {
    if (b2Body* b = liveBody(rec_); b && b->GetType() != b2_staticBody) {
        engine().physics().impl_->changed();
        b->SetAwake(true);
    }
}

bool Body::isAwake() const {
    b2Body* b = liveBody(rec_);
    return b && b->IsAwake();
}

}  // namespace eng
