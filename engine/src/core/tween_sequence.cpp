// Sequences: a timeline that drives its parts in start order, so each part reads its
// start values after the parts before it have been applied.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/tween.h"
#include "tween_time.h"

namespace eng {

namespace {
// A loop count no frame crosses in practice; bounds the work of a tiny looping sequence.
constexpr long long kMaxLoopsPerStep = 64;
constexpr double kBeforeStart = -1;
}  // namespace

Sequence::Sequence() {
    ease_ = Ease::Linear;
}

Sequence::~Sequence() {
    // Parts a caller still holds must not point back at us.
    for (Item& it : items_)
        if (it.part) {
            it.part->parent_ = nullptr;
            it.part->killed_ = true;
        }
}

SequencePtr Sequence::me() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

// --- building --------------------------------------------------------------------

bool Sequence::canChange() const {
    for (const Tween* s = this; s; s = s->parent_)
        if (s->started_ || s->killed_) {
            logLine("tween: a sequence cannot change once it has begun or been killed");
            return false;
        }
    return true;
}

SequencePtr Sequence::then(TweenPtr t) {
    return place(duration_, std::move(t));
}
SequencePtr Sequence::with(TweenPtr t) {
    return place(lastInsert_, std::move(t));
}
SequencePtr Sequence::insert(float atTime, TweenPtr t) {
    return place(std::max(0.0f, atTime), std::move(t));
}

SequencePtr Sequence::thenWait(float seconds) {
    if (!canChange()) return me();
    lastInsert_ = duration_;
    floor_ = duration_ + std::max(0.0f, seconds);
    updateDuration();
    return me();
}

SequencePtr Sequence::thenCall(std::function<void()> fn) {
    if (canChange()) placeCallback(duration_, std::move(fn));
    return me();
}

SequencePtr Sequence::callAt(float atTime, std::function<void()> fn) {
    if (canChange()) placeCallback(std::max(0.0f, atTime), std::move(fn));
    return me();
}

SequencePtr Sequence::place(double at, TweenPtr t) {
    if (!canChange()) return me();
    bool loop = false;
    for (const Tween* s = this; s; s = s->parent_) loop = loop || s == t.get();
    if (!t || loop || t->parent_ || t->killed_ || t->complete_) {
        logLine("tween: a sequence takes only a live tween that is in no other sequence");
        return me();
    }
    t->parent_ = this;  // the manager lets go of it at its next update
    addItem({at, std::move(t), {}, false});
    return me();
}

void Sequence::placeCallback(double at, std::function<void()> fn) {
    floor_ = std::max(floor_, at);
    addItem({at, nullptr, std::move(fn), false});
}

void Sequence::addItem(Item item) {
    lastInsert_ = item.at;
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](double at, const Item& it) { return at < it.at; });
    items_.insert(pos, std::move(item));
    updateDuration();
}

void Sequence::updateDuration() {
    double end = floor_;
    for (const Item& it : items_)
        if (it.part) end = std::max(end, it.at + it.part->span());
    duration_ = end;
}

void Sequence::begin() {
    // A part looping forever would never let the sequence end.
    for (Item& it : items_)
        if (it.part && it.part->loops_ < 0) it.part->loops_ = 1;
    updateDuration();
}

// --- playing ---------------------------------------------------------------------

long long Sequence::loopOf(double pos) const {
    if (pos <= 0) return 0;
    long long k = (long long)std::ceil(pos / duration_) - 1;
    if (loops_ > 0) k = std::min<long long>(k, loops_ - 1);
    return std::max(0LL, k);
}

double Sequence::timelineAt(long long loop, double local) const {
    double f = std::clamp(local / duration_, 0.0, 1.0);
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) f = 1 - f;
    if (ease_ == Ease::Linear) return f * duration_;
    return double(evaluate(ease_, float(f))) * duration_;
}

void Sequence::render(double pos) {
    const double d = duration_;
    if (d <= 0) {
        playTo(0);
        return;
    }
    const double from = std::max(lastPos_, 0.0);
    long long k0 = loopOf(from);
    const long long k1 = loopOf(pos);
    if (pos >= from) {
        // Skipping an even number of loops keeps the Yoyo direction.
        if (k1 - k0 > kMaxLoopsPerStep) k0 = k1 - kMaxLoopsPerStep;
        for (long long k = k0; k <= k1; ++k) {
            if (k > k0 && loopType_ == LoopType::Restart) rewind();
            playTo(timelineAt(k, k == k1 ? pos - double(k) * d : d));
            if (killed_) return;
        }
        return;
    }
    // Backwards: only a sequence nested in a Yoyo sequence (or being rewound) goes here.
    if (k0 - k1 > kMaxLoopsPerStep) k0 = k1 + kMaxLoopsPerStep;
    for (long long k = k0; k >= k1; --k) {
        if (k < k0 && loopType_ == LoopType::Restart) playTo(d);  // re-enter at its end
        playTo(timelineAt(k, k == k1 ? pos - double(k) * d : 0));
        if (killed_) return;
    }
}

void Sequence::playTo(double x) {
    if (x >= cur_) {
        for (size_t i = 0; i < items_.size() && !killed_ && !target_.gone(); ++i)
            playItem(items_[i], x, true);
    } else {
        for (size_t i = items_.size(); i-- > 0 && !killed_ && !target_.gone();)
            playItem(items_[i], x, false);
    }
    cur_ = x;
}

void Sequence::playItem(Item& item, double x, bool forward) {
    const double local = x - item.at;
    if (item.part) {
        Tween& p = *item.part;
        // Going back, parts that never began stay untouched, as they were never shown.
        if (p.killed_ || (!forward && !p.started_)) return;
        p.seek(local);
        return;
    }
    if (forward && !item.called && local >= -kTimeEpsilon) {
        item.called = true;
        if (item.call) {
            auto fn = item.call;
            fn();
        }
    } else if (!forward && item.called && local < -kTimeEpsilon) {
        item.called = false;  // passes it again on the next forward leg
    }
}

void Sequence::rewind() {
    for (size_t i = items_.size(); i-- > 0 && !killed_;) {
        Item& it = items_[i];
        if (!it.part)
            it.called = false;
        else if (it.part->started_)
            it.part->seek(kBeforeStart);
    }
    cur_ = 0;
}

// --- ownership -------------------------------------------------------------------

void Sequence::release() {
    auto items = std::move(items_);
    items_.clear();
    for (Item& it : items)
        if (it.part) {
            it.part->release();
            it.part->parent_ = nullptr;
        }
    Tween::release();
}

void Sequence::killTarget(const TweenTarget& t, bool complete) {
    if (target_.matches(t)) {
        kill(complete);
        return;
    }
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].part) items_[i].part->killTarget(t, complete);
}

bool Sequence::hasTarget(const TweenTarget& t) const {
    if (!isPlaying()) return false;
    if (target_.matches(t)) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& it) { return it.part && it.part->hasTarget(t); });
}

}  // namespace eng
