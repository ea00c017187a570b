// Renders laid-out text into an image with SDL_ttf: outlines first, then the fills, so an
// outline never covers a neighbouring glyph.
#pragma once

#include "engine/font_cache.h"
#include "engine/image.h"
#include "engine/paint.h"
#include "engine/text.h"

namespace eng::gfx {

struct RenderedText {
    Image image;      // empty when nothing rendered (no font, only spaces)
    int originX = 0;  // where the image's top-left lies in layout coordinates
    int originY = 0;
};

// `fill` (in layout coordinates) replaces the run colours when given. Run positions are
// rounded to whole pixels so glyphs stay sharp.
RenderedText renderText(FontCache& fonts, const TextLayout& layout, int outlinePx,
                        Color outlineColor, const Paint* fill);

}  // namespace eng::gfx
