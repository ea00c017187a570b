#include "engine/pointer_area.h"

namespace eng {

namespace {
// A copy: the callback may replace itself or destroy the area.
void call(const std::function<void(Vec2)>& fn, Vec2 px) {
    if (!fn) return;
    auto cb = fn;
    cb(px);
}
}  // namespace

void PointerArea::pointerDown(Vec2 px) {
    held_ = true;
    call(onDown, px);
}

void PointerArea::pointerMove(Vec2 px, bool) {
    call(onMove, px);
}

void PointerArea::pointerUp(Vec2 px, bool) {
    held_ = false;
    call(onUp, px);
}

}  // namespace eng
