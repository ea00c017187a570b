/*
 * Supplies the geometry that the UI graphics share: a white fallback sprite, the map from a
 * sprite's unit square to an element's rect, a small triangle collector and the outlines of
 * partial fills. Graphics multiply that map by their element's screen transform, then either draw
 * a sprite directly or send unit-square points through it into a UiMesh. Fill outlines stay in
 * unit space, so the same point serves as position and texture coordinate.
 */
#include "ui_draw.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng {

const Sprite& whiteSprite() {
    static const std::shared_ptr<Sprite> white = [] {
        Image img(1, 1);
        img.pixels = {255, 255, 255, 255};
        return Sprite::make("ui-white", std::move(img));
    }();
    return *white;
}

Affine2D unitToElement(const Rect& r) {
    // The unit point (0,0) lands on (r.x, r.y + r.h), the top-left with y up, and (1,1) lands on
    // (r.x + r.w, r.y).
    return {r.w, 0, 0, -r.h, r.x, r.y + r.h};
}

bool keepsRects(const Affine2D& m) {
    constexpr float kEps = 1e-5f;
    return std::fabs(m.b) < kEps && std::fabs(m.c) < kEps && m.a > 0 && m.d > 0;
}

int UiMesh::add(Vec2 screenPos, Vec2 uv, Color c) {
    vertices.push_back({screenPos, c, uv});
    return int(vertices.size()) - 1;
}

void UiMesh::quad(int a, int b, int c, int d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void UiMesh::triangle(int a, int b, int c) {
    indices.insert(indices.end(), {a, b, c});
}

namespace {

// Where a ray from the centre at `angle` (radians, clockwise on a y-down screen from +x)
// leaves the unit square.
Vec2 squareEdgeAt(float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // The longer component is stretched to reach 0.5. At 45 degrees both are about 0.707, so t is
    // about 0.707 and the point is the corner (1,1).
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

float originAngle(FillOrigin o) {
    switch (o) {
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Bottom:
            return kPi * 0.5f;
        case FillOrigin::Left:
            return kPi;
        case FillOrigin::Top:
            return kPi * 1.5f;
    }
    return 0;
}

std::vector<Vec2> radialPolygon(FillOrigin origin, float amount, bool clockwise) {
    float start = originAngle(origin);
    float sweep = amount * 2 * kPi * (clockwise ? 1.0f : -1.0f);
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    // Corners crossed on the way are exact vertices; the edges between are straight.
    std::vector<float> angles{lo, hi};
    for (int k = 0; k < 4; ++k) {
        float corner = kPi * 0.25f + float(k) * kPi * 0.5f;
        // This is the first angle at or after lo that points at this corner. For Top, clockwise,
        // amount 0.25, the sweep is 270 to 360 degrees: the 45 degree corner moves to 405 and is
        // left out, while 315 is kept, giving centre, (0.5,0), (1,0), (1,0.5).
        float first = corner + 2 * kPi * std::ceil((lo - corner) / (2 * kPi));
        for (float c = first; c < hi; c += 2 * kPi)
            if (c > lo) angles.push_back(c);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<Vec2> poly{{0.5f, 0.5f}};
    for (float a : angles) poly.push_back(squareEdgeAt(a));
    return poly;
}

}  // namespace

std::vector<Vec2> fillPolygon(FillMethod method, FillOrigin origin, float amount, bool clockwise) {
    if (amount <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal: {
            float x0 = origin == FillOrigin::Right ? 1 - amount : 0;
            return {{x0, 0}, {x0 + amount, 0}, {x0 + amount, 1}, {x0, 1}};
        }
        case FillMethod::Vertical: {
            // v runs down, so an origin other than Top fills from the bottom: 0.25 covers 0.75 to
            // 1.
            float y0 = origin == FillOrigin::Top ? 0 : 1 - amount;
            return {{0, y0}, {1, y0}, {1, y0 + amount}, {0, y0 + amount}};
        }
        case FillMethod::Radial360:
            return radialPolygon(origin, amount, clockwise);
    }
    return {};
}

}  // namespace eng
