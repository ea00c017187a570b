#include "engine/ui_safe_area.h"

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/ui_rect.h"

namespace eng {

void UiSafeArea::beforeDraw() {
    UiRect* rect = object()->get<UiRect>();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    float k = canvas->scaleFactor();
    if (k <= 0) return;
    float top = float(engine().safeAreaTop()) / k;
    float bottom = float(engine().safeAreaBottom()) / k;
    // Only a change moves the element: without insets it keeps the layout it was built with.
    if (top == top_ && bottom == bottom_) return;
    if (mode == Mode::Stretch)
        rect->stretch(0, bottom, 0, top);
    else
        rect->setAnchoredPosition(rect->anchoredPosition() - Vec2{0, top - top_});
    top_ = top;
    bottom_ = bottom;
}

}  // namespace eng
