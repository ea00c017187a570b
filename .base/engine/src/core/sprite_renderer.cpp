/*
 * Turns a sprite's size, pivot and flips into three local corners, which serve both the world
 * bounds and drawing. Sharing localCorners() keeps the bounds in step with what is drawn.
 */
#include "engine/sprite_renderer.h"

#include "engine/gfx.h"
#include "engine/object.h"

namespace eng {

Vec2 SpriteRenderer::localSize() const {
    if (size) return *size;
    return sprite ? sprite->worldSize() : Vec2{};
}

void SpriteRenderer::localCorners(Vec3& topLeft, Vec3& topRight, Vec3& bottomLeft) const {
    Vec2 s = localSize();
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // The pivot is a fraction of the size and lands on the local origin. A 2 by 4 sprite with
    // pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 4.
    float left = -pivot.x * s.x, right = (1 - pivot.x) * s.x;
    float bottom = -pivot.y * s.y, top = (1 - pivot.y) * s.y;
    // Flipping mirrors about the pivot, not the centre, so an off-centre sprite also shifts. The
    // corner names follow the image: with flipX, topLeft may lie on the right.
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    topLeft = {left * fx, top * fy, 0};
    topRight = {right * fx, top * fy, 0};
    bottomLeft = {left * fx, bottom * fy, 0};
}

bool SpriteRenderer::worldBounds(Bounds2D& out) const {
    // On false, out is left untouched.
    if (!sprite || sprite->image.empty() || color.a <= 0) return false;
    Vec3 tl, tr, bl;
    localCorners(tl, tr, bl);
    Mat4 m = object()->localToWorld();
    Vec3 a = m.transformPoint(tl), b = m.transformPoint(tr), c = m.transformPoint(bl);
    Vec3 d = b + (c - a);  // bottom-right completes the parallelogram
    out = {a.xy(), a.xy()};
    out.include(b.xy());
    out.include(c.xy());
    out.include(d.xy());
    return true;
}

void SpriteRenderer::draw(GfxDevice& gfx, const RenderView& view) {
    Vec3 tl, tr, bl;
    localCorners(tl, tr, bl);
    Mat4 m = object()->localToWorld();
    // The corner and the two edges leaving it define the whole mapping, so rotation, scale and
    // flips need no separate handling. The sprite must be set, as it is dereferenced below.
    Vec2 o = view.toScreen(m.transformPoint(tl));
    Vec2 x = view.toScreen(m.transformPoint(tr)) - o;
    Vec2 y = view.toScreen(m.transformPoint(bl)) - o;
    gfx.drawSprite(*sprite, Affine2D{x.x, x.y, y.x, y.y, o.x, o.y}, color);
}

}  // namespace eng
