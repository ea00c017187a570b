// The world: keeping Box2D in step with the objects, stepping it, writing poses back.
#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "physics_internal.h"

namespace eng {

using namespace physics_detail;

namespace {

// Circles smaller than this would only make contacts Box2D cannot resolve.
constexpr float kMinRadius = 1e-4f;

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

float normalizeDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

// The object's own transforms from `from` up to, not including, `to`.
Mat4 chainTo(const Object* from, const Object* to) {
    Mat4 m;
    for (const Object* o = from; o && o != to; o = o->parent())
        m = Mat4::trs(o->localPosition(), o->localRotation(), o->localScale()) * m;
    return m;
}

float polygonArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
    return 0.5f * a;
}

// b2PolygonShape::Set asserts on what it cannot hull; a piece scaled down to almost
// nothing (a ball tweened from scale 0) must be left out instead.
bool usablePiece(const std::vector<b2Vec2>& piece, std::vector<b2Vec2>& out) {
    out.clear();
    for (const b2Vec2& p : piece) {
        bool near = false;
        for (const b2Vec2& q : out)
            near = near || b2DistanceSquared(p, q) <= b2_linearSlop * b2_linearSlop;
        if (!near) out.push_back(p);
    }
    return out.size() >= 3 && out.size() <= b2_maxPolygonVertices &&
           std::fabs(polygonArea(out)) > b2_linearSlop * b2_linearSlop;
}

}  // namespace

// --- PhysicsWorld ----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    if (dt <= 0) return;
    if (w.stepping) {
        logLine("PhysicsWorld: step() called from a physics report; ignored");
        return;
    }
    w.stepping = true;
    w.sync();
    for (auto& bp : w.bodies)
        if (bp->active && bp->body) {
            bp->stepFromPos = bp->body->GetPosition();
            bp->stepFromAngle = bp->body->GetAngle();
        }
    // A quiet world would come out of the step exactly as it went in: nothing moves, no
    // contact begins or ends, nothing is written back. The reports still go out.
    if (!(w.skipQuiet && w.quiet && dt == w.quietDt)) {
        w.world->Step(dt, w.velocityIterations, w.positionIterations);
        w.writeBack();
        w.quiet = w.allAsleep();
        w.quietDt = dt;
    }
    w.findStaticTriggerOverlaps();
    w.report();
    w.stepping = false;
}

void PhysicsWorld::lastStepPoses(std::vector<StepPose>& out) const {
    out.clear();
    for (const auto& bp : impl_->bodies) {
        const BodyRec& b = *bp;
        if (!b.active || !b.comp || !b.body || b.body->GetType() == b2_staticBody) continue;
        Object* obj = b.comp->object();
        if (!obj || !obj->alive() || obj->transformVersion() != b.syncedVersion) continue;
        if (b.stepFromPos == b.bodyPos && b.stepFromAngle == b.bodyAngle) continue;
        out.push_back({obj, fromB2(b.stepFromPos), fromB2(b.bodyPos), b.stepFromAngle * kRad2Deg,
                       b.bodyAngle * kRad2Deg});
    }
}

PhysicsWorld::BetweenSteps::BetweenSteps(const PhysicsWorld& world, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    std::vector<StepPose> poses;
    world.lastStepPoses(poses);
    saved_.reserve(poses.size());
    for (const StepPose& p : poses) {
        Object* obj = p.object;
        saved_.emplace_back(obj, obj->saveTransform());
        Vec2 at = p.fromPos + (p.toPos - p.fromPos) * alpha;
        float angle = p.fromAngle + (p.toAngle - p.fromAngle) * alpha;
        obj->setPosition({at.x, at.y, obj->position().z});
        // As the write-back turns it: a flat turn, or only the z angle of a 3D one.
        Quat q = obj->rotation();
        if (q.x == 0 && q.y == 0) {
            obj->setRotation(Quat::aroundZ(angle));
        } else {
            Vec3 e = obj->eulerAngles();
            obj->setEulerAngles({e.x, e.y, angle});
        }
    }
}

PhysicsWorld::BetweenSteps::~BetweenSteps() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        it->first->restoreTransform(it->second);
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->gravity);
}

