/*
 * Draws textured quads and triangles on the CPU, working in integer premultiplied colour. Both
 * drawing routes pick a mip level from the number of texels per pixel, map pixel centres to
 * texels, sample, scale by a tint factor and blend into the surface. Sprites pass through the
 * rasterizer, which hands rows of fractional coverage to a sink; triangles test pixel centres
 * against edge functions and cover a pixel fully or not at all. Premultiplied texels come from a
 * MipChain built beforehand, and drawing reads it without changing it.
 */
#include "soft_draw.h"

#include <algorithm>
#include <cmath>

#include "rasterizer.h"

namespace eng::gfx {
namespace {

// Channels of a premultiplied colour, 0..255 each.
struct Rgba8 {
    int r, g, b, a;
};

inline Rgba8 unpack(uint32_t p) {
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)};
}

// Divides by 255 with rounding, using shifts only; meant for products of two bytes. For 255 * 128
// = 32640, adding 128 gives 32768, adding its own high part 128 gives 32896, and the shift returns
// 128.
inline int div255(int v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// Blends into an ARGB8888 pixel the way SDL's software renderer does (its frames are
// opaque, where this is exact source-over), so CPU and SDL draws mix in one frame.
inline void blendInto(uint32_t& px, const Rgba8& s, BlendMode mode) {
    Rgba8 d = unpack(px);
    // Additive mode leaves the destination alpha alone and needs the clamp, since two bright
    // colours can pass 255.
    if (mode == BlendMode::Additive) {
        d.r = std::min(255, d.r + s.r), d.g = std::min(255, d.g + s.g),
        d.b = std::min(255, d.b + s.b);
    } else {
        // No clamp is needed on this path: a premultiplied channel is at most s.a and the kept
        // part at most 255 - s.a, so the sum stays within 255.
        if (s.a <= 0) return;
        int keep = 255 - s.a;
        d.r = s.r + div255(d.r * keep), d.g = s.g + div255(d.g * keep),
        d.b = s.b + div255(d.b * keep);
        d.a = s.a + div255(d.a * keep);
    }
    px = uint32_t(d.a) << 24 | uint32_t(d.r) << 16 | uint32_t(d.g) << 8 | uint32_t(d.b);
}

// Premultiplied colour scaled per channel by factors in 0..256.
struct Factor {
    int r, g, b, a;
    // One is 256 rather than 255, so that the shift in apply() returns full-strength channels
    // unchanged (255 * 256 >> 8 = 255). Alpha and coverage scale the colour factors too, because
    // the texels are premultiplied: red 0.5 at alpha 0.5 and full coverage gives r = 64, a = 128.
    static Factor of(Color tint, float coverage) {
        float k = std::clamp(tint.a, 0.0f, 1.0f) * std::clamp(coverage, 0.0f, 1.0f) * 256.0f;
        auto f = [k](float c) { return int(std::clamp(c, 0.0f, 1.0f) * k + 0.5f); };
        return {f(tint.r), f(tint.g), f(tint.b), int(k + 0.5f)};
    }
    Rgba8 apply(const Rgba8& c) const {
        return {c.r * r >> 8, c.g * g >> 8, c.b * b >> 8, c.a * a >> 8};
    }
};

// Bilinear sample at texel coordinates in 16.16 fixed point, already offset by half a
// texel; edges clamp.
inline Rgba8 sample(const MipChain::Level& L, int32_t u, int32_t v) {
    // The shift rounds towards minus infinity, so -0.5 becomes texel -1 with a weight of one half.
    int x0 = u >> 16, y0 = v >> 16;
    int wx = (u >> 8) & 0xFF, wy = (v >> 8) & 0xFF;
    // The right and lower neighbours are derived before x0 and y0 are clamped. At x0 = -1 both
    // columns then land on texel 0; clamping first would mix texel 1 into the border.
    int x1 = std::clamp(x0 + 1, 0, L.w - 1), y1 = std::clamp(y0 + 1, 0, L.h - 1);
    x0 = std::clamp(x0, 0, L.w - 1), y0 = std::clamp(y0, 0, L.h - 1);
    const uint32_t* r0 = &L.texels[size_t(y0) * L.w];
    // With no fraction the neighbours would have zero weight, so one read is enough.
    if (wx == 0 && wy == 0) return unpack(r0[x0]);
    const uint32_t* r1 = &L.texels[size_t(y1) * L.w];
    Rgba8 a = unpack(r0[x0]), b = unpack(r0[x1]), c = unpack(r1[x0]), d = unpack(r1[x1]);
    int ix = 256 - wx, iy = 256 - wy;
    // The four weights sum to 65536. Half of that is added to round to nearest, and the largest
    // total, 255 * 65536 + 32768, still fits in an int.
    auto mix = [&](int p, int q, int s, int t) {
        return ((p * ix + q * wx) * iy + (s * ix + t * wx) * wy + (1 << 15)) >> 16;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

// Converts to 16.16 fixed point, which has room for coordinates from -32768 to just under 32768.
inline int32_t fixed(float v) {
    return int32_t(std::lround(double(v) * 65536.0));
}

// Averages 2x2 blocks of premultiplied texels, so transparent texels add no colour. A side that is
// already 1 stays 1: the clamp reads its single row or column twice, which keeps the divisor of 4
// right.
MipChain::Level halve(const MipChain::Level& src) {
    MipChain::Level out;
    out.w = std::max(1, src.w / 2);
    out.h = std::max(1, src.h / 2);
    out.texels.resize(size_t(out.w) * out.h);
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
            int acc[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = std::min(src.w - 1, x * 2 + dx), sy = std::min(src.h - 1, y * 2 + dy);
                    Rgba8 p = unpack(src.texels[size_t(sy) * src.w + sx]);
                    acc[0] += p.r, acc[1] += p.g, acc[2] += p.b, acc[3] += p.a;
                }
            out.texels[size_t(y) * out.w + x] =
                uint32_t((acc[3] + 2) / 4) << 24 | uint32_t((acc[0] + 2) / 4) << 16 |
                uint32_t((acc[1] + 2) / 4) << 8 | uint32_t((acc[2] + 2) / 4);
        }
    }
    return out;
}

// Fills covered pixels with the sprite, sampled through screen -> texel mapping.
class SpriteSink : public CoverageSink {
public:
    // Keeps references to the surface and the level, so both must outlive the sink. The factor for
    // full coverage is worked out once here, as it serves every fully covered pixel.
    SpriteSink(const SurfaceView& dst, const MipChain::Level& tex, const Affine2D& screenToTexel,
               Color tint, BlendMode blend)
        : dst_(dst),
          tex_(tex),
          inv_(screenToTexel),
          tint_(tint),
          blend_(blend),
          full_(Factor::of(tint, 1)) {}

    void row(int y, int x0, int count, const float* cov) override {
        // Pixel centre to texel space, less half a texel for bilinear.
        Vec2 start = inv_.apply({float(x0) + 0.5f, float(y) + 0.5f});
        // A pixel centre lying on the centre of texel 3 maps to 3.5; taking off a half gives
        // exactly 3.0, so that texel gets the whole weight.
        int32_t u = fixed(start.x - 0.5f), v = fixed(start.y - 0.5f);
        // One pixel to the right moves the texel position by the first column of the transform, so
        // the loop can add a constant step instead of transforming each pixel.
        int32_t du = fixed(inv_.a), dv = fixed(inv_.b);
        // Points at pixel x0, so `row` and `cov` share the index i. The span has to lie inside the
        // surface, as it is not clipped again here.
        uint32_t* row = dst_.pixels + size_t(y) * dst_.pitch + x0;
        bool plain = blend_ == BlendMode::Alpha && full_.r == 256 && full_.g == 256 &&
                     full_.b == 256 && full_.a == 256;
        // Exactly one texel per pixel, no drift between rows and no fraction: sampling would
        // return the texels themselves, so they can be copied.
        if (plain && du == 65536 && dv == 0 && (u & 0xFFFF) == 0 && (v & 0xFFFF) == 0) {
            copyRow(row, cov, count, u >> 16, v >> 16);
            return;
        }
        for (int i = 0; i < count; ++i, u += du, v += dv) {
            float k = cov[i];
            if (k <= 0) continue;
            Rgba8 t = sample(tex_, u, v);
            if (k >= 1.0f) {
                // An opaque texel with an untinted alpha blend replaces the pixel, so the
                // destination need not be read.
                if (plain && t.a == 255) {
                    row[i] = 0xFF000000u | uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | uint32_t(t.b);
                    continue;
                }
                blendInto(row[i], full_.apply(t), blend_);
            } else {
                // Partial coverage acts as extra transparency, which is what smooths the quad's
                // edges.
                blendInto(row[i], Factor::of(tint_, k).apply(t), blend_);
            }
        }
    }

private:
    // Unscaled, unrotated, on whole pixels: texels map one to one.
    void copyRow(uint32_t* row, const float* cov, int count, int tx, int ty) {
        // Clamps as sample() does, so both paths give the same result where coverage reaches past
        // the texture.
        int y = std::clamp(ty, 0, tex_.h - 1);
        const uint32_t* src = &tex_.texels[size_t(y) * tex_.w];
        for (int i = 0; i < count; ++i) {
            float k = cov[i];
            if (k <= 0) continue;
            uint32_t t = src[std::clamp(tx + i, 0, tex_.w - 1)];
            if (k >= 1.0f && (t >> 24) == 255)
                row[i] = t;
            else
                blendInto(row[i], (k >= 1.0f ? full_ : Factor::of(tint_, k)).apply(unpack(t)),
                          blend_);
        }
    }

    const SurfaceView& dst_;
    const MipChain::Level& tex_;
    Affine2D inv_;
    Color tint_;
    BlendMode blend_;
    Factor full_;
};

}  // namespace

