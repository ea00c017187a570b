// Pointer (mouse or touch) and keyboard input. Events are queued by the platform or the
// automation driver and dispatched at the start of a frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;  // screen pixels, origin top-left
};

// One finger aims: of the fingers on a touch screen, the first one down owns the game's
// single pointer (the aim and the drop) until it lifts; any other finger is ignored
// meanwhile, and one still down when the owner lifts stays ignored until it lifts too.
// The same rule serves every touch source (the phone's SDL events, a browser's touches,
// the driver's `down X Y FINGER`).
class FingerOwner {
public:
    // True when this event of `finger` is one of the pointer's.
    bool accept(PointerPhase phase, int64_t finger);
    bool owned() const { return owned_; }
    void release() { owned_ = false; }

private:
    bool owned_ = false;
    int64_t owner_ = 0;
};

class Input {
public:
    // The mouse (or any single pointer).
    void queuePointer(PointerPhase phase, Vec2 screenPos) {
        pointerQueue_.push_back({phase, screenPos});
    }
    // A finger of a touch screen, by the id its source gives it: queued as the pointer's
    // when the finger owns the pointer (FingerOwner), else dropped.
    void queueTouch(PointerPhase phase, Vec2 screenPos, int64_t finger) {
        if (fingers_.accept(phase, finger)) queuePointer(phase, screenPos);
    }
    void queueKey(const std::string& key) { keyQueue_.push_back(key); }

    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return held_; }
    // Keys pressed this frame, by name ("left", "right", "space", "escape", ...).
    bool keyPressed(const std::string& key) const;

    // Engine-internal: takes this frame's events in order.
    std::vector<PointerEvent> takePointerEvents();
    void beginFrame();
    void applyPointer(const PointerEvent& e);

private:
    std::vector<PointerEvent> pointerQueue_;
    FingerOwner fingers_;
    std::vector<std::string> keyQueue_;
    std::vector<std::string> keysThisFrame_;
    Vec2 pointer_;
    bool held_ = false;
};

}  // namespace eng
