// A texture drawn in a UI rect as it is, or a part of it (e.g. a captured screen band).
#pragma once

#include "engine/image.h"
#include "engine/rect.h"
#include "engine/ui_graphic.h"

namespace eng {

class UiRawImage : public UiGraphic {
public:
    UiRawImage() : UiGraphic(true) {}

    SpritePtr texture;        // none: a plain rect of the colour
    Rect uvRect{0, 0, 1, 1};  // the part shown: 0..1 of the texture, v down

    void drawUi(GfxDevice& gfx, const UiDrawContext& ctx) const override;
    const char* typeName() const override { return "RawImage"; }
};

}  // namespace eng
