// What the CPU painter fills shapes with: a colour, a gradient or an image.
#pragma once

#include <vector>

#include "engine/affine.h"
#include "engine/image.h"
#include "engine/math.h"

namespace eng {

struct GradientStop {
    float offset = 0;  // 0..1 along the gradient
    Color color;
};

// Plain data with named constructors. Gradient geometry is given in the space the shape is
// drawn in; `transform` maps the paint's own space into it (e.g. squash a radial gradient
// into an ellipse). Gradients clamp past their ends and blend colours premultiplied, so a
// stop fading to transparent never darkens.
struct Paint {
    enum class Kind { Solid, Linear, Radial, Pattern };

    Kind kind = Kind::Solid;
    Color color;                      // Solid
    std::vector<GradientStop> stops;  // Linear, Radial; sorted by offset
    Vec2 from, to;                    // Linear: offset 0 at `from`, 1 at `to`
    Vec2 center, focal;               // Radial: 0 at `focal`, 1 on the circle
    float radius = 0;                 // Radial
    const Image* image = nullptr;     // Pattern: not owned, must outlive the draw call
    Affine2D transform;               // paint space -> drawing space
    float opacity = 1;                // multiplies the paint's alpha

    Paint() = default;
    Paint(Color c) : color(c) {}  // implicit: a colour is the usual paint

    static Paint solid(Color c) { return Paint(c); }
    static Paint linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
    static Paint linear(Vec2 from, Vec2 to, Color a, Color b);
    static Paint radial(Vec2 center, float radius, std::vector<GradientStop> stops);
    static Paint radial(Vec2 center, float radius, Color inner, Color outer);
    // A radial gradient whose 0 sits at `focal` (inside the circle): an off-centre highlight.
    static Paint radialFocal(Vec2 center, float radius, Vec2 focal,
                             std::vector<GradientStop> stops);
    // Samples `img` (bilinear, edges clamped); `imageToDrawing` places its pixel grid.
    static Paint pattern(const Image& img, const Affine2D& imageToDrawing = {});

    Paint withTransform(const Affine2D& xf) const;
    Paint withOpacity(float o) const;
};

}  // namespace eng
