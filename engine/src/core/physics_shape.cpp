// Colliders: shape parameters kept on the component, fixtures made by the world's sync.
#include <cmath>

#include "engine/engine.h"
#include "physics_internal.h"

namespace eng {

using namespace physics_detail;

static_assert(b2_maxPolygonVertices == 8, "PolygonShape splits pieces for 8 vertices");

// The world shares ownership of the record, so it stays valid here; the next sync sees the null
// `comp`, removes the fixtures and drops it.
Shape::~Shape() {
    if (rec_) rec_->comp = nullptr;
}

void Shape::onAttached() {
    PhysicsWorld::Impl& w = *engine().physics().impl_;
    object()->carriesPhysics_ = true;
    auto rec = std::make_shared<ShapeRec>();
    rec->comp = this;
    // Ids only grow, so appending keeps `colliders` in id order.
    rec->id = id_ = ++w.nextId;
    rec_ = rec.get();
    w.colliders.push_back(std::move(rec));
}

void Shape::onDetached() {
    if (!rec_) return;
    // Pairs keep the record for their exit reports; they see the collider as gone.
    rec_->comp = nullptr;
    rec_ = nullptr;
}

// Both marks are needed: the counter gets sync() past its early return, and `dirty` forces a
// rebuild even when the outline compares equal, since BodyShape holds no friction, density or
// trigger flag.
void Shape::shapeChanged() {
    ++settingEdits;
    if (rec_) rec_->dirty = true;
}

void Shape::setTrigger(bool on) {
    trigger_ = on;
    shapeChanged();
}

void Shape::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Shape::setFriction(float f) {
    friction_ = f;
    shapeChanged();
}

void Shape::setBounciness(float b) {
    bounciness_ = b;
    shapeChanged();
}

void Shape::setDensity(float d) {
    density_ = d;
    shapeChanged();
}

// The nearest Body wins, starting with the collider's own object; unlike findOwner(), this does
// not ask whether the Body has a record.
Body* Shape::attachedRigidbody() const {
    for (Object* o = object(); o; o = o->parent())
        if (auto* rb = o->get<Body>()) return rb;
    return nullptr;
}

// --- shapes --------------------------------------------------------------------------

void CircleShape::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

// Offset and scale come later, in shapeFor(): radius 0.5 under world scale (2, 3) becomes 1.5, by
// the larger axis.
void CircleShape::describeShape(ShapeDesc& out) const {
    out.circle = true;
    out.center = {0, 0};
    out.radius = radius_;
}

void BoxShape::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

void BoxShape::describeShape(ShapeDesc& out) const {
    // A negative size still gives counter-clockwise corners: (2, -1) yields half extents 1 and
    // 0.5.
    float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    out.pieces = {{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}};
}

PolygonShape::PolygonShape() {
    setPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

void PolygonShape::setPoints(std::vector<Vec2> pts) {
    points_ = std::move(pts);
    pieces_ = decomposePolygon(points_, b2_maxPolygonVertices);
    if (pieces_.empty()) {
        std::string who = object() ? " on \"" + object()->name() + "\"" : "";
        Outline hull = convexHull(points_);
        if (hull.size() >= 3) {
            logLine("PolygonShape" + who + ": outline of " + std::to_string(points_.size()) +
                    " points crosses itself; using its convex hull");
            // `points_` keeps the outline as given; only the pieces come from the hull.
            pieces_ = splitConvex(hull, b2_maxPolygonVertices);
        } else {
            logLine("PolygonShape" + who + ": outline of " + std::to_string(points_.size()) +
                    " points has no area; it collides with nothing");
        }
    }
    // Also needed when no pieces are left, so that the next rebuild takes the old fixtures away.
    shapeChanged();
}

void PolygonShape::describeShape(ShapeDesc& out) const {
    out.pieces = pieces_;
}

}  // namespace eng
