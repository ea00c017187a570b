// Colliders: shape parameters kept on the component, fixtures made by the world's sync.
#include <cmath>

#include "engine/engine.h"
#include "physics_internal.h"

namespace eng {

using namespace physics_detail;

static_assert(b2_maxPolygonVertices == 8, "PolygonCollider2D splits pieces for 8 vertices");

// The record can outlive the component, so its pointer back is cleared. After onDetached rec_ is
// null and nothing is left to do.
Collider2D::~Collider2D() {
    if (rec_) rec_->comp = nullptr;
}

void Collider2D::onAttached() {
    PhysicsWorld::Impl& w = *engine().physics().impl_;
    auto rec = std::make_shared<ColliderRec>();
    rec->comp = this;
    rec->id = id_ = ++w.nextId;
    rec_ = rec.get();
    w.colliders.push_back(std::move(rec));
}

void Collider2D::onDetached() {
    if (!rec_) return;
    // Pairs keep the record for their exit reports; they see the collider as gone.
    rec_->comp = nullptr;
    rec_ = nullptr;
}

// Setters only mark the record, so several changes before a sync cost one flag. Before attaching
// there is no record and the value just waits in its field.
void Collider2D::shapeChanged() {
    if (rec_) rec_->dirty = true;
}

void Collider2D::setTrigger(bool on) {
    trigger_ = on;
    shapeChanged();
}

void Collider2D::setOffset(Vec2 o) {
    offset_ = o;
    shapeChanged();
}

void Collider2D::setFriction(float f) {
    friction_ = f;
    shapeChanged();
}

void Collider2D::setBounciness(float b) {
    bounciness_ = b;
    shapeChanged();
}

void Collider2D::setDensity(float d) {
    density_ = d;
    shapeChanged();
}

// Walks up on each call, own object first, so the nearest body wins; null when none is found up to
// the root.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* rb = o->get<Rigidbody2D>()) return rb;
    return nullptr;
}

// --- shapes --------------------------------------------------------------------------

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CircleCollider2D::describeShape(ShapeDesc& out) const {
    out.circle = true;
    out.center = {0, 0};
    out.radius = radius_;
}

void BoxCollider2D::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

void BoxCollider2D::describeShape(ShapeDesc& out) const {
    // fabs keeps the corners counterclockwise for negative sizes: (2, -1) gives half sizes 1 and
    // 0.5, with corners from (-1, -0.5) to (1, 0.5).
    float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    out.pieces = {{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}};
}

PolygonCollider2D::PolygonCollider2D() {
    setPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

void PolygonCollider2D::setPoints(std::vector<Vec2> pts) {
    // points_ keeps the outline as given, whatever becomes of the pieces.
    points_ = std::move(pts);
    pieces_ = decomposePolygon(points_, b2_maxPolygonVertices);
    if (pieces_.empty()) {
        std::string who = gameObject() ? " on \"" + gameObject()->name() + "\"" : "";
        Outline hull = convexHull(points_);
        // A bow tie (0,0), (1,1), (1,0), (0,1) has the unit square as its hull and collides as
        // that. Points on one line give no hull of three, so pieces_ stays empty.
        if (hull.size() >= 3) {
            logLine("PolygonCollider2D" + who + ": outline of " + std::to_string(points_.size()) +
                    " points crosses itself; using its convex hull");
            pieces_ = splitConvex(hull, b2_maxPolygonVertices);
        } else {
            logLine("PolygonCollider2D" + who + ": outline of " + std::to_string(points_.size()) +
                    " points has no area; it collides with nothing");
        }
    }
    shapeChanged();
}

void PolygonCollider2D::describeShape(ShapeDesc& out) const {
    // Copies the pieces cut in setPoints, so describing the shape does not split the outline
    // again.
    out.pieces = pieces_;
}

}  // namespace eng