void PhysicsWorld::setGravity(Vec2 g) {
    impl_->changed();
    impl_->gravity = toB2(g);
    impl_->world->SetGravity(impl_->gravity);
}

int PhysicsWorld::velocityIterations() const {
    return impl_->velocityIterations;
}
int PhysicsWorld::positionIterations() const {
    return impl_->positionIterations;
}

void PhysicsWorld::setIterations(int velocity, int position) {
    impl_->velocityIterations = std::max(1, velocity);
    impl_->positionIterations = std::max(1, position);
}

int PhysicsWorld::bodyCount() const {
    return impl_->world->GetBodyCount();
}

void PhysicsWorld::setSkipQuietSteps(bool on) {
    impl_->skipQuiet = on;
}

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (const b2Body* b = impl_->world->GetBodyList(); b; b = b->GetNext())
        n += b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake();
    return n;
}

namespace {
// Fixtures of colliders switched off or destroyed since the last step stay in Box2D
// until the next sync; queries skip them.
bool queryable(const ShapeRec* r) {
    return r && r->comp && r->comp->enabled() && r->comp->object()->activeInTree();
}
}  // namespace

std::vector<Shape*> PhysicsWorld::overlapCircle(Vec2 center, float radius) const {
    std::vector<Shape*> out;
    if (!(radius >= 0)) return out;
    b2CircleShape circle;
    circle.m_p = toB2(center);
    circle.m_radius = radius;
    b2Transform origin;
    origin.SetIdentity();
    b2AABB box;
    box.lowerBound = circle.m_p - b2Vec2(radius, radius);
    box.upperBound = circle.m_p + b2Vec2(radius, radius);
    std::vector<ShapeRec*> hits;
    queryAABB(*impl_->world, box, [&](b2Fixture* f) {
        ShapeRec* r = recOf(f);
        if (!queryable(r)) return true;
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, f->GetShape(), i, origin, f->GetBody()->GetTransform())) {
                hits.push_back(r);
                break;
            }
        return true;
    });
    std::sort(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->id < b->id; });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (ShapeRec* r : hits) out.push_back(r->comp);
    return out;
}

Shape* PhysicsWorld::overlapPoint(Vec2 point) const {
    b2Vec2 p = toB2(point);
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    ShapeRec* best = nullptr;
    queryAABB(*impl_->world, box, [&](b2Fixture* f) {
        ShapeRec* r = recOf(f);
        if (queryable(r) && (!best || r->id < best->id) && f->TestPoint(p)) best = r;
        return true;
    });
    return best ? best->comp : nullptr;
}

// --- Impl: lifetime ----------------------------------------------------------------

bool PhysicsWorld::Impl::allAsleep() const {
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) return false;
    return true;
}

PhysicsWorld::Impl::Impl() {
    world = std::make_unique<b2World>(gravity);
    world->SetContactListener(&recorder);
}

PhysicsWorld::Impl::~Impl() {
    // Components may outlive the world (the process's engine is never freed, but a
    // test's may be); they must not reach back into it.
    for (auto& b : bodies)
        if (b->comp) b->comp->rec_ = nullptr;
    for (auto& c : colliders)
        if (c->comp) c->comp->rec_ = nullptr;
    world->SetContactListener(nullptr);
    pairs.clear();
    world.reset();
}

// A rebuilt scene must simulate exactly like the first build. Box2D's broad-phase tree
// reuses freed nodes, which changes the order contacts are found in, so an emptied world
// is replaced by a fresh one.
void PhysicsWorld::Impl::resetWorld() {
    changed();
    pairs.clearContacts();
    world->SetContactListener(nullptr);
    world = std::make_unique<b2World>(gravity);
    world->SetContactListener(&recorder);
    worldUsed = false;
}

// --- Impl: sync ----------------------------------------------------------------------

