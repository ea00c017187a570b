// Engine-internal: geometry helpers the UI graphics draw with.
#pragma once

#include <vector>

#include "engine/affine.h"
#include "engine/gfx.h"
#include "engine/image.h"
#include "engine/rect.h"

namespace eng {

// A 1×1 white sprite: what an image without a sprite is drawn with, tinted.
const Sprite& whiteSprite();

// Maps the sprite's unit square ((0,0) its top-left) onto an element-space rect (y up).
Affine2D unitToElement(const Rect& r);

// Axis-aligned and unmirrored on screen: the transform keeps rects rects.
bool keepsRects(const Affine2D& m);

// Triangles being collected for one drawTriangles call.
struct UiMesh {
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    int add(Vec2 screenPos, Vec2 uv, Color c);
    void quad(int a, int b, int c, int d);  // a b c d around the quad
    void triangle(int a, int b, int c);
};

// The part of the unit square a fill shows (unit space, v down): a polygon to fan out
// from its first point.
std::vector<Vec2> fillPolygon(FillMethod method, FillOrigin origin, float amount, bool clockwise);

}  // namespace eng
