// Physics internals: what the world keeps per body and collider, and the Box2D side.
#pragma once

#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/object.h"
#include "engine/physics.h"
#include "physics_polygon.h"

namespace eng::physics_detail {

// A collider's shape in its object's local space, as its subclass describes it.
struct ShapeDesc {
    bool circle = false;
    Vec2 center;  // circle centre
    float radius = 0;
    std::vector<Outline> pieces;  // convex pieces otherwise
};

// The same shape in its Box2D body's frame, world units: what its fixtures are made of.
// Kept so that a transform change that leaves the shape alone rebuilds nothing.
struct BodyShape {
    bool circle = false;
    b2Vec2 center{0, 0};
    float radius = 0;
    std::vector<std::vector<b2Vec2>> pieces;
    bool operator==(const BodyShape&) const = default;
};

// World-side record of a Body. Outlives its component until the next sync, so
// colliders and reports can still ask about it after a destroy.
struct BodyRec {
    Body* comp = nullptr;  // null once the component is gone
    uint64_t id = 0;
    b2Body* body = nullptr;
    bool active = false;             // took part at the last sync
    bool massDirty = false;          // fixtures, type or mass changed: reapply a fixed mass
    uint64_t syncedVersion = ~0ull;  // the object's transform version at the last sync
    Vec2 objPos;                     // what the object had (or was given) at the last sync
    float objAngle = 0;              // degrees
    Quat objRot;                     // the object's world rotation objAngle was read from
    b2Vec2 bodyPos{0, 0};            // the body's pose at the last write-back
    float bodyAngle = 0;             // radians
    bool wrote = false;              // wrote its pose back in this step
    b2Vec2 stepFromPos{0, 0};        // the body's pose when the last step began
    float stepFromAngle = 0;         // radians
};

// Bumped by every setter of a Body or collider: a sync with none since the last one, on
// an unchanged tree where nothing that carries physics moved, has nothing to do.
inline uint64_t settingEdits = 0;

// What one side of a pair tells for the kind of report it heard last (collision enter,
// collision stay, trigger), resolved while the tree and the colliders' owners stay as
// they were: the active, enabled components that hear it, and what they are told of the
// other side. Kept in the pair itself, so a resting pile's stays walk one flat list and
// touch little else.
struct Listeners {
    static constexpr int kInline = 1;  // more hearing components: listed beside the pair
    uint64_t stamp = ~0ull;            // Object::treeEpoch() + the world's ownersEpoch then
    int8_t kind = -1;
    uint8_t count = 0;      // components listed
    bool overflow = false;  // more hearing components than room: all listed in `more`
    Component* comps[kInline] = {};
    // The other side as the report describes it.
    Shape* otherCollider = nullptr;
    Body* otherBody = nullptr;
    Object* otherObject = nullptr;
    Contact::Memo memo;  // the listeners' look-up of a component of the other side
};

// Where the listed components sit among their objects', for going on exactly after a
// callback changed the tree: only read then.
struct ListenerPlaces {
    Object* audience[2] = {nullptr, nullptr};  // the Body's object, then the collider's own
    uint8_t audienceCount = 0;
    uint32_t componentCount[2] = {0, 0};
    struct Place {
        uint32_t index = 0;    // among its audience object's components
        uint8_t audience = 0;  // which audience object
    } places[Listeners::kInline];
    std::vector<std::pair<Component*, Place>> more;  // all of them, when they overflow
};

struct ShapeRec : std::enable_shared_from_this<ShapeRec> {
    Shape* comp = nullptr;  // null once the component is gone
    uint64_t id = 0;
    BodyRec* owner = nullptr;      // its Body's record; null: a static collider
    b2Body* staticBody = nullptr;  // the body of a static collider
    b2Body* builtOn = nullptr;     // body the fixtures were made on; null: none made
    std::vector<b2Fixture*> fixtures;
    BodyShape shape;
    bool wanted = false;           // enabled and active at the last sync
    bool dirty = true;             // parameters changed since the fixtures were made
    uint64_t seenVersion = ~0ull;  // the object's transform version at the last sync
    uint64_t ownerEpoch = ~0ull;   // the tree's shape when the owner was last looked up
    Vec3 builtScale;               // the object's world scale at the last reshape check
};

using ColliderRecPtr = std::shared_ptr<ShapeRec>;

inline ShapeRec* recOf(b2Fixture* f) {
    return reinterpret_cast<ShapeRec*>(f->GetUserData().pointer);
}

// Two colliders that touch (or touched at the last report). Keyed by (lower id, higher
// id, trigger) so the reports come out in id order.
using PairKey = std::tuple<uint64_t, uint64_t, bool>;

// clang-tidy sees a name the compiler makes up for the alignment here, not ours.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
struct alignas(64) ContactPair {
    // What every report reads comes first, in two cache lines: a resting pile walks them
    // all. Both sides had colliders at this tree epoch: a collider goes only with a change
    // to the tree, so a pair need not look again until it changes.
    uint64_t bothEpoch = ~0ull;
    bool hasContacts = false;  // `contacts` is not empty
    bool trigger = false;
    bool began = false;                   // a contact began this step (it may have ended)
    bool overlap = false;                 // the no-dynamic-body trigger pass saw them
    bool reported = false;                // reported as touching at the last step
    bool toldLo = false, toldHi = false;  // each side heard the enter (owed an exit)
    bool gone = false;                    // no longer touching: leaves after the reports
    bool manifoldRead = false;            // point and normal were read with the poses below
    Listeners told[2];                    // lo's, hi's
    // The rest.
    std::vector<b2Contact*> contacts;  // touching Box2D contacts between them
    ColliderRecPtr lo, hi;             // by id
    PairKey key;
    ListenerPlaces places[2];
    b2Vec2 point{0, 0}, normal{0, 0};  // normal from lo to hi, from the latest manifold
    b2Contact* readFrom = nullptr;     // the contact it was read from
    b2Transform readPoseA, readPoseB;  // and its bodies' poses then
};

// The touching pairs, flat and in key order for the reports that walk them every step;
// an index finds a pair by key for Box2D's begin and end calls.
class PairSet {
public:
    // The pair of these two colliders, made if new (references are good until the next
    // pair is made).
    ContactPair& get(ShapeRec& a, ShapeRec& b, bool trigger);
    ContactPair* find(const PairKey& key);
    // Every pair in key order; pairs made since the last call are sorted in first.
    std::vector<ContactPair>& ordered();
    void removeGone();
    void clearContacts();
    void clear();

private:
    void reindex();
    std::vector<ContactPair> list_;
    std::map<PairKey, size_t> index_;
    bool unsorted_ = false;
};

// Keeps the touching set. Box2D calls it inside Step and while bodies and fixtures are
// destroyed; it only records, it never calls game code.
class ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(PairSet& pairs) : pairs_(pairs) {}
    void BeginContact(b2Contact* c) override;
    void EndContact(b2Contact* c) override;

private:
    PairSet& pairs_;
};

}  // namespace eng::physics_detail

