// Turns polylines into polygons covering a stroke of a given width. The pieces (one quad
// per segment, a round wedge per join, caps) overlap; all are wound the same way, so a
// nonzero fill of them is exactly their union and nothing is blended twice.
#pragma once

#include <vector>

#include "engine/painter.h"
#include "engine/path.h"

namespace eng::gfx {

void strokePolyline(const Polyline& line, float halfWidth, LineCap cap, float tolerance,
                    std::vector<Polyline>& out);

// Points of a full circle, clockwise, within `tolerance` of the true outline.
std::vector<Vec2> circlePoints(Vec2 c, float r, float tolerance);

}  // namespace eng::gfx