// Expects four bytes per pixel with alpha last. Colour is premultiplied before any halving: 200 at
// alpha 128 is stored as 100.
MipChain::MipChain(const Image& base) {
    Level l0;
    l0.w = base.width;
    l0.h = base.height;
    l0.texels.resize(size_t(l0.w) * l0.h);
    for (size_t i = 0; i < l0.texels.size(); ++i) {
        const uint8_t* p = &base.pixels[i * 4];
        int a = p[3];
        l0.texels[i] = uint32_t(a) << 24 | uint32_t(div255(p[0] * a)) << 16 |
                       uint32_t(div255(p[1] * a)) << 8 | uint32_t(div255(p[2] * a));
    }
    // Level 0 has to be in place before the loop, which halves the latest level until both sides
    // are 1. An 8x2 image continues as 4x1, 2x1, 1x1.
    levels_.push_back(std::move(l0));
    while (levels_.back().w > 1 || levels_.back().h > 1) levels_.push_back(halve(levels_.back()));
}

int MipChain::levelFor(float texelsPerPixel) const {
    // Written as a negation so that NaN also selects level 0, along with magnification.
    if (!(texelsPerPixel > 1.0f)) return 0;
    // Rounds down to the sharper level. At 5 texels per pixel log2 is 2.32, so level 2 is used,
    // where about 1.25 texels remain per pixel.
    int l = int(std::floor(std::log2(texelsPerPixel)));
    return std::clamp(l, 0, levels() - 1);
}

