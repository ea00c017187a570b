// Base of everything a canvas draws and the pointer can hit: images and texts.
#pragma once

#include "engine/affine.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect.h"

namespace eng {

class GfxDevice;

// What a graphic needs to draw itself: its rect in element space (canvas units, y up,
// origin at the pivot), the map from that space to pixels, and a tint its state adds
// (a button's dimmed colour) on top of its own colour.
struct UiDrawContext {
    Affine2D toScreen;
    Rect rect;
    Color tint;
};

class UiGraphic : public Component {
public:
    Color color;
    bool takesPointer = true;  // whether the pointer can hit it (transparent ones too)

    // Draws into `gfx`; the UI system calls it in hierarchy order.
    virtual void drawUi(GfxDevice& gfx, const UiDrawContext& ctx) const = 0;
    // Whether an element-space point hits it; the whole rect by default.
    virtual bool hitTest(Vec2 local, const Rect& rect) const { return rect.contains(local); }

protected:
    explicit UiGraphic(bool raycastByDefault) : takesPointer(raycastByDefault) {}
};

}  // namespace eng
