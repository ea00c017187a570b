#include "engine/button.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace eng {

void Button::click() {
    if (!canClick() || !onClick) return;
    engine().startPendingComponents();  // a handler may rely on anything's start
    auto cb = onClick;                  // the handler may replace onClick or destroy the button
    cb();
}

UiGraphic* Button::target() const {
    if (UiGraphic* g = targetGraphic.get()) return g;
    return object() ? object()->get<UiGraphic>() : nullptr;
}

void Button::pointerDown(Vec2) {
    held_ = true;
    over_ = true;
}

void Button::pointerMove(Vec2, bool over) {
    over_ = over;
}

void Button::pointerUp(Vec2, bool over) {
    held_ = false;
    over_ = false;
    if (over) click();
}

void Button::pointerCancel() {
    held_ = false;
    over_ = false;
}

}  // namespace eng
