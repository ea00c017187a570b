// Where a UI element sits: anchors in its parent's rect, a pivot and a size.
#pragma once

#include "engine/affine.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect.h"

namespace eng {

class Canvas;

// Canvas units, y up, as UI layouts are usually authored: anchors and pivot are fractions
// of a rect from its bottom-left corner. The anchored position is the object's
// localPosition (x, y; z is ignored), so the engine's position tweens move UI elements
// too; the object's local Z rotation and local scale turn and scale the element and its
// children about its pivot. Layout is computed on demand from the parent chain up to the
// canvas, so nothing goes stale. A UI object without a UiRect acts as a zero-size
// rect at its parent's pivot plus its local position.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 rectSize{100, 100};  // size beyond what the anchors span
    // A full-screen overlay (a dim, an ad, a glow along the screen's edges): where the game
    // is a portrait frame in a wider window, the element is laid out as if its parent
    // reached the window's sides, and it and its children are drawn over them too.
    bool coversWindow = false;

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);  // keeps localPosition.z
    // Stretches over the whole parent with the given insets (canvas units).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Sets rectSize so the rect gets this size with the current anchors.
    void setSize(Vec2 size);

    // The element's rect in its parent's space: canvas units, y up, x/y its bottom-left
    // corner, origin at the parent's pivot; its own rotation and scale not applied.
    Rect rect() const;
    // The same rect in the element's own space (origin at its pivot).
    Rect localRect() const;
    Vec2 size() const;
    // Bounding box on screen in pixels (y down), every transform applied.
    Rect screenRect() const;
    // The pivot on screen, in pixels.
    Vec2 screenPosition() const;
    // Moves the element (its localPosition) so its pivot lands on this pixel.
    void setScreenPosition(Vec2 px);
    // Element space (canvas units, y up, origin at the pivot) to screen pixels.
    Affine2D localToScreen() const;
    Vec2 screenToLocal(Vec2 px) const;
    bool containsScreenPoint(Vec2 px) const;
    // The canvas this element is laid out in, or null.
    Canvas* canvas() const;

    const char* typeName() const override { return "UiRect"; }
};

}  // namespace eng
