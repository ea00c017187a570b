// The tween clock: delay, loops, start-value capture, callbacks and kill.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/component.h"
#include "engine/object.h"
#include "tween_time.h"

namespace eng {

TweenTarget::TweenTarget(const Object* obj) {
    if (!obj) return;
    ptr = obj;
    token = obj->liveToken();
}

TweenTarget::TweenTarget(const Component* c) {
    if (!c) return;
    ptr = c;
    token = c->liveToken();
}

Tween::~Tween() = default;

// --- settings --------------------------------------------------------------------

TweenPtr Tween::setEase(Ease ease) {
    ease_ = ease;
    return self();
}

TweenPtr Tween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return self();
}

TweenPtr Tween::setUnscaled(bool on) {
    unscaled_ = on;
    return self();
}

TweenPtr Tween::setLoops(int count, LoopType type) {
    // Any negative count means endless and is stored as -1; zero becomes one pass.
    loops_ = count < 0 ? -1 : std::max(1, count);
    loopType_ = type;
    return self();
}

TweenPtr Tween::setRelative(bool on) {
    relative_ = on;
    return self();
}

TweenPtr Tween::setTarget(TweenTarget target) {
    target_ = std::move(target);
    return self();
}

TweenPtr Tween::onUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return self();
}

TweenPtr Tween::onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return self();
}

// --- time ------------------------------------------------------------------------

double Tween::fullDuration() const {
    if (duration_ <= 0) return 0;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

// An endless tween counts as a single pass here, so the result stays finite where fullDuration()
// gives infinity.
double Tween::span() const {
    return delay_ + duration_ * std::max(1, loops_);
}

void Tween::loopAt(double pos, long long* loop, double* local) const {
    // The end belongs to the last loop, not to the start of one more. With duration 2 and 3 loops,
    // position 5 gives loop 2 at 1, and position 6 gives loop 2 at 2 rather than loop 3 at 0.
    if (duration_ <= 0 || pos >= fullDuration()) {
        *loop = std::max(1, loops_) - 1;
        *local = duration_;
        return;
    }
    *loop = (long long)std::floor(pos / duration_);
    *local = std::clamp(pos - double(*loop) * duration_, 0.0, duration_);
}

float Tween::easedProgress(double pos) const {
    if (duration_ <= 0) return 1;
    long long loop;
    double local;
    loopAt(pos, &loop, &local);
    double f = local / duration_;
    // Odd loops run backwards, so a Yoyo tween with two loops ends on its start value.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) f = 1 - f;
    return evaluate(ease_, float(f));
}

long long Tween::currentLoop() const {
    if (lastPos_ <= 0 || duration_ <= 0) return 0;
    return (long long)std::floor(lastPos_ / duration_);
}

void Tween::advance(float dt) {
    elapsed_ += dt;
    seek(elapsed_);
}

// Takes time counted from before the delay and may move either way. The first call to reach the
// end of the delay runs begin(), once. Each call then renders, reports the update and perhaps
// completes, checking after render() and onUpdate_ whether the tween or its target has gone.
void Tween::seek(double t) {
    if (killed_) return;
    if (target_.gone()) {
        killed_ = true;
        return;
    }
    double pos = t - delay_;
    if (!started_) {
        if (pos < -kTimeEpsilon) return;
        started_ = true;
        begin();
    }
    const double full = fullDuration();
    pos = std::clamp(pos, 0.0, full);
    // Snapping to the exact end absorbs rounding, so the comparison with full below can decide
    // completion.
    if (full - pos <= kTimeEpsilon) pos = full;
    // An unchanged position renders nothing and fires no callbacks.
    if (pos == lastPos_) return;
    render(pos);
    lastPos_ = pos;
    // A callback during render (a sequence's) may have killed us or our target.
    if (killed_ || target_.gone()) {
        killed_ = true;
        return;
    }
    if (onUpdate_) onUpdate_();
    if (killed_ || target_.gone()) {
        killed_ = true;
        return;
    }
    if (pos < full) {
        complete_ = false;  // a sequence played this part back from its end
        return;
    }
    if (complete_) return;
    // Set before the callback, so a seek made from inside it cannot report completion twice.
    complete_ = true;
    if (onComplete_) {
        auto fn = onComplete_;  // it may replace itself
        fn();
    }
}

void Tween::kill(bool complete) {
    // The finishing_ test stops a callback run by the seek below from entering kill() again.
    if (killed_ || finishing_) return;
    if (complete && !complete_) {
        finishing_ = true;
        // An endless tween needs a finite end to jump to, so it finishes the loop it is in. With
        // duration 2 and last position 5 the loop is 2, loops_ becomes 3 and the end is 6. The cap
        // keeps the count within int.
        if (loops_ < 0) loops_ = int(std::min<long long>(currentLoop() + 1, 1 << 30));
        seek(delay_ + fullDuration());
        finishing_ = false;
    }
    killed_ = true;
}

void Tween::release() {
    killed_ = true;
    // Dropping the callbacks also frees what they captured, which may include a handle to this
    // very tween.
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
}

void Tween::killTarget(const TweenTarget& t, bool complete) {
    if (target_.matches(t)) kill(complete);
}

bool Tween::hasTarget(const TweenTarget& t) const {
    return isPlaying() && target_.matches(t);
}

}  // namespace eng
