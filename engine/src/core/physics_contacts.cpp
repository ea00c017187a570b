// The touching set and the contact and trigger reports made from it.
#include <algorithm>

#include "physics_internal.h"

namespace eng {

using namespace physics_detail;

namespace physics_detail {

ContactPair& PairSet::get(ShapeRec& a, ShapeRec& b, bool trigger) {
    ShapeRec& lo = a.id < b.id ? a : b;
    ShapeRec& hi = a.id < b.id ? b : a;
    PairKey key{lo.id, hi.id, trigger};
    auto [it, fresh] = index_.try_emplace(key, list_.size());
    if (!fresh) return list_[it->second];
    ContactPair& p = list_.emplace_back();
    p.key = key;
    p.lo = lo.shared_from_this();
    p.hi = hi.shared_from_this();
    p.trigger = trigger;
    unsorted_ = true;
    return p;
}

ContactPair* PairSet::find(const PairKey& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &list_[it->second];
}

std::vector<ContactPair>& PairSet::ordered() {
    if (unsorted_) {
        std::sort(list_.begin(), list_.end(),
                  [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
        reindex();
        unsorted_ = false;
    }
    return list_;
}

void PairSet::removeGone() {
    std::erase_if(list_, [](const ContactPair& p) { return p.gone; });
    reindex();
}

void PairSet::clearContacts() {
    for (ContactPair& p : list_) {
        p.contacts.clear();
        p.hasContacts = false;
    }
}

void PairSet::clear() {
    list_.clear();
    index_.clear();
    unsorted_ = false;
}

void PairSet::reindex() {
    index_.clear();
    for (size_t i = 0; i < list_.size(); ++i) index_.emplace_hint(index_.end(), list_[i].key, i);
}

namespace {

bool isTriggerContact(const b2Contact* c) {
    return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
}

// A point (mean of the manifold's) and the normal turned to point from lo to hi.
void readManifold(b2Contact* c, ContactPair& p) {
    int n = c->GetManifold()->pointCount;
    if (n == 0) return;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    b2Vec2 point(0, 0);
    for (int i = 0; i < n; ++i) point += wm.points[i];
    p.point = (1.0f / float(n)) * point;
    p.normal = recOf(c->GetFixtureA()) == p.lo.get() ? wm.normal : -wm.normal;
    p.manifoldRead = true;
    p.readFrom = c;
    p.readPoseA = c->GetFixtureA()->GetBody()->GetTransform();
    p.readPoseB = c->GetFixtureB()->GetBody()->GetTransform();
}

bool samePose(const b2Transform& a, const b2Transform& b) {
    return a.p == b.p && a.q.s == b.q.s && a.q.c == b.q.c;
}

// A manifold changes only when its bodies move: a resting pile's stays read nothing.
bool movedSinceRead(b2Contact* c, const ContactPair& p) {
    return c != p.readFrom || !samePose(c->GetFixtureA()->GetBody()->GetTransform(), p.readPoseA) ||
           !samePose(c->GetFixtureB()->GetBody()->GetTransform(), p.readPoseB);
}

}  // namespace

void ContactRecorder::BeginContact(b2Contact* c) {
    ShapeRec* a = recOf(c->GetFixtureA());
    ShapeRec* b = recOf(c->GetFixtureB());
    if (!a || !b || a == b) return;
    ContactPair& p = pairs_.get(*a, *b, isTriggerContact(c));
    p.contacts.push_back(c);
    p.hasContacts = true;
    p.began = true;
    if (!p.trigger) readManifold(c, p);
}

void ContactRecorder::EndContact(b2Contact* c) {
    ShapeRec* a = recOf(c->GetFixtureA());
    ShapeRec* b = recOf(c->GetFixtureB());
    if (!a || !b || a == b) return;
    ContactPair* p =
        pairs_.find(PairKey{std::min(a->id, b->id), std::max(a->id, b->id), isTriggerContact(c)});
    if (p) {
        std::erase(p->contacts, c);
        p->hasContacts = !p->contacts.empty();
    }
}

}  // namespace physics_detail

// Box2D makes no contacts between two bodies that are both non-dynamic, but a kinematic
// trigger must still notice static and kinematic colliders (and the reverse).
void PhysicsWorld::Impl::findStaticTriggerOverlaps() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.active || !b.comp || b.body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext()) {
            ShapeRec* a = recOf(f);
            if (!a) continue;
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                queryAABB(*world, f->GetAABB(i), [&](b2Fixture* g) {
                    b2Body* other = g->GetBody();
                    ShapeRec* r = recOf(g);
                    if (!r || r == a || other == b.body || other->GetType() == b2_dynamicBody)
                        return true;
                    if (!f->IsSensor() && !g->IsSensor()) return true;
                    for (int j = 0; j < g->GetShape()->GetChildCount(); ++j)
                        if (b2TestOverlap(f->GetShape(), i, g->GetShape(), j,
                                          b.body->GetTransform(), other->GetTransform())) {
                            pairs.get(*a, *r, true).overlap = true;
                            break;
                        }
                    return true;
                });
            }
        }
    }
}

