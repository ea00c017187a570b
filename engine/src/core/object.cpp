/*
 * Implements the object tree: parent links, world transforms, activation and the marking of dead
 * objects. A parent's children_ or a scene's roots_ holds the owning pointer, so relinking moves
 * that pointer between lists. Transform setters only stamp a version from a global clock, and
 * readers rebuild their cache when the newest stamp up to the root differs. Activation is cached
 * against a global epoch in the same way. Code that changes activation reads the old state first,
 * then lets propagateActive compare it with the new one and run the component hooks.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"

namespace eng {

namespace {
// One clock serves every object, so the largest stamp on a parent chain is the latest change on
// it.
uint64_t gTransformClock = 0;
uint64_t gActivationEpoch = 1;  // bumped by every change that can alter activeInTree
uint64_t gParentEpoch = 1;      // bumped by every reparenting

void wakeTree(Object& obj);
}  // namespace

Object::Object(std::string name)
    : name_(std::move(name)), id_(engine().nextObjectId()), token_(std::make_shared<bool>(true)) {}

Object::~Object() {
    *token_ = false;
}

// A null or dead parent makes the object a root. The list keeps ownership; the returned pointer is
// only a view.
Object* Object::create(std::string name, Object* parent) {
    ++treeEpoch_;
    auto obj = std::shared_ptr<Object>(new Object(std::move(name)));
    Object* raw = obj.get();
    if (parent && parent->alive()) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        Scene* s = engine().scenes().sceneForNewRoots();
        raw->scene_ = s;
        s->roots_.push_back(std::move(obj));
    }
    return raw;
}

Scene* Object::scene() const {
    // Only a root stores its scene; setParent clears scene_ on an object that gains a parent.
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || !alive()) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values depend on the old chain, so they are read before anything is relinked.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    std::shared_ptr<Object> self;
    auto take = [&](std::vector<std::shared_ptr<Object>>& v) {
        auto it = std::find_if(v.begin(), v.end(), [&](auto& c) { return c.get() == this; });
        if (it != v.end()) {
            // A copy, not a reference: it keeps the object alive once its list entry is erased.
            self = *it;
            v.erase(it);
        }
    };
    if (parent_)
        take(parent_->children_);
    else if (scene_)
        take(scene_->roots_);
    if (!self) return;
    // Must be read while the old parent is still linked.
    bool wasActive = activeInTree();
    ++gActivationEpoch;
    ++treeEpoch_;
    ++gParentEpoch;
    if (parent) {
        parent_ = parent;
        scene_ = nullptr;
        parent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = engine().scenes().sceneForNewRoots();
        scene_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so that axis takes the world value as it is.
        // World scale 6 under a parent of 2 gives local 3; under 0 it stays 6.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Needed even when the local values stay the same. If this object held the newest stamp on
    // both chains, the version would not change and the cache would keep the old parent's matrix.
    touchTransform();
    propagateActive(wasActive);
}

// Each part between slashes names a direct child, and an empty path gives null. The first living
// match is final: with two children "a" of which only the second has a "b", "a/b" finds nothing.
Object* Object::find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->alive() && c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(cur == this ? nullptr : cur);
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match can
// win over a later direct child.
Object* Object::findDeep(std::string_view name) const {
    for (auto& c : children_) {
        if (!c->alive()) continue;
        if (c->name_ == name) return c.get();
        if (auto* f = c->findDeep(name)) return f;
    }
    return nullptr;
}

int Object::siblingIndex() const {
    const auto& v = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return int(i);
    return -1;
}

void Object::setSiblingIndex(int index) {
    auto& v = parent_ ? parent_->children_ : scene_->roots_;
    int cur = siblingIndex();
    if (cur < 0) return;
    auto self = v[cur];
    ++treeEpoch_;
    v.erase(v.begin() + cur);
    // The index counts positions after the removal: moving A in [A, B, C] to 2 gives [B, C, A].
    // Larger values also land at the end.
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, std::move(self));
}

// --- transform -------------------------------------------------------------------

void Object::touchTransform() {
    transformVersion_ = ++gTransformClock;
    // An object with children counts too, since moving it moves what hangs below it.
    if (carriesPhysics_ || !children_.empty()) ++physicsMoves_;
}

// Looking up the chain at read time spares setters a walk over their descendants: a parent's new
// stamp shows up in each child's result.
uint64_t Object::transformVersion() const {
    uint64_t v = transformVersion_;
    for (const Object* p = parent_; p; p = p->parent_) v = std::max(v, p->transformVersion_);
    return v;
}

// Scale is not part of the saved state, so restoreTransform leaves it as it is.
Object::SavedTransform Object::saveTransform() const {
    return {localPos_, localRot_, localEulerHint_, eulerHintValid_, transformVersion_};
}

void Object::restoreTransform(const SavedTransform& t) {
    localPos_ = t.localPos;
    localRot_ = t.localRot;
    localEulerHint_ = t.eulerHint;
    eulerHintValid_ = t.hintValid;
    transformVersion_ = t.version;
    // Caches made in between carry newer versions than any restored one, so they are
    // remade on the next read, here and below.
    cache_.version = ~0ull;
}

void Object::setLocalPosition(Vec3 p) {
    localPos_ = p;
    touchTransform();
}

const Object::WorldCache& Object::worldCache() const {
    uint64_t v = transformVersion();
    // Tests for a difference, not for a newer version, because restoreTransform can set the
    // version back.
    if (cache_.version != v) {
        Mat4 m = Mat4::trs(localPos_, localRot_, localScale_);
        if (parent_) {
            const WorldCache& pc = parent_->worldCache();
            cache_.toWorld = pc.toWorld * m;
            cache_.rotation = pc.rotation * localRot_;
        } else {
            cache_.toWorld = m;
            cache_.rotation = localRot_;
        }
        cache_.hasInverse = false;
        cache_.version = v;
    }
    return cache_;
}

Mat4 Object::localToWorld() const {
    return worldCache().toWorld;
}

Mat4 Object::worldToLocal() const {
    // This call has to come first: a rebuild clears hasInverse, so a stale inverse is not
    // returned. The inverse itself is computed only when asked for.
    const WorldCache& c = worldCache();
    if (!c.hasInverse) {
        cache_.toLocal = c.toWorld.inverse();
        cache_.hasInverse = true;
    }
    return cache_.toLocal;
}

Vec3 Object::position() const {
    // Needs the parent's matrix only, so a moved object can report its position without rebuilding
    // its own cache.
    return parent_ ? parent_->worldCache().toWorld.transformPoint(localPos_) : localPos_;
}

void Object::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->worldToLocal().transformPoint(p) : p);
}

void Object::setLocalRotation(Quat q) {
    localRot_ = q;
    eulerHintValid_ = false;
    touchTransform();
}

Vec3 Object::localEulerAngles() const {
    return eulerHintValid_ ? localEulerHint_ : localRot_.toEuler();
}

// The angles are kept as given, so 450 degrees reads back as 450, which the quaternion does not
// record. Setting a rotation directly drops this hint.
void Object::setLocalEulerAngles(Vec3 degrees) {
    localRot_ = Quat::fromEuler(degrees);
    localEulerHint_ = degrees;
    eulerHintValid_ = true;
    touchTransform();
}

Quat Object::rotation() const {
    return worldCache().rotation;
}

void Object::setRotation(Quat q) {
    // Solves parent * local = q for the local rotation.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 Object::eulerAngles() const {
    return parent_ ? rotation().toEuler() : localEulerAngles();
}

float Object::eulerZ() const {
    if (parent_) return rotation().eulerZ();
    return eulerHintValid_ ? localEulerHint_.z : localRot_.eulerZ();
}

void Object::setEulerAngles(Vec3 degrees) {
    if (!parent_) {
        setLocalEulerAngles(degrees);
        return;
    }
    setRotation(Quat::fromEuler(degrees));
}

void Object::setLocalScale(Vec3 s) {
    localScale_ = s;
    touchTransform();
}

// Multiplies axis by axis and ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
// degrees about z still reports (2, 1, 1), although its own y axis is the one stretched.
Vec3 Object::lossyScale() const {
    Vec3 s = localScale_;
    for (const Object* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

// --- activation ------------------------------------------------------------------

uint64_t Object::parentEpoch() {
    return gParentEpoch;
}

void Object::touchTree() {
    ++treeEpoch_;
}

bool Object::activeInTree() const {
    // A bump of the epoch anywhere makes each object's cached answer stale; it is worked out again
    // on the next query.
    if (activeEpoch_ != gActivationEpoch) {
        activeCached_ = activeSelf_ && alive() && (!parent_ || parent_->activeInTree());
        activeEpoch_ = gActivationEpoch;
    }
    return activeCached_;
}

void Object::setActive(bool on) {
    if (on == activeSelf_ || !alive()) return;
    bool was = activeInTree();
    activeSelf_ = on;
    ++gActivationEpoch;
    ++treeEpoch_;
    propagateActive(was);
}

void Object::propagateActive(bool wasActive) {
    if (engine().constructing()) return;  // the template wakes the tree when built
    bool now = activeInTree();
    if (now == wasActive) return;
    if (now) {
        wakeTree(*this);
        return;
    }
    // Deactivated: onDeactivate for everything that had been enabled, parents first,
    // the same order activation uses.
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_)
            if (c->alive() && c->enabledCalled_) {
                // Cleared before the hook, so a nested deactivation does not call it a second
                // time.
                c->enabledCalled_ = false;
                c->onDeactivate();
            }
        // Pushed in reverse so that the first child is popped first. A child switched off itself
        // was already inactive, so its branch is skipped.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->activeSelf_) stack.push_back(it->get());
    }
}

namespace {

void wakeTree(Object& obj) {
    // Tested again for each child, because hooks that ran earlier may have destroyed or hidden
    // this branch.
    if (!obj.alive() || !obj.activeInTree()) return;
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        engine().wakeComponent(c);
        if (!obj.alive()) return;
    }
    for (size_t i = 0; i < obj.childCount(); ++i) wakeTree(*obj.child(i));
}

}  // namespace

// onCreate runs once in a component's life, onActivate on each return to the active state. Both
// flags are set before their hooks, so a nested wake does not repeat them.
void Engine::wakeComponent(Component* c) {
    if (!c->alive() || !c->object_ || !c->object_->activeInTree()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->onCreate();
    }
    // onCreate may have destroyed or disabled the component or hidden its object, so the
    // conditions are checked afresh.
    if (c->alive() && c->enabled_ && !c->enabledCalled_ && c->object_->activeInTree()) {
        c->enabledCalled_ = true;
        c->onActivate();
    }
}

void Engine::wakeTreeOf(Object* root) {
    wakeTree(*root);
}

void Object::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    ++treeEpoch_;
    components_.push_back(std::move(c));
    raw->onAttached();
    // During construction the wake is left to the later pass over the finished tree.
    if (!engine().constructing() && activeInTree()) engine().wakeComponent(raw);
}

// Marks the subtree dead without freeing it or unlinking it. Components go first, so their
// onDetached still sees the object alive, while each component's own token already reads false.
void Object::markDead() {
    if (!alive()) return;
    ++gActivationEpoch;
    ++treeEpoch_;
    for (auto& c : components_)
        if (c->alive()) {
            *c->token_ = false;
            c->alive_ = false;
            c->onDetached();
        }
    *token_ = false;
    alive_ = false;
    for (auto& ch : children_) ch->markDead();
}

void Object::keepAcrossScenes() {
    // Only a root can move; a child stays with its parent's scene.
    if (parent_ || !alive()) return;
    Scene* target = engine().scenes().persistentScene();
    if (scene_ == target) return;
    auto& v = scene_->roots_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& r) { return r.get() == this; });
    if (it == v.end()) return;
    auto self = *it;
    ++treeEpoch_;
    v.erase(it);
    scene_ = target;
    target->roots_.push_back(std::move(self));
}

void destroy(Object* obj) {
    if (!obj || !obj->alive()) return;
    engine().destroyObject(obj);
}

void destroy(Component* c) {
    if (!c || !c->alive()) return;
    engine().destroyComponent(c);
}

}  // namespace eng
