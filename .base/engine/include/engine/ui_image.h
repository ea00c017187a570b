// A sprite drawn in a UI rect: stretched, nine-sliced or partly filled.
#pragma once

#include "engine/gfx.h"
#include "engine/image.h"
#include "engine/ui_graphic.h"

namespace eng {

// Edge widths in pixels of the sprite that a sliced image keeps unstretched.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr SliceBorder() = default;
    constexpr SliceBorder(float all) : left(all), bottom(all), right(all), top(all) {}
    constexpr SliceBorder(float l, float b, float r, float t)
        : left(l), bottom(b), right(r), top(t) {}
};

// Without a sprite an image is a plain rect of its colour.
class UiImage : public UiGraphic {
public:
    enum class Type { Simple, Sliced, Filled };

    UiImage() : UiGraphic(true) {}

    SpritePtr sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;  // Simple and Filled: fit the sprite's shape into the rect

    // Sliced: the border stays at its size in canvas units (sprite pixels at 100 pixels
    // per unit, divided by the multiplier) and shrinks only when the rect is too small.
    SliceBorder border;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1;

    // Filled: shows fillAmount of the image, grown from fillOrigin (see FillMethod).
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1 (NaN reads as 0)

    // Sets the rect's rectSize to the sprite's size in pixels (adds a UiRect if
    // there is none). No sprite: nothing changes.
    void setNativeSize();

    void drawUi(GfxDevice& gfx, const UiDrawContext& ctx) const override;
    const char* typeName() const override { return "Image"; }

private:
    void drawSliced(GfxDevice& gfx, const Sprite& s, const UiDrawContext& ctx, Color c) const;
    void drawFilled(GfxDevice& gfx, const Sprite& s, const UiDrawContext& ctx, const Rect& r,
                    Color c) const;
    Rect aspectRect(const Rect& r) const;

    float fillAmount_ = 1;
};

}  // namespace eng
