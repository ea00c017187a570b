// Tweens: values eased over time (positions, rotations, scales, colours, any float),
// chained into sequences. A chain reads as what happens to the object:
//
//     tw::moveLocal(ball, {0, 3}, 0.4f)->setEase(Ease::OutBack)->onComplete([] { ... });
//
//     auto s = tw::sequence();
//     s->then(tw::move(card, {0, 2}, 0.3f))->with(tw::scale(card, 1.2f, 0.3f));
//     s->thenWait(0.5f)->thenCall([] { ... });
//
// The rules game code can rely on:
// - Clock. A tween's time starts at 0 when it is created, and each tween phase of a frame
//   (after physics and timers) adds that frame's scaled Δt, or the unscaled Δt after
//   setUnscaled(true). So a tween created in an update() hook first moves in the same
//   frame; one created inside a tween callback first moves in the next frame. A time
//   scale of 0 freezes scaled tweens. Durations and delays are seconds of that clock.
// - Start values are read when a tween begins: when its delay has elapsed, or when its
//   sequence reaches it. A chain on one object therefore goes on from where the part
//   before it left the object.
// - End. The end value is applied exactly once the duration is reached, then onComplete
//   runs, still inside the tween phase. A duration of 0 applies the end value at the next
//   tween phase and completes (its loops are ignored).
// - Ease. The default ease is Ease::OutQuad. A sequence's own timeline is
//   Linear unless setEase is called on it.
// - Target. A tween with a target (each Object shortcut targets its object) stops
//   silently, with no further values and no onComplete, once its target is destroyed.
// - Callbacks may create and kill tweens and destroy objects, their own target included:
//   a tween phase drives the tweens that existed when it began.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Object;
class Component;
class Sequence;
class Tween;
class TweenManager;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;
namespace tw {
SequencePtr sequence();
}

// Easing curves after Robert Penner's equations.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
};
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1] (clamped). Exactly 0 at t = 0 and 1 at t = 1; the Back
// eases overshoot in between.
float evaluate(Ease ease, float t);

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop plays backwards, from the end value to the start
};

// What a tween belongs to: an object or a component, or nothing. It is how a tween dies
// with its target and how kill-by-target finds it.
struct TweenTarget {
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(const Object* obj);
    TweenTarget(const Component* c);

    bool empty() const { return ptr == nullptr; }
    // Had a target and it has been destroyed.
    bool gone() const { return ptr && !(token && *token); }
    // The same live target.
    bool matches(const TweenTarget& o) const { return ptr && ptr == o.ptr && !gone(); }

    const void* ptr = nullptr;
    LiveToken token;
};

// One animation. Made by the tw:: functions, which also start it on the engine's tween
// manager; setters may be chained while it waits for its first tween phase (or later:
// they take effect from the next phase).
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    TweenPtr setEase(Ease ease);
    // Seconds before it begins (and reads its start values). In a sequence the delay
    // moves the part later within its slot.
    TweenPtr setDelay(float seconds);
    // Runs on unscaled time, e.g. for menus while the game is paused. Parts of a
    // sequence follow the sequence's clock instead.
    TweenPtr setUnscaled(bool on = true);
    // `count` loops in all (-1: forever; inside a sequence forever counts as once).
    TweenPtr setLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    TweenPtr setRelative(bool on = true);
    TweenPtr setTarget(TweenTarget target);
    // After each new value is applied.
    TweenPtr onUpdate(std::function<void()> fn);
    // Once, after the end value is applied. A part of a looping sequence completes again
    // in every loop.
    TweenPtr onComplete(std::function<void()> fn);

    // Stops it for good. With `complete` it first jumps to the end (the end of the
    // current loop when looping forever) and runs onComplete, unless its target is gone.
    void kill(bool complete = false);

    // Neither complete nor killed; waiting out its delay counts as playing.
    bool isPlaying() const { return !killed_ && !complete_; }
    bool isComplete() const { return complete_; }
    float duration() const { return float(duration_); }  // one loop, without the delay
    float delay() const { return float(delay_); }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    bool unscaled() const { return unscaled_; }
    bool relative() const { return relative_; }
    const TweenTarget& target() const { return target_; }
    Sequence* sequence() const { return parent_; }  // the owning sequence, if any

protected:
    Tween() = default;

    // Reads the start values (once, when the tween begins).
    virtual void begin() {}
    // Shows the state at `pos` seconds into the tween (delay excluded), clamped to its
    // full length.
    virtual void render(double pos) = 0;
    // Drops callbacks and values so finished tweens free what their lambdas hold.
    virtual void release();
    // Kill-by-target: this tween, or for a sequence the parts, that match.
    virtual void killTarget(const TweenTarget& t, bool complete);
    virtual bool hasTarget(const TweenTarget& t) const;

    // Progress through the current loop at `pos`, eased and mirrored for Yoyo.
    float easedProgress(double pos) const;
    // Loop index and time within that loop at `pos`.
    void loopAt(double pos, long long* loop, double* local) const;
    double fullDuration() const;  // all loops, without the delay; infinite when forever
    double span() const;          // delay plus all loops, a forever loop counted once
    TweenPtr self() { return shared_from_this(); }

    double duration_ = 0;
    double delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    bool relative_ = false;
    bool unscaled_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    double lastPos_ = -1;  // last rendered position; negative before the first
    TweenTarget target_;
    Sequence* parent_ = nullptr;

