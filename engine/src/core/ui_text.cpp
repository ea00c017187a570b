/*
 * Turns a text element's string into coloured runs, a pixel box and pixel-sized options for the
 * text layout and drawing calls. `layout()` and `drawUi()` share these helpers but start from
 * different transforms: the first computes the resting frame from the parent chain, the second
 * uses the frame it is handed, which may carry a momentary scale.
 */
#include "engine/ui_text.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/gfx.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/ui_rect.h"
#include "ui_frame.h"

namespace eng {

TextAlign toTextAlign(TextAnchor a) {
    static constexpr HAlign kH[3] = {HAlign::Left, HAlign::Center, HAlign::Right};
    static constexpr VAlign kV[3] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
    // Anchors count row by row from the top left, so 5 gives column 2 (Right) and row 1 (Middle);
    // reordering the enum would break this.
    int i = int(a);
    return {kH[i % 3], kV[i / 3]};
}

namespace {

float pixelsPerUnit(const Affine2D& m) {
    // The y flip makes the determinant negative, hence `fabs`: axes scaled 2 and -2 give -4, so 2
    // pixels per unit.
    return std::sqrt(std::fabs(m.determinant()));
}

// Glyphs stay upright: the box is the rect's size on screen around its centre.
Rect textBox(const Affine2D& m, const Rect& r) {
    Vec2 c = m.apply(r.center());
    float w = r.w * std::hypot(m.a, m.b), h = r.h * std::hypot(m.c, m.d);
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace

std::vector<TextRun> UiText::runs(Color tint) const {
    if (text.empty()) return {};
    if (!richText) return {{text, color * tint}};
    std::vector<TextRun> out = parseRichText(text, color);
    // Tinting after parsing also reaches colours set by the markup.
    for (TextRun& r : out) r.color = r.color * tint;
    return out;
}

TextOptions UiText::options(float px) const {
    TextOptions o;
    // The readable floor where the text rests; an entrance or a pressed button that scales
    // it for a moment scales the floor with it.
    float floorPx = 0;
    if (const float least = engine().ui().minTextPixels(); least > 0 && object()) {
        const float restingPx = pixelsPerUnit(frameOf(*object()).toScreen);
        // With a floor of 12, resting at 2 px per unit and drawn at 1, this gives 6.
        if (restingPx > 0) floorPx = least * px / restingPx;
    }
    o.sizePx = std::max((bestFit ? maxSize : fontSize) * px, floorPx);
    o.align = toTextAlign(alignment);
    o.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    o.bestFit = bestFit;
    o.minSizePx = std::max(minSize * px, std::min(floorPx, o.sizePx));
    o.lineSpacing = lineSpacing;
    if (outline) {
        o.outlineWidth = outlineWidth * px;
        o.outlineColor = outlineColor;
    }
    return o;
}

TextLayout UiText::layout() const {
    if (!object()) return {};
    UiFrame f = frameOf(*object());
    float px = pixelsPerUnit(f.toScreen);
    if (px <= 0) return {};
    return RichTextLayout().layout(runs(), textBox(f.toScreen, f.rect), options(px));
}

void UiText::drawUi(GfxDevice& gfx, const UiDrawContext& ctx) const {
    float px = pixelsPerUnit(ctx.toScreen);
    std::vector<TextRun> rs = runs(ctx.tint);
    if (rs.empty() || px <= 0) return;
    Rect box = textBox(ctx.toScreen, ctx.rect);
    TextOptions opt = options(px);
    // Outline and shadow fade with the text.
    float fade = color.a * ctx.tint.a;
    opt.outlineColor.a *= fade;
    if (shadow) {
        std::vector<TextRun> dark = rs;
        // The run's alpha already includes the tint, so the shadow fades with it.
        for (TextRun& r : dark) r.color = shadowColor.withAlpha(shadowColor.a * r.color.a);
        // Screen y runs down, so a positive offset lifts the shadow.
        Rect shifted{box.x + shadowOffset.x * px, box.y - shadowOffset.y * px, box.w, box.h};
        TextOptions plain = opt;
        plain.outlineWidth = 0;
        gfx.drawText(dark, shifted, plain);
    }
    gfx.drawText(rs, box, opt);
}

}  // namespace eng
