// Engine-internal: where UI elements sit on screen, computed from the parent chain.
#pragma once

#include <functional>

#include "engine/affine.h"
#include "engine/math.h"
#include "engine/rect.h"

namespace eng {

class Canvas;
class Object;

// An element's placement: its rect in its own space (canvas units, y up, origin at the
// pivot, x/y the bottom-left corner), where that pivot sits in the parent's space, and
// the map from its own space to screen pixels (y down).
struct UiFrame {
    Affine2D toScreen;
    Rect rect;
    Vec2 pivotInParent;
    bool coversWindow = false;  // this element or one above it reaches the window's sides
};

// The canvas fills the screen whatever its own transform says.
UiFrame canvasFrame(const Canvas& canvas);
// What UI outside any canvas hangs from: the screen in pixels, y up from the centre.
UiFrame screenFrame();
// The pivot of `obj` relative to its parent's rect, before its localPosition.
Vec2 anchorReference(const UiFrame& parent, const Object& obj);
UiFrame childFrame(const UiFrame& parent, const Object& obj);
// The parent frame `obj` is laid out in (screenFrame above the top of the chain).
UiFrame parentFrameOf(const Object& obj);
UiFrame frameOf(const Object& obj);
// Screen-axis bounding box of a rect under a transform.
Rect boundsOnScreen(const Affine2D& toScreen, const Rect& rect);

// Visits a canvas' hierarchy depth-first, parents before children in sibling order,
// skipping inactive and dead objects and subtrees that carry their own canvas. The
// visitor may adjust the frame its children are laid out from.
using UiVisitor = std::function<void(Object&, UiFrame&)>;
// `origin` moves the whole screen on the device, for drawing into a frame of a wider one.
void walkCanvas(Canvas& canvas, const UiVisitor& visit, Vec2 origin = {});

}  // namespace eng
