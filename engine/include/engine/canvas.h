// The root of a UI hierarchy: a screen-space overlay measured in canvas units.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

// Canvas units map to screen pixels by one scale factor, chosen like a "scale with screen
// size" scaler: the screen is compared with the reference resolution in log space, so a
// match of 0 follows the width, 1 the height and 0.5 the geometric mean of the two. The
// canvas rect always covers the whole screen; the canvas object's own transform is ignored.
// Any object carrying a Canvas is such a root, even under another canvas or a world object.
class Canvas : public Component {
public:
    int drawOrder = 0;  // canvases draw in ascending order (then scene load, then creation)
    Vec2 referenceResolution{750, 1334};
    float heightWeight = 0.5f;  // 0 width .. 1 height, clamped when used

    // Pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    // The canvas rect's size in canvas units: the screen divided by the scale factor.
    Vec2 size() const;

    // The scale factor rule on its own, for a given screen size.
    static float scaleFor(Vec2 screenPx, Vec2 referenceResolution, float heightWeight);

    const char* typeName() const override { return "Canvas"; }
};

}  // namespace eng
