/*
 * Turns strings or coloured runs into a laid-out, rendered image and draws it through the painter.
 * Plain and rich text meet in drawTextRuns, which lays out around the anchor, renders the glyphs,
 * then draws shadow and text under the current transform. The free functions wrap this for one-off
 * drawing, or stop after layout to measure.
 */
#include <algorithm>
#include <cmath>

#include "engine/painter.h"
#include "text_render.h"

namespace eng {
namespace {

TextOptions layoutOptions(const TextStyle& style) {
    TextOptions opt;
    opt.sizePx = style.sizePx;
    opt.align = style.align;
    opt.wrap = style.maxWidth > 0;
    opt.lineSpacing = style.lineSpacing;
    return opt;
}

// A zero-height box at the anchor; with a wrap width the box spans it on the aligned side.
Rect anchorBox(Vec2 anchor, const TextStyle& style) {
    // A negative width counts as zero, matching wrap being off. With anchor x 100 and maxWidth 40,
    // centring starts the box at 80 and right alignment at 60.
    float w = std::max(0.0f, style.maxWidth);
    float x = anchor.x;
    if (style.align.h == HAlign::Center) x -= w * 0.5f;
    if (style.align.h == HAlign::Right) x -= w;
    return {x, anchor.y, w, 0};
}

Rect quadBounds(const Affine2D& xf, float w, float h) {
    // All four corners are needed because a rotation can make any of them the extreme one.
    Vec2 p[4] = {xf.apply({0, 0}), xf.apply({w, 0}), xf.apply({w, h}), xf.apply({0, h})};
    Vec2 lo = p[0], hi = p[0];
    for (Vec2 q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return Rect::fromCorners(lo, hi);
}

}  // namespace

Rect Painter::drawText(std::string_view utf8, Vec2 anchor, const TextStyle& style) {
    if (utf8.empty()) return {};
    return drawTextRuns({{std::string(utf8), Color{1, 1, 1, 1}}}, anchor, style, &style.fill);
}

Rect Painter::drawRichText(const std::vector<TextRun>& runs, Vec2 anchor, const TextStyle& style) {
    return drawTextRuns(runs, anchor, style, nullptr);
}

Rect Painter::drawTextRuns(const std::vector<TextRun>& runs, Vec2 anchor, const TextStyle& style,
                           const Paint* fill) {
    TextLayout layout =
        RichTextLayout(fonts_).layout(runs, anchorBox(anchor, style), layoutOptions(style));
    // Rounded to whole pixels: 0.4 gives no outline, 1.5 gives 2.
    int outline = int(std::lround(std::max(0.0f, style.outlineWidth)));
    gfx::RenderedText text = gfx::renderText(fonts_, layout, outline, style.outlineColor, fill);
    if (text.image.empty()) return {};
    Affine2D place =
        state_.transform * Affine2D::translation({float(text.originX), float(text.originY)});
    if (place.isTranslation()) {
        // Whole-pixel placement keeps the glyphs exactly as the font rendered them.
        place.tx = std::round(place.tx);
        place.ty = std::round(place.ty);
    }
    // `place` already includes the transform.
    Affine2D saved = state_.transform;
    state_.transform = {};
    // The shadow goes first so that the text covers it.
    if (style.shadowColor.a > 0)
        drawImageShadow(text.image, place, style.shadowColor, style.shadowOffset, style.shadowBlur);
    drawImage(text.image, place);
    state_.transform = saved;
    // Bounds are in coordinates after the transform and leave out the shadow.
    return quadBounds(place, float(text.image.width), float(text.image.height));
}

Rect drawText(Image& img, std::string_view utf8, float sizePx, Vec2 pos, Color color,
              TextAlign align, float outlineWidth, Color outlineColor) {
    Painter p(img);
    TextStyle style;
    style.sizePx = sizePx;
    style.fill = color;
    style.align = align;
    style.outlineWidth = outlineWidth;
    style.outlineColor = outlineColor;
    return p.drawText(utf8, pos, style);
}

// Size of the layout alone, without wrapping; empty text measures zero.
Vec2 measureText(std::string_view utf8, float sizePx) {
    if (utf8.empty()) return {};
    TextOptions opt;
    opt.sizePx = sizePx;
    TextLayout layout = RichTextLayout().layout({{std::string(utf8), Color{}}}, {}, opt);
    return layout.bounds.size();
}

}  // namespace eng