namespace eng {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // --- sync (physics_world.cpp) --------------------------------------------------
    void sync();
    void syncColliderOwner(physics_detail::ShapeRec& c, bool bodiesChanged);
    void syncBody(physics_detail::BodyRec& b);
    void syncCollider(physics_detail::ShapeRec& c);
    void applyMotion(physics_detail::BodyRec& b);
    void writeBack();
    void removeFixtures(physics_detail::ShapeRec& c);
    void buildFixtures(physics_detail::ShapeRec& c, b2Body* body,
                       const physics_detail::BodyShape& shape);
    bool resizeCircle(physics_detail::ShapeRec& c, const physics_detail::BodyShape& shape);
    physics_detail::BodyRec* findOwner(const Shape& c) const;
    physics_detail::BodyShape shapeFor(const physics_detail::ShapeRec& c) const;
    void resetWorld();
    void wakeTouching(b2Body* body);
    void wakeOverlapping(b2Body* body);

    // --- reports (physics_contacts.cpp) --------------------------------------------
    void findStaticTriggerOverlaps();
    void report();

    std::unique_ptr<b2World> world;
    physics_detail::PairSet pairs;
    physics_detail::ContactRecorder recorder{pairs};
    std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;  // in id order
    std::vector<physics_detail::ColliderRecPtr> colliders;         // in id order
    b2Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    uint64_t nextId = 0;
    uint64_t bodySetVersion = 0;  // bumped when a Body comes or goes
    uint64_t seenBodySetVersion = ~0ull;
    uint64_t seenTreeEpoch = ~0ull;  // Object::treeEpoch() at the last sync
    bool treeUnchanged = false;      // since the sync before
    uint64_t ownersEpoch = 0;        // bumped whenever a collider's owner changes
    uint64_t seenEdits = ~0ull;      // settingEdits at the end of the last sync
    uint64_t seenMoves = ~0ull;      // Object::physicsMoveEpoch() then
    bool worldUsed = false;          // something was made since the world was created
    bool stepping = false;           // inside step(): a nested step is refused

    // Box2D changes nothing in a step where every body sleeps and nothing was asked of it
    // since it last looked: such a step is left out (a resting board costs little). Every
    // call that changes Box2D's state, wakes included, goes through changed().
    bool quiet = false;  // every simulated body asleep, nothing changed since that was seen
    float quietDt = 0;   // the step quiet was seen after (the next step must match it)
    bool skipQuiet = true;
    void changed() { quiet = false; }
    bool allAsleep() const;
};

}  // namespace eng

namespace eng::physics_detail {

// b2World::QueryAABB with a lambda: `fn(b2Fixture*)` returns false to stop.
template <class F>
void queryAABB(const b2World& world, const b2AABB& box, F fn) {
    struct Callback : b2QueryCallback {
        F& fn;
        explicit Callback(F& f) : fn(f) {}
        bool ReportFixture(b2Fixture* f) override { return fn(f); }
    } cb(fn);
    world.QueryAABB(&cb, box);
}

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace eng::physics_detail