void PhysicsWorld::Impl::sync() {
    bool bodiesChanged = bodySetVersion != seenBodySetVersion;
    seenBodySetVersion = bodySetVersion;

    // Whether a collider or body takes part, and whose a collider is, change only with
    // the tree (switches, activation, destroys, parents) or their own settings: a resting
    // board skips asking each of them again.
    uint64_t tree = Object::treeEpoch();
    treeUnchanged = tree == seenTreeEpoch && !bodiesChanged;
    seenTreeEpoch = tree;
    // Nothing switched, set or moved since the last sync: it would find it all in place.
    if (treeUnchanged && settingEdits == seenEdits && Object::physicsMoveEpoch() == seenMoves)
        return;

    // Colliders first: fixtures must leave bodies before those bodies go.
    for (auto& c : colliders)
        if (!treeUnchanged || c->dirty) syncColliderOwner(*c, bodiesChanged);
    std::erase_if(colliders, [](const ColliderRecPtr& c) { return !c->comp; });

    for (auto& b : bodies) {
        if (b->comp) continue;
        for (auto& c : colliders)
            if (c->owner == b.get()) {
                removeFixtures(*c);
                c->owner = nullptr;
                ++ownersEpoch;
            }
        if (b->body) {
            changed();
            world->DestroyBody(b->body);
            b->body = nullptr;
        }
    }
    std::erase_if(bodies, [](const std::unique_ptr<BodyRec>& b) { return !b->comp; });

    if (worldUsed && world->GetBodyCount() == 0) resetWorld();

    for (auto& b : bodies) syncBody(*b);
    for (auto& c : colliders) syncCollider(*c);
    for (auto& b : bodies) applyMotion(*b);
    seenEdits = settingEdits;
    seenMoves = Object::physicsMoveEpoch();
}

BodyRec* PhysicsWorld::Impl::findOwner(const Shape& c) const {
    for (Object* o = c.object(); o; o = o->parent())
        if (auto* rb = o->get<Body>(); rb && rb->rec_) return rb->rec_;
    return nullptr;
}

void PhysicsWorld::Impl::syncColliderOwner(ShapeRec& c, bool bodiesChanged) {
    if (!c.comp) {
        removeFixtures(c);
        if (c.owner) ++ownersEpoch;
        c.owner = nullptr;
        c.wanted = false;
        return;
    }
    Object* obj = c.comp->object();
    // A collider whose Body went must not keep pointing at its record.
    // Only a new parent or a body coming or going can change the owner, not a move.
    uint64_t epoch = Object::parentEpoch();
    if (bodiesChanged || c.dirty || !c.wanted || epoch != c.ownerEpoch) {
        c.ownerEpoch = epoch;
        BodyRec* owner = findOwner(*c.comp);
        if (owner != c.owner) {
            removeFixtures(c);
            c.owner = owner;
            ++ownersEpoch;
        }
    }
    c.wanted = c.comp->enabled() && obj->activeInTree();
    if (!c.wanted) removeFixtures(c);
}

