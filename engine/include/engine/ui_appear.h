// A UI element's entrance: scaled up and faded in over a short time whenever it becomes
// active. It changes only how the element and its children are drawn: layout and
// presses see the element at its final place from the first frame.
#pragma once

#include "engine/component.h"

namespace eng {

class UiAppear : public Component {
public:
    float duration = 0.2f;  // unscaled seconds, so a frozen game's screens open too
    float fromScale = 1;    // about the element's pivot
    float fromAlpha = 1;    // multiplies the subtree's colours

    void play() { elapsed_ = 0; }
    bool playing() const { return elapsed_ < duration; }
    // What the draw pass applies this frame: 1 once the entrance is over.
    float drawScale() const;
    float drawAlpha() const;

    const char* typeName() const override { return "UiAppear"; }

protected:
    void onActivate() override { play(); }
    void update() override;

private:
    float progress() const;
    float elapsed_ = 0;
};

}  // namespace eng
