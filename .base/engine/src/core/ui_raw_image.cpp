/*
 * Draws a texture, or the part of it that uvRect selects, over the whole element, using the plain
 * white sprite when the texture is missing or empty.
 */
#include "engine/ui_raw_image.h"

#include "engine/gfx.h"
#include "ui_draw.h"

namespace eng {

void UiRawImage::drawUi(GfxDevice& gfx, const UiDrawContext& ctx) const {
    Color c = color * ctx.tint;
    if (c.a <= 0) return;
    Affine2D unitToScreen = ctx.toScreen * unitToElement(ctx.rect);
    if (texture && !texture->image.empty())
        gfx.drawSprite(*texture, unitToScreen, c, BlendMode::Alpha, uvRect);
    else
        gfx.drawSprite(whiteSprite(), unitToScreen, c);
}

}  // namespace eng
