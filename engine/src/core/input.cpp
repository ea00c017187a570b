/*
 * Keeps one finger in charge of a gesture and gathers key and pointer input per frame: keys queued
 * before beginFrame become the current frame's keys, while pointer events are handed over as a
 * batch and applied one by one.
 */
#include "engine/input.h"

#include <algorithm>

namespace eng {

bool FingerOwner::accept(PointerPhase phase, int64_t finger) {
    if (phase == PointerPhase::Down) {
        // A second down of the owner means its lift was lost: it starts afresh.
        if (owned_ && finger != owner_) return false;
        owned_ = true;
        owner_ = finger;
        return true;
    }
    if (!owned_ || finger != owner_) return false;
    if (phase == PointerPhase::Up) owned_ = false;
    return true;
}

bool Input::keyPressed(const std::string& key) const {
    return std::find(keysThisFrame_.begin(), keysThisFrame_.end(), key) != keysThisFrame_.end();
}

std::vector<PointerEvent> Input::takePointerEvents() {
    std::vector<PointerEvent> out;
    out.swap(pointerQueue_);
    return out;
}

void Input::beginFrame() {
    keysThisFrame_.clear();
    // The list was just cleared, so the swap also empties the queue.
    keysThisFrame_.swap(keyQueue_);
}

void Input::applyPointer(const PointerEvent& e) {
    pointer_ = e.position;
    if (e.phase == PointerPhase::Down) held_ = true;
    if (e.phase == PointerPhase::Up) held_ = false;
}

}  // namespace eng