private:
    friend class TweenManager;
    friend class Sequence;
    // Moves to `t` seconds since the tween's start (delay included): begins it when due,
    // renders, runs the callbacks and flags completion.
    void seek(double t);
    void advance(float dt);
    long long currentLoop() const;

    const TweenManager* owner_ = nullptr;
    double elapsed_ = 0;      // own clock, for independent tweens
    bool finishing_ = false;  // inside kill(true)
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
};

// A timeline of tweens, intervals and callbacks; itself a tween, so it can be nested,
// looped and delayed. A tween put into a sequence is owned and driven by it from then on.
// Its duration is the latest end of its parts. Parts are laid out while the sequence is
// built; once it has begun it cannot change.
class Sequence final : public Tween {
public:
    ~Sequence() override;

    // At the current end of the sequence.
    SequencePtr then(TweenPtr t);
    // Starting together with the part added just before (tween, interval or callback).
    SequencePtr with(TweenPtr t);
    // At `atTime` seconds; the sequence grows to fit it.
    SequencePtr insert(float atTime, TweenPtr t);
    SequencePtr thenWait(float seconds);
    SequencePtr thenCall(std::function<void()> fn);
    SequencePtr callAt(float atTime, std::function<void()> fn);

private:
    friend SequencePtr tw::sequence();
    Sequence();

    struct Item {
        double at = 0;
        TweenPtr part;               // a tween, or
        std::function<void()> call;  // a callback
        bool called = false;         // passed in the current loop
    };

    void begin() override;
    void render(double pos) override;
    void release() override;
    void killTarget(const TweenTarget& t, bool complete) override;
    bool hasTarget(const TweenTarget& t) const override;

    bool canChange() const;
    SequencePtr place(double at, TweenPtr t);
    void placeCallback(double at, std::function<void()> fn);
    void addItem(Item item);
    void updateDuration();
    long long loopOf(double pos) const;
    double timelineAt(long long loop, double local) const;
    void playTo(double x);
    void playItem(Item& item, double x, bool forward);
    void rewind();
    SequencePtr me();

    std::vector<Item> items_;  // by start time, then by the order they were added
    double floor_ = 0;         // end of intervals and callbacks
    double lastInsert_ = 0;    // where with() places
    double cur_ = 0;           // the parts' timeline position last played to
};

// Drives the independent tweens (sequence parts are driven by their sequence).
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every running tween; scaled tweens by `scaledDt`, others by `unscaledDt`.
    // Tweens added meanwhile (by callbacks) first advance in the next update.
    void update(float scaledDt, float unscaledDt);
    // Starts driving `t`; the tw:: functions do this with the engine's manager.
    TweenPtr add(TweenPtr t);

    // Kills the tweens whose target matches, including matching parts inside sequences
    // (the sequence itself goes on unless its own target matches).
    void kill(const TweenTarget& target, bool complete = false);
    // Kills every independent tween. Tweens created by the completion callbacks live on.
    void killAll(bool complete = false);
    bool isTweening(const TweenTarget& target) const;
    // Independent tweens still playing.
    size_t playingCount() const;

private:
    void compact();
    bool drives(const Tween& t) const;

    std::vector<TweenPtr> active_;
    bool updating_ = false;
};

// The functions game code uses. Each starts its tween on engine().tweens() at once.
namespace tw {

// Any value, through a getter (read when the tween begins) and a setter.
TweenPtr to(std::function<float()> get, std::function<void(float)> set, float end, float duration,
            TweenTarget target = {});
TweenPtr to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration,
            TweenTarget target = {});
TweenPtr toColor(std::function<Color()> get, std::function<void(Color)> set, Color end,
                 float duration, TweenTarget target = {});

// Transform shortcuts; each targets `obj`. A null object gives a tween that is already
// killed (and a log line), so chained setters stay safe.
TweenPtr moveLocal(Object* obj, Vec3 to, float duration);
TweenPtr moveLocalX(Object* obj, float x, float duration);
TweenPtr moveLocalY(Object* obj, float y, float duration);
TweenPtr move(Object* obj, Vec3 worldTo, float duration);
// One axis in world space; the other axes stay free for other tweens.
TweenPtr moveX(Object* obj, float x, float duration);
TweenPtr moveY(Object* obj, float y, float duration);
// To world Euler angles, each axis the shorter way round (350° to 10° turns +20°). At
// the end the angles read back as given.
TweenPtr rotate(Object* obj, Vec3 worldEulerTo, float duration);
TweenPtr rotateLocal(Object* obj, Vec3 localEulerTo, float duration);
// Adds `deltaDegrees` to the local Euler angles, beyond 360° if asked (spins).
TweenPtr rotateBy(Object* obj, Vec3 deltaDegrees, float duration);
TweenPtr scale(Object* obj, Vec3 to, float duration);
TweenPtr scale(Object* obj, float uniform, float duration);
// Local scale swings around its start by up to `punch`, `vibrato` times, dying out to
// the start value.
TweenPtr punchScale(Object* obj, Vec3 punch, float duration, int vibrato = 10);

// `fn` after `delay` seconds; with a target, not once it is destroyed.
TweenPtr delayedCall(float delay, std::function<void()> fn, TweenTarget target = {});
SequencePtr sequence();

// As TweenManager::kill: the tweens of `target`, matching parts of sequences included.
void kill(const TweenTarget& target, bool complete = false);
void killAll(bool complete = false);
// Some playing tween (or sequence part) has this target.
bool isTweening(const TweenTarget& target);

}  // namespace tw
}  // namespace eng
