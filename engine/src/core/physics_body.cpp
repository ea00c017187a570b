// Rigidbody2D: what game code sets is kept here and applied by the world at its next sync.
#include "engine/engine.h"
#include "physics_internal.h"

namespace eng {

using namespace physics_detail;

namespace {
b2Body* liveBody(const BodyRec* rec) {
    return rec && rec->body && rec->body->IsEnabled() ? rec->body : nullptr;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (rec_) rec_->comp = nullptr;
}

void Rigidbody2D::onAttached() {
    PhysicsWorld::Impl& w = *engine().physics().impl_;
    auto rec = std::make_unique<BodyRec>();
    rec->comp = this;
    rec->id = ++w.nextId;
    rec_ = rec.get();
    w.bodies.push_back(std::move(rec));
    ++w.bodySetVersion;  // colliders below may belong to this body now
}

void Rigidbody2D::onDetached() {
    if (!rec_) return;
    // Velocity and pose go with the component; the record dies at the next sync.
    rec_->comp = nullptr;
    rec_ = nullptr;
    ++engine().physics().impl_->bodySetVersion;
}

void Rigidbody2D::setBodyType(BodyType t) {
    type_ = t;
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
}

Vec2 Rigidbody2D::velocity() const {
    // A body switched off keeps its velocity for when it comes back.
    if (rec_ && rec_->body && !velocityDirty_) return fromB2(rec_->body->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    velocityDirty_ = true;
    impulse_ = {};  // a velocity set after an impulse wins, as it would applied at once
}

float Rigidbody2D::angularVelocity() const {
    if (rec_ && rec_->body && !angularDirty_) return rec_->body->GetAngularVelocity() * kRad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degPerSec) {
    angularVelocity_ = degPerSec;
    angularDirty_ = true;
}

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    propsDirty_ = true;
}

float Rigidbody2D::mass() const {
    if (mass_ > 0) return mass_;
    return rec_ && rec_->body ? rec_->body->GetMass() : 0.0f;
}

void Rigidbody2D::setMass(float kg) {
    mass_ = kg > 0 ? kg : 0;
    if (rec_) rec_->massDirty = true;
}

void Rigidbody2D::setLinearDrag(float d) {
    linearDrag_ = d;
    propsDirty_ = true;
}

void Rigidbody2D::setAngularDrag(float d) {
    angularDrag_ = d;
    propsDirty_ = true;
}

void Rigidbody2D::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    propsDirty_ = true;
}

void Rigidbody2D::setBullet(bool on) {
    bullet_ = on;
    propsDirty_ = true;
}

void Rigidbody2D::addForce(Vec2 force) {
    force_ = force_ + force;
}
void Rigidbody2D::addImpulse(Vec2 impulse) {
    impulse_ = impulse_ + impulse;
}

// Only flags change: safe at any time, reports included.
void Rigidbody2D::wakeUp() {
    if (b2Body* b = liveBody(rec_); b && b->GetType() != b2_staticBody) b->SetAwake(true);
}

bool Rigidbody2D::isAwake() const {
    b2Body* b = liveBody(rec_);
    return b && b->IsAwake();
}

}  // namespace eng
