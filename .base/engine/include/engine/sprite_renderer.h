// A sprite drawn in the world at its object's transform.
#pragma once

#include <optional>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/render.h"

namespace eng {

// The sprite is image size / pixelsPerUnit world units (or `size` when set), placed so
// its pivot sits on the object's position, then turned and scaled by the object's world
// transform. Both faces show. Flips mirror around the pivot.
class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;
    Color color;  // tint, alpha included
    bool flipX = false, flipY = false;
    std::optional<Vec2> size;  // world units before the object's scale

    // Local size in world units before scale: the override or the sprite's own.
    Vec2 localSize() const;

    bool worldBounds(Bounds2D& out) const override;
    void draw(GfxDevice& gfx, const RenderView& view) override;
    const char* typeName() const override { return "SpriteRenderer"; }

private:
    // The local corners (top-left, top-right, bottom-left) of the image, flips applied.
    void localCorners(Vec3& topLeft, Vec3& topRight, Vec3& bottomLeft) const;
};

}  // namespace eng
