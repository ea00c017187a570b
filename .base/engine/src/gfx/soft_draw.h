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

namespace eng::gfx {

struct SurfaceView {
    uint32_t* pixels = nullptr;  // ARGB8888
    int pitch = 0;               // in pixels
    PixelBox clip;               // inside the surface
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

// The unit square (with `uv` the part of the texture shown) through `unitToScreen`.
void softDrawSprite(const SurfaceView& dst, const MipChain& tex, const Affine2D& unitToScreen,
                    const Rect& uv, Color tint, BlendMode blend);

// Triangles cover pixels whose centres they contain (like a GPU), so meshes have no seams.
void softDrawTriangles(const SurfaceView& dst, const MipChain* tex,
                       const std::vector<Vertex>& verts, const std::vector<int>& indices,
                       BlendMode blend);

}  // namespace eng::gfx
