// The tw:: functions: tweens of transforms and values, started on the engine's manager.
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "tween_value.h"

namespace eng {

namespace {

// The manager is looked up through the engine on every call, so no reference to it is kept here.
TweenManager& manager() {
    return engine().tweens();
}

// Runs nothing; completes after its delay, for delayedCall.
class CallTween final : public Tween {
    void render(double) override {}
};

// Swings the local scale around its start and settles back on it.
class PunchTween final : public Tween {
public:
    // A vibrato below 1 is raised to 1, because with 0 the sine in render would be zero throughout
    // and nothing would move. A negative duration becomes 0.
    PunchTween(Object* obj, Vec3 punch, float duration, int vibrato)
        : obj_(obj), punch_(punch), vibrato_(std::max(1, vibrato)) {
        duration_ = std::max(0.0f, duration);
    }

private:
    // The rest scale is read when the tween begins, not when it is built, so scale changes made in
    // between become part of what it settles back on.
    void begin() override { start_ = obj_->localScale(); }
    void render(double pos) override {
        float t = easedProgress(pos);
        // The end writes the stored scale itself, so no rounding is left behind. An ease that
        // overshoots past 1 also lands here and shows the rest scale for that step.
        if (t >= 1) {
            obj_->setLocalScale(start_);
            return;
        }
        // Vibrato counts half waves, and (1 - t) fades them out. With vibrato 2, t = 0.25 gives 1
        // * 0.75, so three quarters of the punch is added; t = 0.5 gives about 0; t = 0.75 gives
        // -1 * 0.25, a quarter of the punch the other way.
        float swing = std::sin(t * float(vibrato_) * kPi) * (1 - t);
        obj_->setLocalScale(start_ + punch_ * swing);
    }

    Object* obj_;  // only used while the target is alive
    Vec3 punch_;
    int vibrato_;
    Vec3 start_;
};

// The target must be set before this call, since the check reads it. A tween whose target is gone
// still goes through the manager, so the caller gets a handle either way.
TweenPtr start(TweenPtr t) {
    if (t->target().gone()) t->kill();  // nothing to animate; stop as if destroyed later
    return manager().add(std::move(t));
}

// A tween for a missing object: already killed, so chained setters stay harmless.
TweenPtr noObject(const char* what) {
    // The tween built here is never handed to the manager; the log line tells which shortcut
    // received the null.
    logLine(std::string("tween: ") + what + " was given no object");
    auto t = std::make_shared<CallTween>();
    t->kill();
    return t;
}

// Getter, setter and end value are only stored here; ValueTween reads the start value in its
// begin. The target is attached before start(), which checks it.
template <class T>
TweenPtr valueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration,
                    TweenTarget target, ValuePath path = ValuePath::Straight) {
    auto t = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration, path);
    t->setTarget(std::move(target));
    return start(std::move(t));
}

// The getters and setters below use `obj` only while the tween's target (obj) is alive.

TweenPtr moveAxis(Object* obj, int axis, bool world, float value, float duration,
                  const char* what) {
    // The null check comes before the lambdas are built, because they capture the raw pointer and
    // dereference it without checking.
    if (!obj) return noObject(what);
    auto read = [obj, world] { return world ? obj->position() : obj->localPosition(); };
    // Axis 0 is x and any other number is y; z cannot be reached this way.
    auto get = [read, axis] { return axis == 0 ? read().x : read().y; };
    // The other axes are read at each step, so another tween may move them meanwhile.
    auto set = [obj, read, world, axis](float v) {
        // If x is being moved to 5 while another tween has brought y to 3, this step reads y = 3
        // and writes it back unchanged next to the new x.
        Vec3 p = read();
        (axis == 0 ? p.x : p.y) = v;
        // The write uses the same space as the read, otherwise the untouched axes would jump
        // between local and world values.
        world ? obj->setPosition(p) : obj->setLocalPosition(p);
    };
    return valueTween<float>(get, set, value, duration, obj);
}

}  // namespace

namespace tw {

// The callables may capture anything, and nothing is checked here. The target is what ties the
// tween to a lifetime, so it should cover whatever the callables use.
TweenPtr to(std::function<float()> get, std::function<void(float)> set, float end, float duration,
            TweenTarget target) {
    return valueTween<float>(std::move(get), std::move(set), end, duration, std::move(target));
}

TweenPtr to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration,
            TweenTarget target) {
    return valueTween<Vec3>(std::move(get), std::move(set), end, duration, std::move(target));
}