void PhysicsWorld::Impl::syncBody(BodyRec& b) {
    Body& rb = *b.comp;
    Object* obj = rb.object();
    // Taking part as at the last sync, same type and settings, not moved by code.
    if (treeUnchanged && b.active && rb.simulated_ && !rb.propsDirty_ &&
        b.body->GetType() == toB2(rb.type_) && obj->transformVersion() == b.syncedVersion)
        return;
    bool want = rb.enabled() && rb.simulated_ && obj->activeInTree();
    if (!b.body) {
        b.active = false;
        if (!want) return;
        changed();
        b2BodyDef def;
        def.type = toB2(rb.type_);
        b.objPos = obj->position().xy();
        b.objRot = obj->rotation();
        b.objAngle = obj->eulerZ();
        def.position = toB2(b.objPos);
        def.angle = b.objAngle * kDeg2Rad;
        def.linearVelocity = toB2(rb.velocity_);
        def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
        def.linearDamping = rb.linearDrag_;
        def.angularDamping = rb.angularDrag_;
        def.gravityScale = rb.gravityScale_;
        def.fixedRotation = rb.freezeRotation_;
        def.bullet = rb.bullet_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        b.body = world->CreateBody(&def);
        worldUsed = true;
        rb.velocityDirty_ = rb.angularDirty_ = rb.propsDirty_ = false;
        b.syncedVersion = obj->transformVersion();
        b.bodyPos = b.body->GetPosition();
        b.bodyAngle = b.body->GetAngle();
        b.massDirty = true;
        b.active = true;
        return;
    }
    if (b.body->IsEnabled() != want) {
        changed();
        b.body->SetEnabled(want);
    }
    b.active = want;
    if (!want) return;

    b2BodyType type = toB2(rb.type_);
    if (b.body->GetType() != type) {
        changed();
        bool wasDynamic = b.body->GetType() == b2_dynamicBody;
        b.body->SetType(type);
        // A body taken out of the simulation's hands stands still until told otherwise.
        if (type == b2_kinematicBody && wasDynamic) {
            b.body->SetLinearVelocity(b2Vec2(0, 0));
            b.body->SetAngularVelocity(0);
        }
        b.massDirty = true;
    }
    if (rb.propsDirty_) {
        changed();
        b.body->SetLinearDamping(rb.linearDrag_);
        b.body->SetAngularDamping(rb.angularDrag_);
        b.body->SetGravityScale(rb.gravityScale_);
        b.body->SetFixedRotation(rb.freezeRotation_);
        b.body->SetBullet(rb.bullet_);
        rb.propsDirty_ = false;
    }

    // Code moved the object (or an ancestor): teleport, keeping the velocity.
    uint64_t v = obj->transformVersion();
    if (v == b.syncedVersion) return;
    b.syncedVersion = v;
    Vec2 pos = obj->position().xy();
    Quat rot = obj->rotation();
    if (pos == b.objPos && rot == b.objRot) return;  // only scale or z changed
    float angle = rot == b.objRot ? b.objAngle : obj->eulerZ();
    b.objPos = pos;
    b.objRot = rot;
    b.objAngle = angle;
    changed();
    wakeTouching(b.body);
    b.body->SetTransform(toB2(pos), angle * kDeg2Rad);
    b.bodyPos = b.body->GetPosition();
    b.bodyAngle = b.body->GetAngle();
    if (type != b2_staticBody) b.body->SetAwake(true);
    if (type != b2_dynamicBody) wakeOverlapping(b.body);
}

BodyShape PhysicsWorld::Impl::shapeFor(const ShapeRec& c) const {
    const Shape& col = *c.comp;
    ShapeDesc desc;
    col.describeShape(desc);
    const Object* obj = col.object();
    Vec3 scale = obj->lossyScale();
    // Into the body's frame: the body carries position and rotation, not scale.
    Mat4 m;
    if (c.owner) {
        const Object* bodyObj = c.owner->comp->object();
        m = Mat4::trs({}, Quat{}, bodyObj->lossyScale()) * chainTo(obj, bodyObj);
    } else {
        m = Mat4::trs({}, Quat{}, scale);
    }
    Vec2 off = col.offset();
    auto place = [&](Vec2 p) {
        Vec3 q = m.transformPoint({p.x + off.x, p.y + off.y, 0});
        return b2Vec2(q.x, q.y);
    };
    BodyShape out;
    if (desc.circle) {
        out.circle = true;
        out.center = place(desc.center);
        out.radius = desc.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return out;
    }
    for (const Outline& piece : desc.pieces) {
        std::vector<b2Vec2> pts;
        for (Vec2 p : piece) pts.push_back(place(p));
        out.pieces.push_back(std::move(pts));
    }
    return out;
}

void PhysicsWorld::Impl::syncCollider(ShapeRec& c) {
    if (!c.comp || !c.wanted) return;
    Object* obj = c.comp->object();
    if (c.owner && !c.owner->body) return;  // its Body has not been simulated yet
    uint64_t v = obj->transformVersion();
    bool moved = v != c.seenVersion;
    b2Body* target = c.owner ? c.owner->body : c.staticBody;
    if (!c.dirty && !moved && c.builtOn && c.builtOn == target) return;
    c.seenVersion = v;
    // On its body's own object, a collider keeps its shape through moves and turns: only
    // a new scale reshapes it (a rolling, spinning ball is not rebuilt every step).
    bool onBodyObject = c.owner && c.owner->comp && c.owner->comp->object() == obj;
    Vec3 scale = obj->lossyScale();
    if (!c.dirty && onBodyObject && c.builtOn == target && scale == c.builtScale) return;
    c.builtScale = scale;
    BodyShape shape = shapeFor(c);

    if (!c.owner) {
        // A static collider carries its own body at its object's pose.
        b2Vec2 pos = toB2(obj->position().xy());
        float angle = obj->eulerZ() * kDeg2Rad;
        if (!c.staticBody) {
            changed();
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = pos;
            def.angle = angle;
            c.staticBody = world->CreateBody(&def);
            worldUsed = true;
        } else if (!(pos == c.staticBody->GetPosition()) || angle != c.staticBody->GetAngle()) {
            changed();
            wakeTouching(c.staticBody);
            c.staticBody->SetTransform(pos, angle);
            wakeOverlapping(c.staticBody);
        }
        target = c.staticBody;
    }
    if (!c.dirty && c.builtOn == target && resizeCircle(c, shape)) return;
    if (c.dirty || c.builtOn != target || !(shape == c.shape)) buildFixtures(c, target, shape);
    c.dirty = false;
}

