#include "ui_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/ui_rect.h"

namespace eng {

namespace {

Vec2 screenSize() {
    return {float(engine().screenWidth()), float(engine().screenHeight())};
}

// Canvas space is y up from the screen centre; pixels are y down from the top-left.
UiFrame rootFrame(float scale) {
    Vec2 s = screenSize();
    Vec2 units{s.x / scale, s.y / scale};
    UiFrame f;
    f.toScreen = {scale, 0, 0, -scale, s.x * 0.5f, s.y * 0.5f};
    f.rect = {-units.x * 0.5f, -units.y * 0.5f, units.x, units.y};
    return f;
}

// The object's local rotation and scale seen straight on: the images of its x and y axes
// projected onto the screen plane, so a Z turn rotates and a flip about Y mirrors.
Affine2D localLinear(const Object& obj) {
    Quat q = obj.localRotation();
    Vec3 s = obj.localScale();
    Vec3 ax = q.rotate({1, 0, 0});
    Vec3 ay = q.rotate({0, 1, 0});
    return {ax.x * s.x, ax.y * s.x, ay.x * s.y, ay.y * s.y, 0, 0};
}

}  // namespace

UiFrame canvasFrame(const Canvas& canvas) {
    return rootFrame(canvas.scaleFactor());
}

UiFrame screenFrame() {
    return rootFrame(1.0f);
}

Vec2 anchorReference(const UiFrame& parent, const Object& obj) {
    const UiRect* rt = obj.get<UiRect>();
    if (!rt) return {};  // the parent's pivot
    const Rect& p = parent.rect;
    return {p.x + lerp(rt->anchorMin.x, rt->anchorMax.x, rt->pivot.x) * p.w,
            p.y + lerp(rt->anchorMin.y, rt->anchorMax.y, rt->pivot.y) * p.h};
}

namespace {

// The parent's rect as wide as the window, for an element that covers it: the sides of a
// portrait frame in canvas units, at the parent's scale.
UiFrame widenedToTheWindow(const UiFrame& parent) {
    UiFrame p = parent;
    const float side = engine().frameRect().x;
    const float scale = std::hypot(parent.toScreen.a, parent.toScreen.b);
    if (side > 0 && scale > 0) {
        p.rect.x -= side / scale;
        p.rect.w += 2 * side / scale;
    }
    return p;
}

}  // namespace

UiFrame childFrame(const UiFrame& parentFrame, const Object& obj) {
    UiFrame f;
    const UiRect* own = obj.get<UiRect>();
    const bool widened = own && own->coversWindow && !parentFrame.coversWindow;
    const UiFrame parent = widened ? widenedToTheWindow(parentFrame) : parentFrame;
    f.coversWindow = parentFrame.coversWindow || (own && own->coversWindow);
    if (const UiRect* rt = own) {
        Vec2 size{(rt->anchorMax.x - rt->anchorMin.x) * parent.rect.w + rt->rectSize.x,
                  (rt->anchorMax.y - rt->anchorMin.y) * parent.rect.h + rt->rectSize.y};
        f.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    }
    f.pivotInParent = anchorReference(parent, obj) + obj.localPosition().xy();
    Affine2D local = localLinear(obj);
    local.tx = f.pivotInParent.x;
    local.ty = f.pivotInParent.y;
    f.toScreen = parent.toScreen * local;
    return f;
}

UiFrame parentFrameOf(const Object& obj) {
    return obj.parent() ? frameOf(*obj.parent()) : screenFrame();
}

UiFrame frameOf(const Object& obj) {
    if (const Canvas* c = obj.get<Canvas>()) return canvasFrame(*c);
    return childFrame(parentFrameOf(obj), obj);
}

Rect boundsOnScreen(const Affine2D& m, const Rect& r) {
    Vec2 p[4] = {m.apply({r.x, r.y}), m.apply({r.right(), r.y}), m.apply({r.x, r.bottom()}),
                 m.apply({r.right(), r.bottom()})};
    Vec2 lo = p[0], hi = p[0];
    for (const Vec2& q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return Rect::fromCorners(lo, hi);
}

namespace {

void walk(Object& obj, UiFrame frame, const UiVisitor& visit) {
    visit(obj, frame);
    for (size_t i = 0; i < obj.childCount(); ++i) {
        Object* ch = obj.child(i);
        if (!ch->alive() || !ch->activeSelf() || ch->get<Canvas>()) continue;
        walk(*ch, childFrame(frame, *ch), visit);
    }
}

}  // namespace

void walkCanvas(Canvas& canvas, const UiVisitor& visit, Vec2 origin) {
    Object* root = canvas.object();
    if (!root || !root->alive()) return;
    UiFrame f = canvasFrame(canvas);
    f.toScreen.tx += origin.x;
    f.toScreen.ty += origin.y;
    walk(*root, f, visit);
}

}  // namespace eng