TweenPtr toColor(std::function<Color()> get, std::function<void(Color)> set, Color end,
                 float duration, TweenTarget target) {
    return valueTween<Color>(std::move(get), std::move(set), end, duration, std::move(target));
}

TweenPtr moveLocal(Object* obj, Vec3 to, float duration) {
    if (!obj) return noObject("moveLocal");
    return valueTween<Vec3>([obj] { return obj->localPosition(); },
                            [obj](Vec3 v) { obj->setLocalPosition(v); }, to, duration, obj);
}

TweenPtr move(Object* obj, Vec3 worldTo, float duration) {
    if (!obj) return noObject("move");
    return valueTween<Vec3>([obj] { return obj->position(); },
                            [obj](Vec3 v) { obj->setPosition(v); }, worldTo, duration, obj);
}

TweenPtr moveLocalX(Object* obj, float x, float duration) {
    return moveAxis(obj, 0, false, x, duration, "moveLocalX");
}
TweenPtr moveLocalY(Object* obj, float y, float duration) {
    return moveAxis(obj, 1, false, y, duration, "moveLocalY");
}
TweenPtr moveX(Object* obj, float x, float duration) {
    return moveAxis(obj, 0, true, x, duration, "moveX");
}
TweenPtr moveY(Object* obj, float y, float duration) {
    return moveAxis(obj, 1, true, y, duration, "moveY");
}

// Going from 350 to 10 degrees, the shorter turn is +20, so the tween runs from 350 to 370 and
// then writes exactly 10 at the end.
TweenPtr rotate(Object* obj, Vec3 worldEulerTo, float duration) {
    if (!obj) return noObject("rotate");
    return valueTween<Vec3>([obj] { return obj->eulerAngles(); },
                            [obj](Vec3 v) { obj->setEulerAngles(v); }, worldEulerTo, duration, obj,
                            ValuePath::ShorterAngles);
}

TweenPtr rotateLocal(Object* obj, Vec3 localEulerTo, float duration) {
    if (!obj) return noObject("rotateLocal");
    return valueTween<Vec3>([obj] { return obj->localEulerAngles(); },
                            [obj](Vec3 v) { obj->setLocalEulerAngles(v); }, localEulerTo, duration,
                            obj, ValuePath::ShorterAngles);
}

// The delta is added to the angles found at begin and is not shortened, so 720 from a start of 30
// runs to 750, two full turns. The relative flag is set after the tween is started, which works as
// long as begin, where the flag is read, has not run yet.
TweenPtr rotateBy(Object* obj, Vec3 deltaDegrees, float duration) {
    if (!obj) return noObject("rotateBy");
    return valueTween<Vec3>([obj] { return obj->localEulerAngles(); },
                            [obj](Vec3 v) { obj->setLocalEulerAngles(v); }, deltaDegrees, duration,
                            obj)
        ->setRelative(true);
}

TweenPtr scale(Object* obj, Vec3 to, float duration) {
    if (!obj) return noObject("scale");
    return valueTween<Vec3>([obj] { return obj->localScale(); },
                            [obj](Vec3 v) { obj->setLocalScale(v); }, to, duration, obj);
}

// A null object is handled by the Vec3 overload, so the log names "scale" for both.
TweenPtr scale(Object* obj, float uniform, float duration) {
    return scale(obj, Vec3{uniform, uniform, uniform}, duration);
}

// This does not go through valueTween, since the end value equals the start. It therefore has to
// set the target itself before start().
TweenPtr punchScale(Object* obj, Vec3 punch, float duration, int vibrato) {
    if (!obj) return noObject("punchScale");
    auto t = std::make_shared<PunchTween>(obj, punch, duration, vibrato);
    t->setTarget(obj);
    return start(std::move(t));
}

// Delay, callback and target are all in place before start(), so the manager receives a fully set
// up tween.
TweenPtr delayedCall(float delay, std::function<void()> fn, TweenTarget target) {
    auto t = std::make_shared<CallTween>();
    t->setDelay(delay);
    t->onComplete(std::move(fn));
    t->setTarget(std::move(target));
    return start(std::move(t));
}

// The sequence is registered while still empty and the caller fills it afterwards. It has no
// target at this point, so start() and its check are skipped.
SequencePtr sequence() {
    SequencePtr s(new Sequence());
    manager().add(s);
    return s;
}

void kill(const TweenTarget& target, bool complete) {
    manager().kill(target, complete);
}
void killAll(bool complete) {
    manager().killAll(complete);
}
bool isTweening(const TweenTarget& target) {
    return manager().isTweening(target);
}

}  // namespace tw
}  // namespace eng
