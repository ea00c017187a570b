// CPU drawing of textured quads and triangles straight into an ARGB8888 surface, for
// offscreen frames. SDL's software renderer samples nearest-texel and leaves rotated
// edges jagged; headless screenshots are what people see of a build, so they get
// mipmapped bilinear sampling and anti-aliased quad edges instead.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/affine.h"
#include "engine/gfx.h"
#include "engine/image.h"
#include "pixel_box.h"
#include "rasterizer.h"

namespace eng::gfx {

struct SurfaceView {
    uint32_t* pixels = nullptr;  // ARGB8888, pixel (originX, originY) first
    int pitch = 0;               // in pixels
    PixelBox clip;               // inside the surface
    // A view of a part of a frame keeps the frame's coordinates, so what is drawn into it
    // comes out as it would on the frame, to the bit.
    int originX = 0, originY = 0;
    uint32_t* at(int x, int y) const {
        return pixels + (ptrdiff_t(y - originY) * pitch + (x - originX));
    }
    // The clip the draw's own layout follows, where a frame drawn in part cuts `clip`
    // further: what is drawn inside `clip` is then what a draw clipped to `own` makes
    // there. Empty: `clip` itself.
    PixelBox own;
    const PixelBox& layout() const { return own.empty() ? clip : own; }
};

// A sprite's pixels, premultiplied ARGB8888 like the frame, with halved copies down to
// 1x1 so strong minification still averages every texel it covers.
class MipChain {
public:
    struct Level {
        int w = 0, h = 0;
        std::vector<uint32_t> texels;
    };

    explicit MipChain(const Image& base);
    int levels() const { return int(levels_.size()); }
    const Level& level(int i) const { return levels_[size_t(i)]; }
    // Level whose texels are about one screen pixel for this many level-0 texels per pixel.
    int levelFor(float texelsPerPixel) const;
    size_t bytes() const;

private:
    std::vector<Level> levels_;
};

// What the coverage rasteriser makes of a convex quad (corners in order), computed only
// where an edge passes: pixels wholly inside come out as exactly 1.
void convexQuadCoverage(const Vec2 (&quad)[4], const PixelBox& clip, CoverageSink& sink);

// The unit square (with `uv` the part of the texture shown) through `unitToScreen`.
void softDrawSprite(const SurfaceView& dst, const MipChain& tex, const Affine2D& unitToScreen,
                    const Rect& uv, Color tint, BlendMode blend);

// Triangles cover pixels whose centres they contain (like a GPU), so meshes have no seams.
void softDrawTriangles(const SurfaceView& dst, const MipChain* tex,
                       const std::vector<Vertex>& verts, const std::vector<int>& indices,
                       BlendMode blend);

// The exact ball a sphere mesh approximates, shaded per pixel: the same look as the mesh
// (texture, light, rim and the fading fringe) without its many tiny triangles.
void softDrawSphere(const SurfaceView& dst, const MipChain* tex, const SphereShade& ball);

// A draw's shaded colours, premultiplied, before they are blended: what it would put over
// each pixel. The device keeps one per ball, and per sprite drawn again the same way, so
// what has not moved, turned or changed is blended again rather than shaded again (a
// resting pile and the trough behind it are most of a board).
struct ShadedPicture {
    struct Row {
        int y, x0, x1;  // pixels [x0, x1) of row y
        size_t at;      // where the row's colours start in `src`
    };
    std::vector<Row> rows;
    std::vector<uint32_t> src;  // 0 where the draw leaves the pixel as it is
    size_t bytes() const { return rows.capacity() * sizeof(Row) + src.capacity() * 4; }
};

// The pixels a ball can touch: its outline, the fringe and a pixel more. Empty for
// coordinates past any sense.
PixelBox sphereBounds(const SphereShade& ball);
// The picture of the ball's pixels inside `bounds`; the same for any clip inside them.
void shadeSphere(const PixelBox& bounds, const MipChain* tex, const SphereShade& ball,
                 ShadedPicture& out);
// The pixels a sprite can touch inside `clip`.
PixelBox spriteBounds(const PixelBox& clip, const Affine2D& unitToScreen);
// The most bytes the picture of a sprite drawn inside `clip` can take.
size_t spritePictureBound(const PixelBox& clip, const Affine2D& unitToScreen);
// The picture of what softDrawSprite draws inside `clip` (which may cut the sprite's runs
// where a fresh draw would, so it belongs to that clip only).
void shadeSprite(const PixelBox& clip, const MipChain& tex, const Affine2D& unitToScreen,
                 const Rect& uv, Color tint, BlendMode blend, ShadedPicture& out);
// Blends the picture over the frame inside its clip: the pixels the draw it was shaded
// from makes (balls and sprites of BlendMode::Alpha blend source-over, additive ones add).
void drawShadedPicture(const SurfaceView& dst, const ShadedPicture& picture,
                       BlendMode blend = BlendMode::Alpha);

}  // namespace eng::gfx
