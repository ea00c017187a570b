// Keeps a UI element clear of the screen's safe-area insets (the rows a notch or the
// system's bars cover), so what it holds stays visible on any phone: a full-screen element
// is stretched over its parent less the insets; one hung from the top moves down by the
// top inset.
#pragma once

#include "engine/component.h"

namespace eng {

class UiSafeArea : public Component {
public:
    enum class Mode { Stretch, ShiftDown };
    Mode mode = Mode::Stretch;

    const char* typeName() const override { return "UiSafeArea"; }

protected:
    void beforeDraw() override;

private:
    float top_ = 0, bottom_ = 0;  // insets applied, canvas units
};

}  // namespace eng
