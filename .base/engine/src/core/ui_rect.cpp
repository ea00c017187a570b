/*
 * Converts between an element's stored layout and the positions and sizes callers ask for.
 * Anchors, pivot and rectSize live here, but the anchored position is the object's own x and y.
 * Getters rebuild the frame from the parent chain on each call, and setters solve the same layout
 * equations backwards, so they hold for the parent as it is at that moment.
 */
#include "engine/ui_rect.h"

#include "engine/canvas.h"
#include "engine/object.h"
#include "ui_frame.h"

namespace eng {

Vec2 UiRect::anchoredPosition() const {
    return object()->localPosition().xy();
}

// z is carried over, since the layout only owns x and y.
void UiRect::setAnchoredPosition(Vec2 p) {
    Vec3 lp = object()->localPosition();
    object()->setLocalPosition({p.x, p.y, lp.z});
}

void UiRect::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // With both anchors at the parent's edges, insets of 10 and 30 give a width of -40, that is,
    // the parent's width less 40.
    rectSize = {-(left + right), -(bottom + top)};
    // The pivot sits between the insets' edges, so the anchored position is the offset of
    // the inset rect's pivot from the full rect's.
    setAnchoredPosition({lerp(left, -right, pivot.x), lerp(bottom, -top, pivot.y)});
}

void UiRect::setSize(Vec2 size) {
    UiFrame parent = parentFrameOf(*object());
    // This inverts the size rule in childFrame: 300 wanted under a full-width span of 800 stores
    // -500.
    rectSize = {size.x - (anchorMax.x - anchorMin.x) * parent.rect.w,
                size.y - (anchorMax.y - anchorMin.y) * parent.rect.h};
}

Rect UiRect::rect() const {
    UiFrame f = frameOf(*object());
    // The own-space rect is shifted by the pivot's place, giving the parent's space before this
    // element's rotation and scale.
    return {f.pivotInParent.x + f.rect.x, f.pivotInParent.y + f.rect.y, f.rect.w, f.rect.h};
}

Rect UiRect::localRect() const {
    return frameOf(*object()).rect;
}

Vec2 UiRect::size() const {
    return localRect().size();
}

Rect UiRect::screenRect() const {
    UiFrame f = frameOf(*object());
    return boundsOnScreen(f.toScreen, f.rect);
}

Affine2D UiRect::localToScreen() const {
    return frameOf(*object()).toScreen;
}

Vec2 UiRect::screenPosition() const {
    return localToScreen().apply({0, 0});
}

void UiRect::setScreenPosition(Vec2 px) {
    Object* obj = object();
    if (obj->get<Canvas>()) return;  // a canvas always covers the screen
    UiFrame parent = parentFrameOf(*obj);
    // A parent scaled to zero has no inverse, so the position is left unchanged.
    if (!parent.toScreen.invertible()) return;
    Vec2 inParent = parent.toScreen.inverse().apply(px);
    // childFrame adds the anchor reference to the local position, so it is taken off again here.
    setAnchoredPosition(inParent - anchorReference(parent, *obj));
}

Vec2 UiRect::screenToLocal(Vec2 px) const {
    Affine2D m = localToScreen();
    return m.invertible() ? m.inverse().apply(px) : Vec2{};
}

bool UiRect::containsScreenPoint(Vec2 px) const {
    UiFrame f = frameOf(*object());
    // The point is brought into the element's own space, so rotated elements are tested by their
    // true shape, not by their bounding box.
    return f.toScreen.invertible() && f.rect.contains(f.toScreen.inverse().apply(px));
}

Canvas* UiRect::canvas() const {
    // The search starts at the object itself, and the nearest canvas wins.
    for (Object* o = object(); o; o = o->parent())
        if (Canvas* c = o->get<Canvas>()) return c;
    return nullptr;
}

}  // namespace eng
