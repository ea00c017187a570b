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
    const Engine::SafeArea& safe = engine().safeArea();
    const Insets now{float(safe.top) / k, float(safe.right) / k, float(safe.bottom) / k,
                     float(safe.left) / k};
    // Only a change moves the element: without insets it keeps the layout it was built with.
    if (now.top == applied_.top && now.right == applied_.right && now.bottom == applied_.bottom &&
        now.left == applied_.left)
        return;
    if (mode == Mode::Stretch) {
        rect->stretch(now.left, now.bottom, now.right, now.top);
    } else {
        // Away from each edge the element is anchored to, by that edge's inset.
        auto along = [](float anchor, float low, float high) {
            return anchor <= 0 ? low : anchor >= 1 ? -high : 0.0f;
        };
        const Vec2 a = rect->anchorMin;
        const Vec2 shift{along(a.x, now.left - applied_.left, now.right - applied_.right),
                         along(a.y, now.bottom - applied_.bottom, now.top - applied_.top)};
        rect->setAnchoredPosition(rect->anchoredPosition() + shift);
    }
    applied_ = now;
}

}  // namespace eng