// A growing ball changes only its circle: resized in place it keeps its contacts (and
// their warm start) instead of ending and beginning them again at every step.
bool PhysicsWorld::Impl::resizeCircle(ShapeRec& c, const BodyShape& shape) {
    // A static body's proxies are never refitted: it is rebuilt instead.
    if (!shape.circle || !c.shape.circle || c.fixtures.size() != 1 || shape == c.shape ||
        shape.radius < kMinRadius || c.builtOn->GetType() == b2_staticBody)
        return false;
    changed();
    auto* circle = static_cast<b2CircleShape*>(c.fixtures[0]->GetShape());
    circle->m_p = shape.center;
    circle->m_radius = shape.radius;
    c.shape = shape;
    if (c.owner) c.owner->massDirty = true;
    // Awake, the body's proxy is refitted to the new size at the end of the step.
    c.builtOn->SetAwake(true);
    return true;
}

void PhysicsWorld::Impl::buildFixtures(ShapeRec& c, b2Body* body, const BodyShape& shape) {
    changed();
    if (c.builtOn)
        for (b2Fixture* f : c.fixtures) c.builtOn->DestroyFixture(f);
    c.fixtures.clear();
    const Shape& col = *c.comp;
    b2FixtureDef def;
    def.friction = col.friction();
    def.restitution = col.bounciness();
    def.density = col.density();
    def.isSensor = col.isTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    if (shape.circle) {
        if (shape.radius >= kMinRadius) {
            b2CircleShape s;
            s.m_p = shape.center;
            s.m_radius = shape.radius;
            def.shape = &s;
            c.fixtures.push_back(body->CreateFixture(&def));
        }
    } else {
        std::vector<b2Vec2> pts;
        for (const auto& piece : shape.pieces) {
            if (!usablePiece(piece, pts)) continue;
            b2PolygonShape s;
            s.Set(pts.data(), int32(pts.size()));
            def.shape = &s;
            c.fixtures.push_back(body->CreateFixture(&def));
        }
    }
    c.shape = shape;
    c.builtOn = body;
    if (c.owner) c.owner->massDirty = true;
    // A reshaped body settles again; a new static shape wakes what now rests on it.
    if (body->GetType() != b2_staticBody)
        body->SetAwake(true);
    else
        wakeOverlapping(body);
}

void PhysicsWorld::Impl::removeFixtures(ShapeRec& c) {
    // Box2D wakes both sides of every touching contact it destroys here.
    if (c.staticBody || c.builtOn) changed();
    if (c.staticBody) {
        world->DestroyBody(c.staticBody);  // its fixtures go with it
        c.staticBody = nullptr;
    } else if (c.builtOn) {
        for (b2Fixture* f : c.fixtures) c.builtOn->DestroyFixture(f);
        if (c.builtOn->GetType() != b2_staticBody) c.builtOn->SetAwake(true);  // lighter now
        if (c.owner) c.owner->massDirty = true;
    }
    c.fixtures.clear();
    c.builtOn = nullptr;
    c.shape = {};
}