size_t MipChain::bytes() const {
    size_t n = 0;
    for (const Level& l : levels_) n += l.texels.size() * 4;
    return n;
}

void softDrawSprite(const SurfaceView& dst, const MipChain& tex, const Affine2D& unitToScreen,
                    const Rect& uv, Color tint, BlendMode blend) {
    // An empty uv rectangle has to be rejected here because its size is a divisor below.
    if (tex.levels() == 0 || dst.clip.empty() || uv.w <= 0 || uv.h <= 0) return;
    // The product below applies from right to left: texels to uv, uv to the unit square, then to
    // the screen. With a width of 64, uv.x = 0.5 and uv.w = 0.5, texel 48 becomes uv 0.75, which
    // is 0.5 across the quad.
    const MipChain::Level& base = tex.level(0);
    // Level-0 texel -> screen pixel.
    Affine2D texelToScreen = unitToScreen * Affine2D::scaling({1.0f / uv.w, 1.0f / uv.h}) *
                             Affine2D::translation({-uv.x, -uv.y}) *
                             Affine2D::scaling({1.0f / float(base.w), 1.0f / float(base.h)});
    Affine2D screenToTexel = texelToScreen.inverse();
    // The two columns are the texel distances covered by one pixel right and one pixel down. The
    // longer one decides, so a sprite squashed along one axis gets the level that suits that axis.
    float footprint = std::max(Vec2{screenToTexel.a, screenToTexel.b}.length(),
                               Vec2{screenToTexel.c, screenToTexel.d}.length());
    const MipChain::Level& L = tex.level(tex.levelFor(footprint));
    // Uses the real size ratio instead of a power of two, because halving truncates: a width of 5
    // becomes 2, a ratio of 0.4.
    Affine2D toLevel =
        Affine2D::scaling({float(L.w) / float(base.w), float(L.h) / float(base.h)}) * screenToTexel;
    Rasterizer& r = threadRasterizer();
    // Coverage comes from the quad in screen space, so its edges do not depend on the mip level
    // chosen.
    r.addPolygon({unitToScreen.apply({0, 0}), unitToScreen.apply({1, 0}),
                  unitToScreen.apply({1, 1}), unitToScreen.apply({0, 1})});
    SpriteSink sink(dst, L, toLevel, tint, blend);
    r.render(dst.clip, FillRule::NonZero, sink);
}

