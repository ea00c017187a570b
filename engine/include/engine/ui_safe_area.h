// Keeps a UI element clear of the screen's safe-area insets (what a notch, rounded corners
// or the system's bars cover, at any of the four edges), so what it holds stays visible on
// any phone: a full-screen element is stretched over its parent less the insets (Stretch);
// one anchored to a side or a corner moves away from each edge it is anchored to by that
// edge's inset (Shift: hung from the top, it moves down by the top inset).
#pragma once

#include "engine/component.h"

namespace eng {

class UiSafeArea : public Component {
public:
    enum class Mode { Stretch, Shift };
    Mode mode = Mode::Stretch;

    const char* typeName() const override { return "UiSafeArea"; }

protected:
    void beforeDraw() override;

private:
    struct Insets {
        float top = 0, right = 0, bottom = 0, left = 0;
    };
    Insets applied_;  // canvas units
};

}  // namespace eng
