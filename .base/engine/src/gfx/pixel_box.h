// Integer pixel rectangles for clipping inside the painter.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/rect.h"

namespace eng::gfx {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    PixelBox intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelBox grown(int d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    Rect rect() const { return {float(x0), float(y0), float(x1 - x0), float(y1 - y0)}; }
    // The pixels a rect touches, at least partly.
    static PixelBox around(const Rect& r) {
        return {int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.right())),
                int(std::ceil(r.bottom()))};
    }
};

}  // namespace eng::gfx
