/*
 * Answers layout questions about a UI object by asking for its frame anew on each call, so results
 * follow the current anchors and parents. The setters write anchors, sizeDelta or the object's
 * local position, and the frame is derived from those. Local coordinates have their origin at the
 * pivot.
 */
#include "engine/rect_transform.h"

#include "engine/canvas.h"
#include "engine/object.h"
#include "ui_frame.h"

namespace eng {

Vec2 RectTransform::anchoredPosition() const {
    return gameObject()->localPosition().xy();
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    // Depth is kept: only x and y belong to the layout.
    Vec3 lp = gameObject()->localPosition();
    gameObject()->setLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // sizeDelta is added to the anchor span, here the whole parent: insets of 10 and 20 give -30,
    // so a 200 wide parent leaves 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    // The pivot sits between the insets' edges, so the anchored position is the offset of
    // the inset rect's pivot from the full rect's.
    setAnchoredPosition({lerp(left, -right, pivot.x), lerp(bottom, -top, pivot.y)});
}

void RectTransform::setSize(Vec2 size) {
    UiFrame parent = parentFrameOf(*gameObject());
    // With anchors at 0.25 and 0.75 in a 200 wide parent, asking for 120 stores 20. If the parent
    // later changes size, so does this rect.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.rect.w,
                 size.y - (anchorMax.y - anchorMin.y) * parent.rect.h};
}

Rect RectTransform::rect() const {
    UiFrame f = frameOf(*gameObject());
    return {f.pivotInParent.x + f.rect.x, f.pivotInParent.y + f.rect.y, f.rect.w, f.rect.h};
}

Rect RectTransform::localRect() const {
    return frameOf(*gameObject()).rect;
}

Vec2 RectTransform::size() const {
    return localRect().size();
}

Rect RectTransform::screenRect() const {
    UiFrame f = frameOf(*gameObject());
    return boundsOnScreen(f.toScreen, f.rect);
}

Affine2D RectTransform::localToScreen() const {
    return frameOf(*gameObject()).toScreen;
}

Vec2 RectTransform::screenPosition() const {
    return localToScreen().apply({0, 0});
}

void RectTransform::setScreenPosition(Vec2 px) {
    GameObject* obj = gameObject();
    if (obj->get<Canvas>()) return;  // a canvas always covers the screen
    UiFrame parent = parentFrameOf(*obj);
    // A parent flattened to no area cannot be inverted; the position then stays as it was.
    if (!parent.toScreen.invertible()) return;
    Vec2 inParent = parent.toScreen.inverse().apply(px);
    setAnchoredPosition(inParent - anchorReference(parent, *obj));
}

Vec2 RectTransform::screenToLocal(Vec2 px) const {
    Affine2D m = localToScreen();
    return m.invertible() ? m.inverse().apply(px) : Vec2{};
}

bool RectTransform::containsScreenPoint(Vec2 px) const {
    UiFrame f = frameOf(*gameObject());
    // Tested in local space, so a turned rect is matched by its real shape, not its screen bounds.
    return f.toScreen.invertible() && f.rect.contains(f.toScreen.inverse().apply(px));
}

Canvas* RectTransform::canvas() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (Canvas* c = o->get<Canvas>()) return c;
    return nullptr;
}

}  // namespace eng
