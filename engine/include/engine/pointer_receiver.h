// What the UI system delivers pointer presses to: buttons and pointer areas.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

// A press goes to the nearest receiver at or above the topmost graphic hit; the move and
// release events of that press follow it wherever the pointer goes. `over` tells whether
// the pointer is still on the receiver (it is again what a hit there would reach).
class PointerReceiver : public Component {
public:
    // Engine-internal: called by UiSystem::dispatch with screen pixels.
    virtual void pointerDown(Vec2 px) = 0;
    virtual void pointerMove(Vec2 px, bool over) = 0;
    virtual void pointerUp(Vec2 px, bool over) = 0;
    // The press ended without a release: the receiver was disabled or a new press began.
    virtual void pointerCancel() = 0;

protected:
    // A receiver disabled mid-press gets nothing more of that press.
    void onDeactivate() override;
};

}  // namespace eng
