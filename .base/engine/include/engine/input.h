// Pointer (mouse or touch) and keyboard input. Events are queued by the platform or the
// automation driver and dispatched at the start of a frame.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;  // screen pixels, origin top-left
};

class Input {
public:
    void queuePointer(PointerPhase phase, Vec2 screenPos) {
        pointerQueue_.push_back({phase, screenPos});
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
    std::vector<std::string> keyQueue_;
    std::vector<std::string> keysThisFrame_;
    Vec2 pointer_;
    bool held_ = false;
};

}  // namespace eng
