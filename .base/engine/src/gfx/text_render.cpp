/*
 * Renders a text layout into a single image and returns it with its position in layout
 * coordinates. Each run is drawn in white, once for the outline if there is one and once for the
 * fill, while the joint bounds grow. When the size is known, the image is created and the surfaces
 * serve as coverage for the paints, outlines first.
 */
#include "text_render.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "paint_sampler.h"

namespace eng::gfx {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A rendered run waiting to be composited. The run index is kept because runs that yield no
// surface are left out, so positions in the list do not match the layout.
struct Glyphs {
    SurfacePtr surface;
    int x, y;  // top-left in layout coordinates
    size_t run;
};

// White is a placeholder: composite() reads only the alpha. Returns null for a missing font, empty
// text or a failed render, and callers skip the run.
SurfacePtr renderWhite(TTF_Font* font, const std::string& text) {
    if (!font || text.empty()) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        // The old surface is freed even when the conversion fails; the result is then null.
        SDL_FreeSurface(s);
        s = c;
    }
    return SurfacePtr(s);
}

// The surface's alpha as coverage, blended with `paint` at (g.x, g.y) - origin.
void composite(Image& dst, const Glyphs& g, int originX, int originY, const PaintSampler& paint,
               std::vector<float>& cov, std::vector<Premul>& scratch) {
    SDL_Surface* s = g.surface.get();
    PixelBox clip{0, 0, dst.width, dst.height};
    cov.resize(size_t(s->w));
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped as bytes.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) cov[size_t(x)] = float(row[x] >> 24) * (1.0f / 255.0f);
        compositeRow(dst, clip, g.y - originY + y, g.x - originX, s->w, cov.data(), paint, scratch);
    }
}

}  // namespace

RenderedText renderText(FontCache& fonts, const TextLayout& layout, int outlinePx,
                        Color outlineColor, const Paint* fill) {
    RenderedText out;
    TTF_Font* fillFont = fonts.font(layout.sizePx);
    if (!fillFont) return out;
    std::vector<Glyphs> outlines, fills;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    auto include = [&](const Glyphs& g) {
        int gx1 = g.x + g.surface->w, gy1 = g.y + g.surface->h;
        if (!any) {
            x0 = g.x, y0 = g.y, x1 = gx1, y1 = gy1;
            any = true;
        }
        x0 = std::min(x0, g.x), y0 = std::min(y0, g.y);
        x1 = std::max(x1, gx1), y1 = std::max(y1, gy1);
    };
    for (size_t i = 0; i < layout.runs.size(); ++i) {
        const PlacedRun& r = layout.runs[i];
        int px = int(std::lround(r.pos.x)), py = int(std::lround(r.pos.y));
        if (outlinePx > 0) {
            // Fetched per run: the outline font may push the fill font out of the cache.
            SurfacePtr s = renderWhite(fonts.font(layout.sizePx, outlinePx), r.text);
            if (s) {
                // The outline reaches outlinePx beyond the glyphs on each side; shifting it back
                // keeps it centred on the fill.
                outlines.push_back({std::move(s), px - outlinePx, py - outlinePx, i});
                include(outlines.back());
            }
        }
        SurfacePtr s = renderWhite(fonts.font(layout.sizePx), r.text);
        if (s) {
            fills.push_back({std::move(s), px, py, i});
            include(fills.back());
        }
    }
    // Nothing visible was rendered, so the image stays empty.
    if (!any || x1 <= x0 || y1 <= y0) return out;
    out.image = Image(x1 - x0, y1 - y0);
    out.originX = x0;
    out.originY = y0;
    std::vector<float> cov;
    std::vector<Premul> scratch;
    PaintSampler outlinePaint(Paint(outlineColor), {}, 1.0f);
    // Drawing the outlines before any fill keeps one run's outline from covering its neighbour's
    // letters.
    for (const Glyphs& g : outlines) composite(out.image, g, x0, y0, outlinePaint, cov, scratch);
    Affine2D layoutToImage = Affine2D::translation({-float(x0), -float(y0)});
    std::unique_ptr<PaintSampler> shared;
    // One sampler in layout coordinates serves the whole text, so a paint that varies by position
    // runs on across runs instead of restarting. Without `fill`, each run uses its own colour.
    if (fill) shared = std::make_unique<PaintSampler>(*fill, layoutToImage, 1.0f);
    for (const Glyphs& g : fills) {
        if (shared) {
            composite(out.image, g, x0, y0, *shared, cov, scratch);
        } else {
            PaintSampler runPaint(Paint(layout.runs[g.run].color), {}, 1.0f);
            composite(out.image, g, x0, y0, runPaint, cov, scratch);
        }
    }
    return out;
}

}  // namespace eng::gfx
