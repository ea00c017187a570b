// Components: the behaviour and data attached to objects.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Object;
class Shape;
class Body;

// What a 2D contact report carries: the other side of the contact.
struct Contact {
    Shape* collider = nullptr;  // the other collider
    Body* rigidbody = nullptr;  // its body, if any
    Object* object = nullptr;   // its object

    // A world contact point, and the normal from this object towards the other. Read
    // from the solver when first asked for (most listeners never ask), so only valid
    // during the report itself.
    Vec2 point() const {
        settle();
        return point_;
    }
    Vec2 normal() const {
        settle();
        return normal_;
    }

    // A component of the other side's object, as `object->get<T>()` finds it, looked up
    // once per pair and side and kept while no component anywhere comes, goes or is
    // switched: a resting pile reports every pair every step.
    template <class T>
    T* otherComponent() const;

    // Engine-internal: the pair's memory of otherComponent's last look-up (none: it asks
    // the object every time).
    struct Memo {
        const void* type = nullptr;
        const Object* object = nullptr;
        uint64_t epoch = 0;
        void* hit = nullptr;
    };
    Memo* memo = nullptr;
    // Engine-internal: what the physics gives, or where to read it from.
    using Reader = void (*)(void* source, Vec2& point, Vec2& normal);
    mutable Reader reader = nullptr;
    void* source = nullptr;
    bool flip = false;  // the source's normal points the other way

private:
    mutable Vec2 point_, normal_;

    void settle() const {
        if (!reader) return;
        reader(source, point_, normal_);
        if (flip) normal_ = {-normal_.x, -normal_.y};
        reader = nullptr;
    }
};

// Base of every component. Game behaviours override the hooks they need; the engine
// calls them in the order documented in ARCHITECTURE.md. A destroyed component gets
// no further hooks, timers or tweens.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* object() const { return object_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on a live object that is active in the hierarchy.
    bool isLive() const;
    bool alive() const { return alive_; }  // mirrors the token, without a pointer chase
    const LiveToken& liveToken() const { return token_; }

    // --- hooks -------------------------------------------------------------------
    virtual void onCreate() {}  // creation (once, when its object first becomes active)
    virtual void start() {}     // first activation, before its first update
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    // The base update and beforeDraw mark the component as having none, so that the frame's
    // passes leave it out from then on; an override must not call them.
    virtual void update() { noUpdate_ = true; }
    virtual void beforeDraw() { noBeforeDraw_ = true; }
    // Likewise for the contact and trigger reports, which a resting pile sends every step.
    virtual void onContactBegin(const Contact&) { noContactBegin_ = true; }
    virtual void onContactStay(const Contact&) { noContactStay_ = true; }
    virtual void onSensorEnter(Shape*) { noSensor_[0] = true; }
    virtual void onSensorStay(Shape*) { noSensor_[1] = true; }
    virtual void onSensorExit(Shape*) { noSensor_[2] = true; }
    virtual void onParticlesStopped() {}

    // --- named operations: timers and host messages reach a behaviour by name -----
    void registerOp(const std::string& name, std::function<void()> op);
    void registerMessage(const std::string& name, std::function<void(const std::string&)> op);
    // Runs the named operation after `delay` seconds of scaled time.
    void invoke(const std::string& name, float delay);
    void cancelInvoke();                         // all of this behaviour's timers
    void cancelInvoke(const std::string& name);  // those of one name
    bool isInvoking(const std::string& name) const;
    // Calls a registered operation now; false when no such operation exists.
    bool callOp(const std::string& name);
    bool callMessage(const std::string& name, const std::string& arg);
    bool hasOp(const std::string& name) const { return ops_.count(name) != 0; }
    bool hasMessage(const std::string& name) const {
        return ops_.count(name) || messages_.count(name);
    }

    // Type name used by the driver and by logs (e.g. "menuManage").
    virtual const char* typeName() const { return "Component"; }
    // Renderers are found by the render system on every pass; a flag is cheaper than a
    // dynamic_cast over every component of the scene.
    bool isRenderer() const { return renderer_; }
    // Engine-internal: false once the base contact hook has run.
    bool hearsCollision(bool enter) const { return enter ? !noContactBegin_ : !noContactStay_; }
    // Likewise for the trigger reports: 0 enter, 1 stay, 2 exit.
    bool hearsSensor(int phase) const { return !noSensor_[phase]; }

protected:
    Component();

    // Engine-internal: the component joined a live object / left it for good. Engine
    // components (bodies, colliders, renderers) register with their systems here.
    virtual void onAttached() {}
    virtual void onDetached() {}
    void markRenderer() { renderer_ = true; }
    // Still to start, or has an update or beforeDraw of its own.
    bool wantsFramePass() const { return !started_ || !noUpdate_ || !noBeforeDraw_; }

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onActivate ran and onDeactivate has not
    bool renderer_ = false;
    bool noUpdate_ = false;      // found to have the base update
    bool noBeforeDraw_ = false;  // found to have the base beforeDraw
    bool noContactBegin_ = false;
    bool noContactStay_ = false;
    bool noSensor_[3] = {false, false, false};
    LiveToken token_;
    bool alive_ = true;
    std::map<std::string, std::function<void()>> ops_;
    std::map<std::string, std::function<void(const std::string&)>> messages_;
};

}  // namespace eng