void PhysicsWorld::Impl::applyMotion(BodyRec& b) {
    Body& rb = *b.comp;
    if (!b.active) {
        // Forces do not wait for a body that is switched off; a set velocity does.
        rb.force_ = {};
        rb.impulse_ = {};
        return;
    }
    b2Body* body = b.body;
    bool dynamic = body->GetType() == b2_dynamicBody;
    if (b.massDirty) {
        changed();
        b.massDirty = false;
        if (rb.mass_ > 0 && dynamic) {
            b2MassData md;
            body->GetMassData(&md);
            float k = md.mass > 0 ? rb.mass_ / md.mass : 1.0f;
            md.mass = rb.mass_;
            md.I *= k;
            body->SetMassData(&md);
        } else if (dynamic) {
            body->ResetMassData();
        }
        // Box2D gives a body without shape (all colliders off) no mass, and gravity acts
        // through the mass: such a body would hang in the air.
        if (dynamic && body->GetMass() <= 0) {
            b2MassData md;
            md.mass = rb.mass_ > 0 ? rb.mass_ : 1.0f;
            md.center = b2Vec2(0, 0);
            md.I = 0;
            body->SetMassData(&md);
        }
    }
    if (rb.velocityDirty_) {
        changed();
        body->SetLinearVelocity(toB2(rb.velocity_));
        rb.velocityDirty_ = false;
    }
    if (rb.angularDirty_) {
        changed();
        body->SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
        rb.angularDirty_ = false;
    }
    if (dynamic && !(rb.force_ == Vec2{})) {
        changed();
        body->ApplyForceToCenter(toB2(rb.force_), true);
    }
    if (dynamic && !(rb.impulse_ == Vec2{})) {
        changed();
        body->ApplyLinearImpulseToCenter(toB2(rb.impulse_), true);
    }
    rb.force_ = {};
    rb.impulse_ = {};
}

// Before a teleport. Box2D wakes the partners of contacts it destroys (a body switched
// off, retyped or losing fixtures), but SetTransform leaves a sleeping partner hanging.
void PhysicsWorld::Impl::wakeTouching(b2Body* body) {
    changed();
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
}

// Box2D only updates contacts of awake bodies, so a static or kinematic shape moved or
// made under a sleeping ball would never push it.
void PhysicsWorld::Impl::wakeOverlapping(b2Body* body) {
    changed();
    if (!body->IsEnabled()) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
            queryAABB(*world, box, [&](b2Fixture* g) {
                b2Body* other = g->GetBody();
                if (other != body && other->GetType() != b2_staticBody) other->SetAwake(true);
                return true;
            });
        }
}

// --- Impl: write-back ----------------------------------------------------------------

void PhysicsWorld::Impl::writeBack() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        b.wrote = false;
        if (!b.active || !b.comp || b.body->GetType() == b2_staticBody) continue;
        b2Vec2 pos = b.body->GetPosition();
        float angle = b.body->GetAngle();
        if (pos == b.bodyPos && angle == b.bodyAngle) continue;
        Object* obj = b.comp->object();
        if (!(pos == b.bodyPos)) {
            obj->setPosition({pos.x, pos.y, obj->position().z});
            b.objPos = obj->position().xy();  // as read back, so a later sync sees no move
        }
        if (angle != b.bodyAngle) {
            b.objAngle = normalizeDegrees(angle * kRad2Deg);
            // The world turn as the object's world cache makes it, without the matrix a
            // moved object would otherwise remake twice here for a turn alone.
            const Object* parent = obj->parent();
            auto worldTurn = [&] {
                return parent ? parent->rotation() * obj->localRotation() : obj->localRotation();
            };
            Quat q = worldTurn();
            if (q.x == 0 && q.y == 0) {
                obj->setRotation(Quat::aroundZ(b.objAngle));  // the usual, flat case
            } else {
                Vec3 e = obj->eulerAngles();
                obj->setEulerAngles({e.x, e.y, b.objAngle});
            }
            b.objRot = worldTurn();
        }
        b.bodyPos = pos;
        b.bodyAngle = angle;
        // Our own write is not a code move.
        b.syncedVersion = obj->transformVersion();
        b.wrote = true;
    }
    for (auto& c : colliders)
        if (c->comp && c->wanted && c->owner && c->owner->wrote)
            c->seenVersion = c->comp->object()->transformVersion();
}

}  // namespace eng
