#include "engine/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {

float Canvas::scaleFor(Vec2 screen, Vec2 ref, float match) {
    if (!(ref.x > 0) || !(ref.y > 0) || !(screen.x > 0) || !(screen.y > 0)) return 1.0f;
    match = std::clamp(std::isnan(match) ? 0.5f : match, 0.0f, 1.0f);
    // Blending the logarithms keeps the result between the two ratios in a way that
    // treats doubling and halving alike.
    float logW = std::log2(screen.x / ref.x);
    float logH = std::log2(screen.y / ref.y);
    return std::exp2(lerp(logW, logH, match));
}

float Canvas::scaleFactor() const {
    Vec2 screen{float(engine().screenWidth()), float(engine().screenHeight())};
    return scaleFor(screen, referenceResolution, heightWeight);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {float(engine().screenWidth()) / s, float(engine().screenHeight()) / s};
}

}  // namespace eng