namespace {

enum class Phase { Enter, Stay, Exit };

// The objects told about a side: its Body's object, then the collider's own.
int audienceOf(const ShapeRec& side, Object* out[2]) {
    int n = 0;
    if (side.owner && side.owner->comp) out[n++] = side.owner->comp->object();
    Object* own = side.comp->object();
    if (n == 0 || own != out[0]) out[n++] = own;
    return n;
}

// Resolves who the side tells for this kind of report.
template <class Hears>
void resolve(Listeners& l, ListenerPlaces& at, const ShapeRec& side, int kind, uint64_t stamp,
             Hears&& hears) {
    Object* audience[2];
    int n = audienceOf(side, audience);
    l.stamp = stamp;
    l.kind = int8_t(kind);
    l.count = 0;
    at.more.clear();
    at.audienceCount = uint8_t(n);
    for (int k = 0; k < n; ++k) {
        at.audience[k] = audience[k];
        const auto& comps = audience[k]->components();
        at.componentCount[k] = uint32_t(comps.size());
        for (size_t i = 0; i < comps.size(); ++i)
            if (hears(*comps[i]) && comps[i]->isLive())
                at.more.emplace_back(comps[i].get(),
                                     ListenerPlaces::Place{uint32_t(i), uint8_t(k)});
    }
    l.overflow = at.more.size() > size_t(Listeners::kInline);
    if (l.overflow) return;
    for (const auto& [c, place] : at.more) {
        at.places[l.count] = place;
        l.comps[l.count++] = c;
    }
    at.more.clear();
}

// Calls `call` on every active, enabled component of the side's objects that `hears`
// while `going()` holds. Components added by a callback hear from the next step on.
//
// A resting pile reports every pair every step, so the components to tell are resolved
// once and reused while the tree is unchanged. A callback that changes the tree (a
// merge, a destroy) sends the rest of that call down the exact path, asking each
// component again. `l` must have been resolved for this tree.
template <class Hears, class Call, class Going>
void tell(const Listeners& l, const ListenerPlaces& at, uint64_t owners, Hears&& hears, Call&& call,
          Going&& going) {
    // A component stops hearing after its first call to a base hook, never the reverse,
    // so asking again before the call is enough.
    const size_t listed = l.overflow ? at.more.size() : l.count;
    size_t e = 0;
    for (; e < listed; ++e) {
        if (Object::treeEpoch() + owners != l.stamp) break;
        if (!going()) return;
        Component* c = l.overflow ? at.more[e].first : l.comps[e];
        if (hears(*c)) call(*c);
    }
    if (Object::treeEpoch() + owners == l.stamp) return;
    int k0 = 0;
    size_t i0 = 0;
    if (e > 0) {
        const ListenerPlaces::Place& last = l.overflow ? at.more[e - 1].second : at.places[e - 1];
        k0 = last.audience;
        i0 = size_t(last.index) + 1;
    }
    for (int k = k0; k < at.audienceCount; ++k) {
        Object* obj = at.audience[k];
        size_t count = at.componentCount[k];
        for (size_t i = k == k0 ? i0 : 0; i < count; ++i) {
            if (!going() || !obj->alive()) return;
            Component* c = obj->components()[i].get();
            if (hears(*c) && c->isLive()) call(*c);
        }
    }
}

// The pair's point and normal (lo to hi), read from its first contact if not yet.
void readPair(void* source, Vec2& point, Vec2& normal) {
    ContactPair& p = *static_cast<ContactPair*>(source);
    if (!p.contacts.empty() && (!p.manifoldRead || movedSinceRead(p.contacts.front(), p)))
        readManifold(p.contacts.front(), p);
    point = fromB2(p.point);
    normal = fromB2(p.normal);
}

// The other side as `l` was resolved with it.
Contact describe(ContactPair& p, Listeners& l, bool flip) {
    Contact info;
    info.memo = &l.memo;
    info.collider = l.otherCollider;
    info.rigidbody = l.otherBody;
    info.object = l.otherObject;
    info.reader = readPair;
    info.source = &p;
    info.flip = flip;
    return info;
}

// Both sides still have their colliders (asked again only after a change to the tree).
bool bothAlive(ContactPair& p) {
    if (p.bothEpoch == Object::treeEpoch()) return true;
    if (!p.lo->comp || !p.hi->comp) return false;
    p.bothEpoch = Object::treeEpoch();
    return true;
}

// Both epochs only grow, so their sum changes whenever either does.
uint64_t stampNow(uint64_t owners) {
    return Object::treeEpoch() + owners;
}

bool current(const Listeners& l, int kind, uint64_t owners) {
    return l.stamp == stampNow(owners) && l.kind == kind;
}

void sendCollision(ContactPair& p, Phase phase, uint64_t owners) {
    // The enter keeps its first manifold; a moving pair is read again when asked.
    if (!p.contacts.empty() && phase == Phase::Enter) readManifold(p.contacts.front(), p);
    auto both = [&] { return bothAlive(p); };
    const int kind = phase == Phase::Enter ? 0 : 1;
    auto hears = [&](const Component& c) { return c.hearsCollision(phase == Phase::Enter); };
    auto deliver = [&](int s) {
        if (!both()) return;
        Listeners& l = p.told[s];
        if (!current(l, kind, owners)) {
            const ShapeRec& side = s == 0 ? *p.lo : *p.hi;
            const ShapeRec& other = s == 0 ? *p.hi : *p.lo;
            resolve(l, p.places[s], side, kind, stampNow(owners), hears);
            l.otherCollider = other.comp;
            l.otherBody = other.owner ? other.owner->comp : nullptr;
            l.otherObject = l.otherBody ? l.otherBody->object() : other.comp->object();
        }
        Contact info = describe(p, l, s == 1);
        tell(
            l, p.places[s], owners, hears,
            [&](Component& c) {
                if (phase == Phase::Enter)
                    c.onContactBegin(info);
                else
                    c.onContactStay(info);
            },
            both);
    };
    deliver(0);
    deliver(1);
}

void sendTrigger(ContactPair& p, Phase phase, uint64_t owners) {
    // Exits go to each side still alive that heard the enter; enter and stay need both.
    auto deliver = [&](int s, ShapeRec& side, const ShapeRec& other, bool& told) {
        auto going = [&] { return side.comp && (phase == Phase::Exit || other.comp); };
        if (!going() || (phase == Phase::Exit && !told)) return;
        told = true;
        // Only components with a hook of their own for this phase are told: a ball's many
        // components hear nothing of the dead line's stays.
        const int ph = phase == Phase::Enter ? 0 : phase == Phase::Stay ? 1 : 2;
        auto hears = [ph](const Component& c) { return c.hearsSensor(ph); };
        Listeners& l = p.told[s];
        if (!current(l, 2 + ph, owners))
            resolve(l, p.places[s], side, 2 + ph, stampNow(owners), hears);
        tell(
            l, p.places[s], owners, hears,
            [&](Component& c) {
                switch (phase) {
                    case Phase::Enter:
                        c.onSensorEnter(other.comp);
                        break;
                    case Phase::Stay:
                        c.onSensorStay(other.comp);
                        break;
                    case Phase::Exit:
                        c.onSensorExit(other.comp);
                        break;
                }
            },
            going);
    };
    deliver(0, *p.lo, *p.hi, p.toldLo);
    deliver(1, *p.hi, *p.lo, p.toldHi);
}

}  // namespace

// Visits pairs in key order: (lower id, higher id, trigger). Game code runs here and may
// change anything, but it cannot reach Box2D or this map: what it asks for waits for the
// next sync, so the iteration stays valid.
void PhysicsWorld::Impl::report() {
    // Pairs come only from Box2D and the overlap pass, both done by now: the list does
    // not change during the reports.
    bool erased = false;
    for (ContactPair& p : pairs.ordered()) {
        bool touching = p.hasContacts || p.began || p.overlap;
        p.began = p.overlap = false;
        if (!touching) {
            if (p.reported && p.trigger) sendTrigger(p, Phase::Exit, ownersEpoch);
            p.gone = true;
            erased = true;
            continue;
        }
        // A side destroyed earlier in these reports still has fixtures until the next
        // sync; it gets nothing now and its partner hears the exit then.
        if (bothAlive(p)) {
            Phase phase = p.reported ? Phase::Stay : Phase::Enter;
            p.reported = true;
            if (p.trigger)
                sendTrigger(p, phase, ownersEpoch);
            else
                sendCollision(p, phase, ownersEpoch);
        }
    }
    if (erased) pairs.removeGone();
}

}  // namespace eng
