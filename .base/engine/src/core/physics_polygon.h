// Cutting polygon outlines into the convex pieces Box2D accepts.
#pragma once

#include <vector>

#include "engine/math.h"

namespace eng::physics_detail {

using Outline = std::vector<Vec2>;

// Removes repeated and collinear vertices and orders the rest counter-clockwise.
// Returns fewer than 3 points when nothing with an area is left.
Outline cleanOutline(const Outline& pts);

bool isConvex(const Outline& ccw);

// True when no two non-adjacent edges of the closed outline touch.
bool isSimple(const Outline& pts);

// Convex hull, counter-clockwise, without collinear points.
Outline convexHull(const Outline& pts);

// Splits a convex counter-clockwise outline into fans of at most maxVertices vertices.
std::vector<Outline> splitConvex(const Outline& ccw, int maxVertices);

// Cuts a simple outline (either winding) into convex pieces of at most maxVertices
// vertices: ear clipping, then merging neighbouring pieces while they stay convex.
// Empty when the outline is degenerate or not simple.
std::vector<Outline> decomposePolygon(const Outline& pts, int maxVertices);

}  // namespace eng::physics_detail
