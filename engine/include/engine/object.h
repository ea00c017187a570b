// Named objects in a parent/child hierarchy with a transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Scene;
struct Template;

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Creates an object under `parent` (or a root of the scene being built / the active
    // scene when null). Its components are created once it is active in the hierarchy.
    static Object* create(std::string name, Object* parent = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    uint64_t id() const { return id_; }    // creation order; fixes deterministic orders
    bool alive() const { return alive_; }  // mirrors the token, without a pointer chase
    const LiveToken& liveToken() const { return token_; }
    Scene* scene() const;
    const Template* builtFrom() const { return builtFrom_; }  // template it was built from

    // --- hierarchy -----------------------------------------------------------------
    Object* parent() const { return parent_; }
    // Keeps the local transform unless worldPositionStays, as the scenes expect.
    void setParent(Object* parent, bool worldPositionStays = false);
    size_t childCount() const { return children_.size(); }
    Object* child(size_t i) const { return children_[i].get(); }
    // Direct child by name; "a/b" walks a path. Null when absent.
    Object* find(std::string_view path) const;
    // Depth-first search of the whole subtree (self excluded).
    Object* findDeep(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

    // --- transform (positions in world units, angles in degrees) --------------------
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    Vec3 position() const;  // world
    void setPosition(Vec3 p);
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);
    Quat rotation() const;  // world
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    float eulerZ() const;  // eulerAngles().z, cheaper
    void setEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 lossyScale() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    // Bumped whenever this object's or an ancestor's transform is set in code; lets
    // physics notice code moves of bodies.
    uint64_t transformVersion() const;
    // Drawing between physics steps shows a body at an in-between pose for one pass;
    // restoring puts back exactly what it had, version included, so neither physics nor
    // the game sees a move.
    struct SavedTransform {
        Vec3 localPos;
        Quat localRot;
        Vec3 eulerHint;
        bool hintValid = true;
        uint64_t version = 0;
    };
    SavedTransform saveTransform() const;
    void restoreTransform(const SavedTransform& t);
    // Bumped by every reparenting anywhere: what depends on who is whose ancestor can be
    // kept until it moves on.
    static uint64_t parentEpoch();
    // Bumped by every code move that may move a collider: of an object with a Body or
    // collider, or with children (engine-internal; physics skips a sync of a board at
    // rest while only leaves without physics move).
    static uint64_t physicsMoveEpoch() { return physicsMoves_; }
    // Bumped by every change to the objects, components and their order or switches
    // that the frame's passes walk (engine-internal; touchTree marks such a change).
    static uint64_t treeEpoch() { return treeEpoch_; }  // read per contact report: inline
    static void touchTree();

    // --- activation -------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInTree() const;
    void setActive(bool on);

    // --- components --------------------------------------------------------------------
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* get() const {
        // Contact and trigger reports ask the same object for the same components every
        // step (a ball's control by its partner, its piece by the dead line): the last two
        // answers hold while no component anywhere came, went or was switched.
        const uint64_t epoch = treeEpoch();
        for (const GetMemo& m : lastGets_)
            if (m.type == &typeid(T) && m.epoch == epoch)
                return static_cast<T*>(const_cast<void*>(m.hit));
        T* hit = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) {
                hit = t;
                break;
            }
        lastGets_[1] = lastGets_[0];
        lastGets_[0] = {&typeid(T), epoch, hit};
        return hit;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) out.push_back(t);
        return out;
    }
    // Self first, then the subtree depth-first; includeInactive as the name says.
    template <class T>
    T* findInTree(bool includeInactive = false) const {
        if (includeInactive || activeInTree())
            if (auto* t = get<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->findInTree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void collectInTree(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInTree()) return;
        for (auto* t : getAll<T>()) out.push_back(t);
        for (auto& ch : children_) ch->collectInTree<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Survive single scene loads.
    void keepAcrossScenes();

private:
    friend class Engine;
    friend class Scene;
    friend class SceneLoader;
    friend struct Template;
    friend Object* instantiateCopy(const Object&, Object*);
    friend class Body;
    friend class Shape;
    explicit Object(std::string name);
    void attach(std::unique_ptr<Component> c);
    void markDead();                       // recursive: flags, detach from systems
    void propagateActive(bool wasActive);  // onActivate/onDeactivate along the subtree
    void touchTransform();

    std::string name_;
    uint64_t id_ = 0;
    LiveToken token_;
    bool alive_ = true;
    Scene* scene_ = nullptr;  // only meaningful on roots; children ask their root
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    const Template* builtFrom_ = nullptr;
    Vec3 localPos_;
    Quat localRot_;
    Vec3 localEulerHint_;  // what was last set, so reads give back the same angles
    bool eulerHintValid_ = true;
    Vec3 localScale_{1, 1, 1};
    bool activeSelf_ = true;
    bool carriesPhysics_ = false;  // a Body or collider was attached here
    uint64_t transformVersion_ = 0;
    // World transform cache, valid for the transformVersion() it was made at; physics
    // reads and writes every body's world pose each step.
    struct WorldCache {
        uint64_t version = ~0ull;
        Mat4 toWorld;
        Quat rotation;
        bool hasInverse = false;
        Mat4 toLocal;
    };
    mutable WorldCache cache_;
    // activeInTree() is asked for every component on every pass and contact; it is
    // cached until any object's activation, parent or liveness changes.
    mutable uint64_t activeEpoch_ = 0;
    mutable bool activeCached_ = false;
    inline static uint64_t treeEpoch_ = 1;
    inline static uint64_t physicsMoves_ = 1;
    struct GetMemo {
        const std::type_info* type = nullptr;
        uint64_t epoch = 0;
        const void* hit = nullptr;
    };
    mutable GetMemo lastGets_[2];  // get<T>'s last two look-ups, the latest first
    const WorldCache& worldCache() const;
};

// Destroys at once (hooks, timers, tweens and physics stop; hidden) and frees at the
// end of the frame, so a caller holding it may finish its current call.
void destroy(Object* obj);
void destroy(Component* c);

template <class T>
T* Contact::otherComponent() const {
    if (!object) return nullptr;
    if (!memo) return object->get<T>();
    const uint64_t epoch = Object::treeEpoch();
    if (memo->type == &typeid(T) && memo->object == object && memo->epoch == epoch)
        return static_cast<T*>(memo->hit);
    T* hit = object->get<T>();
    *memo = {&typeid(T), object, epoch, hit};
    return hit;
}

}  // namespace eng
