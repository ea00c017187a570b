// Text in a UI rect: UTF-8 (Chinese included), colour-tagged rich text, wrapping, best fit.
#pragma once

#include <string>
#include <vector>

#include "engine/text.h"
#include "engine/ui_graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
TextAlign toTextAlign(TextAnchor a);

// Sizes, outline width and shadow offset are canvas units, so text scales with the
// canvas and the element like everything else. Layout follows the element's rect on
// screen; its rotation is not applied to text (glyphs stay upright).
class UiText : public UiGraphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };

    UiText() : UiGraphic(false) { color = Color::bytes(50, 50, 50); }

    std::string text;
    float fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;  // <color=#rrggbb>...</color> tags colour parts of the text
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    bool bestFit = false;  // shrink from maxSize down to minSize until it fits the rect
    float minSize = 10, maxSize = 40;
    float lineSpacing = 1;

    bool outline = false;
    Color outlineColor{0, 0, 0, 0.5f};
    float outlineWidth = 1;

    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{1, -1};  // y up, like the rect

    // The coloured runs the text draws as (one run of `color` without rich text).
    std::vector<TextRun> runs(Color tint = {}) const;
    // Options for drawing at `pxPerUnit` pixels per canvas unit.
    TextOptions options(float pxPerUnit) const;
    // The text laid out where it draws now, in screen pixels.
    TextLayout layout() const;

    void drawUi(GfxDevice& gfx, const UiDrawContext& ctx) const override;
    const char* typeName() const override { return "Text"; }
};

}  // namespace eng
