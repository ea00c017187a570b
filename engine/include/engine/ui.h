// UI on screen-space canvases: rects, images, texts, buttons and pointer areas.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/pointer_area.h"
#include "engine/ui_image.h"
#include "engine/ui_raw_image.h"
#include "engine/ui_rect.h"
#include "engine/ui_text.h"

namespace eng {

class GfxDevice;

// Draws every live, active canvas and routes the pointer to its receivers.
//
// A press hits the topmost graphic with takesPointer under the pointer (canvases by
// draw order, within one the last drawn first); the nearest receiver at or above that
// graphic gets the press, and if there is none the press is blocked. Moves and the
// release go to the pressed receiver only, until the release or until it is disabled,
// deactivated or destroyed.
class UiSystem {
public:
    UiSystem();
    ~UiSystem();

    void dispatch(const PointerEvent& e);
    // `origin`: where the game's screen lies on the device (its frame in a wide window).
    void draw(GfxDevice& gfx, Vec2 origin = {});

    // Live, enabled canvases active in the hierarchy, in draw order.
    std::vector<Canvas*> canvases() const;
    // The topmost graphic the pointer would hit here, or null.
    UiGraphic* raycast(Vec2 px) const;
    // The receiver a press here would reach (null when none or blocked).
    PointerReceiver* receiverAt(Vec2 px) const;
    PointerReceiver* pressedReceiver() const;
    void cancelPress();

    // Of the first canvas in draw order, or the default scaler's when there is none.
    // Canvas points are canvas units, y up, from the canvas centre.
    float canvasScale() const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
    Vec2 screenToCanvas(Vec2 px) const;

    // The least font size in pixels a text is drawn at where its canvas (a small screen) or
    // its own scale would draw it smaller, so it stays readable; an entrance or a pressed
    // button that scales it for a moment scales the floor with it. 0 (the default): texts
    // follow their scale alone.
    void setMinTextPixels(float px) { minTextPixels_ = px; }
    float minTextPixels() const { return minTextPixels_; }

    // Live, active, enabled and interactable buttons bound to `handler`, in creation order.
    static std::vector<Button*> buttonsBoundTo(const std::string& handler);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float minTextPixels_ = 0;
};

}  // namespace eng
