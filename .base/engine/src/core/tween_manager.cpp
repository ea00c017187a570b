// The tween phase: drives the independent tweens once per frame.
#include <algorithm>

#include "engine/tween.h"

namespace eng {

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Break the cycles of tweens whose callbacks hold their own handles.
    auto all = std::move(active_);
    for (auto& t : all)
        if (t->owner_ == this && !t->parent_) t->release();
}

bool TweenManager::drives(const Tween& t) const {
    return t.owner_ == this && !t.parent_ && t.isPlaying();
}

TweenPtr TweenManager::add(TweenPtr t) {
    if (!t || t->owner_ == this) return t;
    t->owner_ = this;
    active_.push_back(t);
    return t;
}

void TweenManager::update(float scaledDt, float unscaledDt) {
    // A callback that steps the tweens again would run the tween being stepped twice.
    if (updating_) return;
    updating_ = true;
    // Index loop over the tweens present now: callbacks may add more (they wait for the
    // next update) but nothing is removed before compact().
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = active_[i].get();
        if (drives(*t)) t->advance(t->unscaled_ ? unscaledDt : scaledDt);
    }
    compact();
    updating_ = false;
}

void TweenManager::compact() {
    // Nothing is freed inside the loop: a tween's lambdas may own things whose
    // destructors add tweens.
    std::vector<TweenPtr> finished, handedOver;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenPtr& t = active_[i];
        if (t->owner_ != this || t->parent_)
            handedOver.push_back(std::move(t));  // another driver has it now
        else if (!t->isPlaying())
            finished.push_back(std::move(t));
        else if (kept++ != i)
            active_[kept - 1] = std::move(t);
    }
    active_.resize(kept);
    for (auto& t : finished) t->release();
}

void TweenManager::kill(const TweenTarget& target, bool complete) {
    if (target.empty()) return;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = active_[i].get();
        if (drives(*t)) t->killTarget(target, complete);
    }
}

void TweenManager::killAll(bool complete) {
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = active_[i].get();
        if (drives(*t)) t->kill(complete);
    }
}

bool TweenManager::isTweening(const TweenTarget& target) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](const TweenPtr& t) { return drives(*t) && t->hasTarget(target); });
}

size_t TweenManager::playingCount() const {
    return size_t(std::count_if(active_.begin(), active_.end(),
                                [&](const TweenPtr& t) { return drives(*t); }));
}

}  // namespace eng