void softDrawTriangles(const SurfaceView& dst, const MipChain* tex,
                       const std::vector<Vertex>& verts, const std::vector<int>& indices,
                       BlendMode blend) {
    if (dst.clip.empty()) return;
    // Without indices the vertices are taken in order. A trailing incomplete triple is ignored, so
    // 7 entries draw two triangles. Indices are not range-checked and must be valid for `verts`.
    size_t count = indices.empty() ? verts.size() : indices.size();
    auto vertexAt = [&](size_t i) -> const Vertex& {
        return verts[indices.empty() ? i : size_t(indices[i])];
    };
    for (size_t t = 0; t + 2 < count; t += 3) {
        const Vertex* v[3] = {&vertexAt(t), &vertexAt(t + 1), &vertexAt(t + 2)};
        Vec2 p0 = v[0]->pos, p1 = v[1]->pos, p2 = v[2]->pos;
        float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        // Skips slivers and NaN positions before the area is used as a divisor.
        if (!(std::fabs(area) > 1e-8f)) continue;
        if (area < 0) {
            // Makes the winding positive so that inside means non-negative weights. Vertex
            // pointers and positions must be swapped together, or colours and uvs would go to the
            // wrong corners.
            std::swap(v[1], v[2]);
            std::swap(p1, p2);
            area = -area;
        }
        // The box is half-open and cut to the clip, which keeps the row writes below inside the
        // surface.
        int x0 = std::max(dst.clip.x0, int(std::floor(std::min({p0.x, p1.x, p2.x}))));
        int x1 = std::min(dst.clip.x1, int(std::ceil(std::max({p0.x, p1.x, p2.x}))) + 1);
        int y0 = std::max(dst.clip.y0, int(std::floor(std::min({p0.y, p1.y, p2.y}))));
        int y1 = std::min(dst.clip.y1, int(std::ceil(std::max({p0.y, p1.y, p2.y}))) + 1);
        if (x1 <= x0 || y1 <= y0) continue;
        // Edge functions, each the barycentric weight of the opposite vertex times `area`.
        // The top-left rule hands a shared edge's pixels to exactly one triangle.
        struct EdgeFn {
            float a, b, c;
            bool topLeft;
            float at(float x, float y) const { return a * x + b * y + c; }
            bool inside(float w) const { return w > 0 || (w == 0 && topLeft); }
        };
        auto edge = [](Vec2 a, Vec2 b) {
            EdgeFn e{a.y - b.y, b.x - a.x, a.x * b.y - a.y * b.x, false};
            // Neighbouring triangles walk their shared edge in opposite directions, so a and b
            // change sign and the test holds for one of them only.
            e.topLeft = (e.a > 0) || (e.a == 0 && e.b > 0);
            return e;
        };
        EdgeFn e0 = edge(p1, p2), e1 = edge(p2, p0), e2 = edge(p0, p1);
        float inv = 1.0f / area;
        const MipChain::Level* L = nullptr;
        if (tex && tex->levels() > 0) {
            const MipChain::Level& base = tex->level(0);
            // Texels per pixel of the triangle's affine uv mapping picks the mip level.
            Vec2 du1 = v[1]->uv - v[0]->uv, du2 = v[2]->uv - v[0]->uv;
            Vec2 dp1 = p1 - p0, dp2 = p2 - p0;
            // Solves for the uv change per pixel, which is constant over the triangle, so one
            // level serves it all. Corners (0,0), (10,0), (0,10) with u going from 0 to 1 along x
            // give dudx = 0.1; a 50 texel wide base then has 5 texels per pixel.
            float dudx = (du1.x * dp2.y - du2.x * dp1.y) * inv,
                  dudy = (du2.x * dp1.x - du1.x * dp2.x) * inv;
            float dvdx = (du1.y * dp2.y - du2.y * dp1.y) * inv,
                  dvdy = (du2.y * dp1.x - du1.y * dp2.x) * inv;
            float fx = Vec2{dudx * float(base.w), dvdx * float(base.h)}.length();
            float fy = Vec2{dudy * float(base.w), dvdy * float(base.h)}.length();
            L = &tex->level(tex->levelFor(std::max(fx, fy)));
        }
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = dst.pixels + size_t(y) * dst.pitch;
            float py = float(y) + 0.5f;
            for (int x = x0; x < x1; ++x) {
                float px = float(x) + 0.5f;
                float w0 = e0.at(px, py), w1 = e1.at(px, py), w2 = e2.at(px, py);
                if (!(e0.inside(w0) && e1.inside(w1) && e2.inside(w2))) continue;
                // Taking the last weight as the remainder makes the three sum to one.
                float b0 = w0 * inv, b1 = w1 * inv, b2 = 1.0f - b0 - b1;
                Color c{v[0]->color.r * b0 + v[1]->color.r * b1 + v[2]->color.r * b2,
                        v[0]->color.g * b0 + v[1]->color.g * b1 + v[2]->color.g * b2,
                        v[0]->color.b * b0 + v[1]->color.b * b1 + v[2]->color.b * b2,
                        v[0]->color.a * b0 + v[1]->color.a * b1 + v[2]->color.a * b2};
                // Opaque white stands in for the texel when there is no texture, so the vertex
                // colour alone shows.
                Rgba8 s{255, 255, 255, 255};
                if (L) {
                    Vec2 uv = v[0]->uv * b0 + v[1]->uv * b1 + v[2]->uv * b2;
                    s = sample(*L, fixed(uv.x * float(L->w) - 0.5f),
                               fixed(uv.y * float(L->h) - 0.5f));
                }
                // Vertex colours are interpolated unpremultiplied; Factor::of multiplies in their
                // alpha here.
                blendInto(row[x], Factor::of(c, 1).apply(s), blend);
            }
        }
    }
}

}  // namespace eng::gfx
