/*
 * Draws a sprite into an element's rect as a plain quad, as nine patches with borders of fixed
 * size, or as a partial fill. drawUi settles the tint and the sprite, falling back to the white
 * one, then picks the path by type. Plain quads and fills on an upright element go to the device's
 * sprite calls, whereas nine patches and turned or mirrored fills are built as triangles in a
 * UiMesh.
 */
#include "engine/ui_image.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/ui_rect.h"
#include "ui_draw.h"

namespace eng {

void UiImage::setFillAmount(float amount) {
    // NaN is caught first because std::clamp would pass it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::setNativeSize() {
    if (!sprite || !object()) return;
    auto* rt = object()->get<UiRect>();
    if (!rt) rt = object()->add<UiRect>();
    // Anchors collapse to one point, so the size is exactly the sprite's whatever the parent.
    rt->anchorMax = rt->anchorMin;
    // A UiRect is added above if the object has none, and one sprite pixel becomes one canvas
    // unit.
    rt->rectSize = {float(sprite->image.width), float(sprite->image.height)};
}

Rect UiImage::aspectRect(const Rect& r) const {
    // Missing sprites and empty sizes leave the rect alone, which also keeps the divisions below
    // away from zero.
    if (!preserveAspect || !sprite || sprite->image.empty() || r.w <= 0 || r.h <= 0) return r;
    float spriteRatio = float(sprite->image.width) / float(sprite->image.height);
    // A rect starts at minus pivot times size, so this recovers the pivot as a fraction.
    Vec2 pivot{-r.x / r.w, -r.y / r.h};
    Rect out = r;
    // Shrink the side that is too long, keeping the pivot where it was in the rect.
    if (spriteRatio > r.w / r.h) {
        // A 200 by 100 sprite in a 100 by 100 rect with a centred pivot gets height 50, and y
        // moves from -50 to -25.
        out.h = r.w / spriteRatio;
        out.y += (r.h - out.h) * pivot.y;
    } else {
        out.w = r.h * spriteRatio;
        out.x += (r.w - out.w) * pivot.x;
    }
    return out;
}

void UiImage::drawUi(GfxDevice& gfx, const UiDrawContext& ctx) const {
    Color c = color * ctx.tint;
    if (c.a <= 0) return;
    const Sprite& s = sprite && !sprite->image.empty() ? *sprite : whiteSprite();
    switch (type) {
        case Type::Sliced:
            if (sprite && !sprite->image.empty()) {
                drawSliced(gfx, s, ctx, c);
                return;
            }
            // Without a usable sprite there are no borders to cut, so the white sprite is drawn as
            // one quad over the whole rect.
            break;
        case Type::Filled:
            drawFilled(gfx, s, ctx, aspectRect(ctx.rect), c);
            return;
        case Type::Simple:
            break;
    }
    Rect r = type == Type::Simple ? aspectRect(ctx.rect) : ctx.rect;
    gfx.drawSprite(s, ctx.toScreen * unitToElement(r), c);
}

void UiImage::drawSliced(GfxDevice& gfx, const Sprite& s, const UiDrawContext& ctx, Color c) const {
    const Rect& r = ctx.rect;
    float imgW = float(s.image.width), imgH = float(s.image.height);
    float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    // With 100 pixels per unit and a multiplier of 2 this is 0.5, so a 20 pixel border takes 10
    // canvas units.
    float unitsPerPx = 100.0f / s.pixelsPerUnit / mult;
    float l = border.left * unitsPerPx, rt = border.right * unitsPerPx;
    float b = border.bottom * unitsPerPx, t = border.top * unitsPerPx;
    // A rect smaller than its borders squeezes them, keeping their proportions.
    if (l + rt > std::fabs(r.w) && l + rt > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column has no width.
        float k = std::fabs(r.w) / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > std::fabs(r.h) && b + t > 0) {
        float k = std::fabs(r.h) / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
    const float ys[4] = {r.y, r.y + b, r.y + r.h - t, r.y + r.h};  // y up
    // Texture cuts use the unsqueezed pixel borders, so a squeezed border still shows its whole
    // strip of the image.
    const float us[4] = {0, border.left / imgW, 1 - border.right / imgW, 1};
    const float vs[4] = {1, 1 - border.bottom / imgH, border.top / imgH, 0};  // v down
    UiMesh mesh;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) mesh.add(ctx.toScreen.apply({xs[i], ys[j]}), {us[i], vs[j]}, c);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cell (1,1) is the middle one; the eight around it are always added.
            if (i == 1 && j == 1 && !fillCenter) continue;
            int k = j * 4 + i;
            mesh.quad(k, k + 1, k + 5, k + 4);
        }
    gfx.drawTriangles(&s, mesh.vertices, mesh.indices);
}

void UiImage::drawFilled(GfxDevice& gfx, const Sprite& s, const UiDrawContext& ctx, const Rect& r,
                         Color c) const {
    if (fillAmount_ <= 0) return;
    Affine2D unitToScreen = ctx.toScreen * unitToElement(r);
    if (keepsRects(unitToScreen)) {
        // With no rotation or mirroring, the matrix holds the screen rect directly: translation is
        // the top-left and the diagonal is the size.
        Rect dst{unitToScreen.tx, unitToScreen.ty, unitToScreen.a, unitToScreen.d};
        gfx.drawSpriteFilled(s, dst, fillMethod, fillAmount_, fillOrigin, c, fillClockwise);
        return;
    }
    // Turned or mirrored: the same shape as triangles under the full transform.
    std::vector<Vec2> poly = fillPolygon(fillMethod, fillOrigin, fillAmount_, fillClockwise);
    if (poly.size() < 3) return;
    UiMesh mesh;
    for (Vec2 p : poly) mesh.add(unitToScreen.apply(p), p, c);
    // The outline is fanned from its first point, which for a radial fill is the centre.
    for (int i = 1; i + 1 < int(poly.size()); ++i) mesh.triangle(0, i, i + 1);
    gfx.drawTriangles(&s, mesh.vertices, mesh.indices);
}

}  // namespace eng
