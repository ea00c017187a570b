#include "soft_draw.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "rasterizer.h"
#include "soft_pixels.h"

namespace eng::gfx {
namespace {

// Channels of a premultiplied colour, 0..255 each.
struct Rgba8 {
    int r, g, b, a;
};

inline Rgba8 unpack(uint32_t p) {
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF), int(p >> 24)};
}

inline int div255(int v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// Premultiplied colour scaled per channel by factors in 0..256.
struct Factor {
    int r, g, b, a;
    static Factor of(Color tint, float coverage) {
        float k = std::clamp(tint.a, 0.0f, 1.0f) * std::clamp(coverage, 0.0f, 1.0f) * 256.0f;
        auto f = [k](float c) { return int(std::clamp(c, 0.0f, 1.0f) * k + 0.5f); };
        return {f(tint.r), f(tint.g), f(tint.b), int(k + 0.5f)};
    }
    bool full() const { return r == 256 && g == 256 && b == 256 && a == 256; }
    // Loads the factors into a run and says how the run must apply them.
    soft::Tint into(soft::RunParams& p) const {
        p.fr = uint32_t(r), p.fg = uint32_t(g), p.fb = uint32_t(b), p.fa = uint32_t(a);
        if (full()) return soft::Tint::None;
        return r == a && g == a && b == a ? soft::Tint::Uniform : soft::Tint::Flat;
    }
};

// 16.16 fixed point, rounded half away from zero, inline (no libm call).
inline int32_t fixed(float v) {
    double d = double(v) * 65536.0;
    if (!(d == d)) return 0;
    d = std::clamp(d, -2147483000.0, 2147483000.0);
    return int32_t(d < 0 ? d - 0.5 : d + 0.5);
}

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

// Coordinates beyond this many pixels are nonsense; they would overflow the fixed point.
constexpr float kMaxCoord = float(1 << 21);

// The box of a quad's corners; none for coordinates past any sense (NaN too).
struct CornerBox {
    float minX, minY, maxX, maxY;
};
std::optional<CornerBox> cornerBox(const Vec2 (&quad)[4]) {
    CornerBox b{quad[0].x, quad[0].y, quad[0].x, quad[0].y};
    for (const Vec2& q : quad) {
        if (!(std::fabs(q.x) < kMaxCoord && std::fabs(q.y) < kMaxCoord)) return std::nullopt;
        b.minX = std::min(b.minX, q.x), b.maxX = std::max(b.maxX, q.x);
        b.minY = std::min(b.minY, q.y), b.maxY = std::max(b.maxY, q.y);
    }
    return b;
}

soft::Texels texelsOf(const MipChain::Level& l) {
    return {l.texels.data(), l.w, l.h};
}

// Fills covered pixels with the sprite, sampled through screen -> texel mapping. Runs of
// whole coverage are shaded in one go; only the anti-aliased rim is done pixel by pixel.
class SpriteSink : public CoverageSink {
public:
    SpriteSink(const SurfaceView& dst, const MipChain::Level& tex, const Affine2D& screenToTexel,
               Color tint, BlendMode blend)
        : dst_(dst), tex_(texelsOf(tex)), inv_(screenToTexel), tint_(tint), blend_(blend) {
        fullTint_ = Factor::of(tint, 1).into(full_);
        full_.tex = tex_;
        full_.du = fixed(inv_.a), full_.dv = fixed(inv_.b);
    }

    void row(int y, int x0, int count, const float* cov) override {
        uint32_t* row = dst_.at(x0, y);
        for (int i = 0; i < count;) {
            float k = cov[i];
            if (k <= 0) {
                ++i;
                continue;
            }
            int j = i + 1;
            if (k >= 1.0f)
                while (j < count && cov[j] >= 1.0f) ++j;
            // Pixel centre to texel space, less half a texel for bilinear.
            Vec2 start = inv_.apply({float(x0 + i) + 0.5f, float(y) + 0.5f});
            soft::RunParams p = full_;
            p.u = fixed(start.x - 0.5f), p.v = fixed(start.y - 0.5f);
            soft::Tint t = k >= 1.0f ? fullTint_ : Factor::of(tint_, k).into(p);
            soft::shadeRun(row + i, j - i, p, t, blend_);
            i = j;
        }
    }

private:
    const SurfaceView& dst_;
    soft::Texels tex_;
    Affine2D inv_;
    Color tint_;
    BlendMode blend_;
    soft::RunParams full_;
    soft::Tint fullTint_;
};

// Rows [y0, y1) of pixels a sprite with an unturned rectangle [x0, x1) x [y0, y1) covers:
// coverage is the product of a row's and a column's share. Rows take the share of 16
// sub-scanlines the rectangle contains, like the coverage rasteriser; columns the exact
// covered length.
void drawUprightSprite(const SurfaceView& dst, const MipChain::Level& tex,
                       const Affine2D& screenToTexel, float rx0, float ry0, float rx1, float ry1,
                       Color tint, BlendMode blend) {
    constexpr int kSub = Rasterizer::kSubScanlines;
    if (!(rx1 > rx0 && ry1 > ry0)) return;
    // The runs are laid out within the draw's own clip and cut to `clip` as they go: a
    // run starts its coordinates where it would in the whole frame.
    const PixelBox& own = dst.layout();
    int px0 = std::max(own.x0, int(std::floor(rx0)));
    int px1 = std::min(own.x1, int(std::ceil(rx1)));
    int py0 = std::max(dst.clip.y0, int(std::floor(ry0)));
    int py1 = std::min(dst.clip.y1, int(std::ceil(ry1)));
    if (px1 <= px0 || py1 <= py0 || dst.clip.x1 <= std::max(px0, dst.clip.x0)) return;
    // Columns wholly inside.
    int in0 = std::clamp(int(std::ceil(rx0)), px0, px1);
    int in1 = std::clamp(int(std::floor(rx1)), in0, px1);
    soft::RunParams base;
    base.tex = texelsOf(tex);
    base.du = fixed(screenToTexel.a), base.dv = fixed(screenToTexel.b);
    auto columnShare = [&](int x) {
        return std::clamp(std::min(float(x + 1), rx1) - std::max(float(x), rx0), 0.0f, 1.0f);
    };
    auto subLine = [&](float edge, int y) {  // first sub-scanline at or below `edge`
        return std::clamp(int(std::ceil((edge - float(y)) * float(kSub) - 0.5f)), 0, kSub);
    };
    thread_local std::vector<uint32_t> scratch;
    for (int y = py0; y < py1; ++y) {
        int lines = subLine(ry1, y) - subLine(ry0, y);
        if (lines <= 0) continue;
        float rowShare = float(lines) / float(kSub);
        auto run = [&](int x, int n, float share) {
            if (n <= 0 || share <= 0) return;
            const int cut = std::max(0, dst.clip.x0 - x),
                      m = std::min(x + n, dst.clip.x1) - x - cut;
            if (m <= 0) return;
            Vec2 start = screenToTexel.apply({float(x) + 0.5f, float(y) + 0.5f});
            soft::RunParams p = base;
            p.u = fixed(start.x - 0.5f), p.v = fixed(start.y - 0.5f);
            soft::Tint t = Factor::of(tint, share).into(p);
            bool texelForPixel = p.du == 1 << 16 && (p.u & 0xFFFF) == 0 && (p.v & 0xFFFF) == 0;
            const bool upright = !texelForPixel && soft::uprightRunFits(n, p);
            // The run as from its own start: its coordinates step exactly.
            p.u += p.du * cut, p.v += p.dv * cut;
            uint32_t* out = dst.at(x + cut, y);
            if (upright)
                soft::shadeUprightPart(out, m, p, t, blend, scratch);
            else
                soft::shadeRun(out, m, p, t, blend);
        };
        for (int x = px0; x < in0; ++x) run(x, 1, columnShare(x) * rowShare);
        run(in0, in1 - in0, rowShare);
        for (int x = std::max(in1, in0); x < px1; ++x) run(x, 1, columnShare(x) * rowShare);
    }
}

}  // namespace

// Coverage rows of a convex quad, sampled on the coverage rasteriser's sub-scanlines with
// the same rules, but computed only where an edge passes: pixels every sub-scanline
// covers whole are handed over as 1 without summing anything.
void convexQuadCoverage(const Vec2 (&quad)[4], const PixelBox& clip, CoverageSink& sink) {
    constexpr int kSub = Rasterizer::kSubScanlines;
    std::optional<CornerBox> box = cornerBox(quad);
    if (!box) return;
    int y0 = std::max(clip.y0, int(std::floor(box->minY)));
    int y1 = std::min(clip.y1, int(std::ceil(box->maxY)));
    int cx0 = std::max(clip.x0, int(std::floor(box->minX)));
    int cx1 = std::min(clip.x1, int(std::floor(box->maxX)) + 1);
    if (y1 <= y0 || cx1 <= cx0) return;
    thread_local std::vector<float> cov;
    cov.resize(size_t(cx1 - cx0));
    float xl[kSub], xr[kSub];
    for (int y = y0; y < y1; ++y) {
        int lines = 0;
        float minL = 0, maxL = 0, minR = 0, maxR = 0;
        for (int s = 0; s < kSub; ++s) {
            float ys = float(y) + (float(s) + 0.5f) / float(kSub);
            float lo = 0, hi = 0;
            int crossings = 0;
            for (int e = 0; e < 4; ++e) {
                Vec2 a = quad[e], b = quad[(e + 1) % 4];
                if (a.y > b.y) std::swap(a, b);
                if (!(ys >= a.y && ys < b.y)) continue;
                float x = a.x + (ys - a.y) * ((b.x - a.x) / (b.y - a.y));
                if (crossings++ == 0)
                    lo = hi = x;
                else
                    lo = std::min(lo, x), hi = std::max(hi, x);
            }
            if (crossings < 2 || !(hi > lo)) {
                xl[s] = xr[s] = 0;
                continue;
            }
            xl[s] = lo, xr[s] = hi;
            if (lines++ == 0)
                minL = maxL = lo, minR = maxR = hi;
            else
                minL = std::min(minL, lo), maxL = std::max(maxL, lo), minR = std::min(minR, hi),
                maxR = std::max(maxR, hi);
        }
        if (lines == 0) continue;
        int lo = std::max(cx0, int(std::floor(minL))), hi = std::min(cx1, int(std::ceil(maxR)));
        if (hi <= lo) continue;
        // Whole pixels: inside the span of every sub-scanline.
        int full0 = hi, full1 = hi;
        if (lines == kSub) {
            full0 = std::clamp(int(std::ceil(maxL)), lo, hi);
            full1 = std::clamp(int(std::floor(minR)), full0, hi);
            if (full1 <= full0) full0 = full1 = hi;
        }
        float* c = cov.data();
        auto partial = [&](int x) {
            float sum = 0, px = float(x);
            for (int s = 0; s < kSub; ++s)
                sum += std::max(0.0f, std::min(xr[s], px + 1) - std::max(xl[s], px));
            return std::clamp(sum / float(kSub), 0.0f, 1.0f);
        };
        for (int x = lo; x < full0; ++x) c[x - lo] = partial(x);
        for (int x = full0; x < full1; ++x) c[x - lo] = 1.0f;
        for (int x = std::max(full1, lo); x < hi; ++x)
            if (x >= full1) c[x - lo] = partial(x);
        sink.row(y, lo, hi - lo, c);
    }
}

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
    levels_.push_back(std::move(l0));
    while (levels_.back().w > 1 || levels_.back().h > 1) levels_.push_back(halve(levels_.back()));
}

int MipChain::levelFor(float texelsPerPixel) const {
    if (!(texelsPerPixel > 1.0f)) return 0;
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
    if (tex.levels() == 0 || dst.clip.empty() || uv.w <= 0 || uv.h <= 0) return;
    const MipChain::Level& base = tex.level(0);
    // Level-0 texel -> screen pixel.
    Affine2D texelToScreen = unitToScreen * Affine2D::scaling({1.0f / uv.w, 1.0f / uv.h}) *
                             Affine2D::translation({-uv.x, -uv.y}) *
                             Affine2D::scaling({1.0f / float(base.w), 1.0f / float(base.h)});
    Affine2D screenToTexel = texelToScreen.inverse();
    float footprint = std::max(Vec2{screenToTexel.a, screenToTexel.b}.length(),
                               Vec2{screenToTexel.c, screenToTexel.d}.length());
    const MipChain::Level& L = tex.level(tex.levelFor(footprint));
    Affine2D toLevel =
        Affine2D::scaling({float(L.w) / float(base.w), float(L.h) / float(base.h)}) * screenToTexel;
    if (unitToScreen.b == 0 && unitToScreen.c == 0) {
        float xa = unitToScreen.tx, xb = unitToScreen.tx + unitToScreen.a;
        float ya = unitToScreen.ty, yb = unitToScreen.ty + unitToScreen.d;
        drawUprightSprite(dst, L, toLevel, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb),
                          std::max(ya, yb), tint, blend);
        return;
    }
    const Vec2 quad[4] = {unitToScreen.apply({0, 0}), unitToScreen.apply({1, 0}),
                          unitToScreen.apply({1, 1}), unitToScreen.apply({0, 1})};
    SpriteSink sink(dst, L, toLevel, tint, blend);
    convexQuadCoverage(quad, dst.clip, sink);
}

namespace {

constexpr int kSubpixelBits = 8;  // vertices snap to 1/256 pixel

// Exact integer edge function of a directed edge, on vertices snapped to the subpixel grid:
// E(X, Y) = A X + B Y + C, positive on the triangle's side. The top-left rule hands a shared
// edge's pixel centres to exactly one of the two triangles.
struct Edge {
    int64_t a = 0, b = 0, c = 0;
    int64_t bias = 0;  // inside when E - bias >= 0

    Edge(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
        a = ya - yb, b = xb - xa, c = xa * yb - ya * xb;
        bool topLeft = a > 0 || (a == 0 && b > 0);
        bias = topLeft ? 0 : 1;
    }
};

// Pixel x's centre in subpixel units.
inline int64_t centre(int x) {
    return (int64_t(x) << kSubpixelBits) + (1 << (kSubpixelBits - 1));
}

// Narrows [lo, hi) of row pixels to those whose centres the edge holds, given
// k = B Y + C - bias for the row's centre line. A float estimate, then exact steps.
inline void clipToEdge(const Edge& e, int64_t k, int& lo, int& hi) {
    if (lo >= hi) return;
    auto inside = [&](int x) { return e.a * centre(x) + k >= 0; };
    if (e.a == 0) {
        if (k < 0) hi = lo;
        return;
    }
    // Where A X + k crosses zero, in pixels.
    double t =
        (-double(k) / double(e.a) - double(1 << (kSubpixelBits - 1))) / double(1 << kSubpixelBits);
    t = std::clamp(t, double(lo) - 1.0, double(hi) + 1.0);
    int x = int(std::floor(t));
    if (e.a > 0) {  // inside from some x on
        while (x > lo && inside(x - 1)) --x;
        while (x < hi && !inside(x)) ++x;
        lo = std::max(lo, x);
    } else {  // inside up to some x
        while (x < hi && inside(x + 1)) ++x;
        while (x >= lo && !inside(x)) --x;
        hi = std::min(hi, x + 1);
    }
}

inline bool snap(Vec2 p, int64_t& x, int64_t& y) {
    if (!(std::fabs(p.x) < kMaxCoord && std::fabs(p.y) < kMaxCoord)) return false;  // NaN too
    constexpr float k = float(1 << kSubpixelBits);
    float sx = p.x * k, sy = p.y * k;
    x = int64_t(sx < 0 ? sx - 0.5f : sx + 0.5f);
    y = int64_t(sy < 0 ? sy - 0.5f : sy + 0.5f);
    return true;
}

// A plane a0 + dx * (x - x0) + dy * (y - y0) of one interpolated value.
struct Plane {
    float at0, dx, dy;
};

inline Color clamped(Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// Level for a footprint given squared: floor(log2(sqrt(f2))) read off the float's exponent.
int levelForSquared(const MipChain& tex, float f2) {
    if (!(f2 > 1.0f)) return 0;
    if (!(f2 < 1e30f)) return tex.levels() - 1;
    uint32_t bits;
    std::memcpy(&bits, &f2, sizeof bits);
    int log2f2 = int(bits >> 23 & 0xFF) - 127;
    return std::clamp(log2f2 >> 1, 0, tex.levels() - 1);
}

// A value in 16.16 from a box's top-left pixel, stepped per column and row.
struct Stepper {
    int32_t at0 = 0, dx = 0, dy = 0;
    int32_t at(int cols, int rows) const {
        return int32_t(int64_t(at0) + int64_t(dx) * cols + int64_t(dy) * rows);
    }
};

}  // namespace

void softDrawTriangles(const SurfaceView& dst, const MipChain* tex,
                       const std::vector<Vertex>& verts, const std::vector<int>& indices,
                       BlendMode blend) {
    if (dst.clip.empty()) return;
    size_t count = indices.empty() ? verts.size() : indices.size();
    auto vertexAt = [&](size_t i) -> const Vertex& {
        return verts[indices.empty() ? i : size_t(indices[i])];
    };
    const bool textured = tex && tex->levels() > 0;
    constexpr float kSub = float(1 << kSubpixelBits);
    struct RowSpan {
        int y, lo, hi;
    };
    std::vector<RowSpan> spans;
    for (size_t t = 0; t + 2 < count; t += 3) {
        const Vertex* v[3] = {&vertexAt(t), &vertexAt(t + 1), &vertexAt(t + 2)};
        int64_t X[3], Y[3];
        if (!(snap(v[0]->pos, X[0], Y[0]) && snap(v[1]->pos, X[1], Y[1]) &&
              snap(v[2]->pos, X[2], Y[2])))
            continue;
        int64_t area2 = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
        if (area2 == 0) continue;
        if (area2 < 0) {
            std::swap(v[1], v[2]);
            std::swap(X[1], X[2]);
            std::swap(Y[1], Y[2]);
            area2 = -area2;
        }
        // Rows whose centre line lies within the triangle's height.
        int64_t yMin = std::min({Y[0], Y[1], Y[2]}), yMax = std::max({Y[0], Y[1], Y[2]});
        int64_t xMin = std::min({X[0], X[1], X[2]}), xMax = std::max({X[0], X[1], X[2]});
        constexpr int64_t kHalf = 1 << (kSubpixelBits - 1);
        int row0 = std::max<int64_t>(dst.clip.y0,
                                     (yMin - kHalf + (1 << kSubpixelBits) - 1) >> kSubpixelBits);
        int row1 = std::min<int64_t>(dst.clip.y1, ((yMax - kHalf) >> kSubpixelBits) + 1);
        int col0 = std::max<int64_t>(dst.clip.x0,
                                     (xMin - kHalf + (1 << kSubpixelBits) - 1) >> kSubpixelBits);
        int col1 = std::min<int64_t>(dst.clip.x1, ((xMax - kHalf) >> kSubpixelBits) + 1);
        if (row1 <= row0 || col1 <= col0) continue;
        // Where the values start from: the box within the draw's own clip, so a frame drawn
        // in part rounds them as the whole frame does.
        const int layoutRow0 = std::max<int64_t>(
            dst.layout().y0, (yMin - kHalf + (1 << kSubpixelBits) - 1) >> kSubpixelBits);
        const int layoutCol0 = std::max<int64_t>(
            dst.layout().x0, (xMin - kHalf + (1 << kSubpixelBits) - 1) >> kSubpixelBits);
        Edge e0(X[1], Y[1], X[2], Y[2]), e1(X[2], Y[2], X[0], Y[0]), e2(X[0], Y[0], X[1], Y[1]);

        // Edge values at the centre of each row's first box pixel, and their steps.
        const int64_t cx0 = centre(col0), cy0 = centre(row0);
        int64_t w0 = e0.a * cx0 + e0.b * cy0 + e0.c - e0.bias;
        int64_t w1 = e1.a * cx0 + e1.b * cy0 + e1.c - e1.bias;
        int64_t w2 = e2.a * cx0 + e2.b * cy0 + e2.c - e2.bias;
        const int64_t sx0 = e0.a << kSubpixelBits, sx1 = e1.a << kSubpixelBits,
                      sx2 = e2.a << kSubpixelBits;
        const int64_t sy0 = e0.b << kSubpixelBits, sy1 = e1.b << kSubpixelBits,
                      sy2 = e2.b << kSubpixelBits;
        // Narrow boxes (most of a fine mesh) are walked; wide ones solve each edge.
        const bool walk = col1 - col0 <= 24;
        spans.clear();
        for (int y = row0; y < row1; ++y, w0 += sy0, w1 += sy1, w2 += sy2) {
            int lo = col0, hi = col1;
            if (walk) {
                int64_t a0 = w0, a1 = w1, a2 = w2;
                while (lo < hi && (a0 | a1 | a2) < 0) ++lo, a0 += sx0, a1 += sx1, a2 += sx2;
                int x = lo;
                while (x < hi && (a0 | a1 | a2) >= 0) ++x, a0 += sx0, a1 += sx1, a2 += sx2;
                hi = x;
            } else {
                clipToEdge(e0, w0 - e0.a * cx0, lo, hi);
                clipToEdge(e1, w1 - e1.a * cx0, lo, hi);
                clipToEdge(e2, w2 - e2.a * cx0, lo, hi);
            }
            if (lo < hi) spans.push_back({y, lo, hi});
        }
        // Slivers of a fine mesh often hold no pixel centre: no shading set-up for them.
        if (spans.empty()) continue;

        // Interpolation planes over the snapped corners.
        Vec2 p0{float(X[0]) / kSub, float(Y[0]) / kSub};
        Vec2 d1{float(X[1] - X[0]) / kSub, float(Y[1] - Y[0]) / kSub};
        Vec2 d2{float(X[2] - X[0]) / kSub, float(Y[2] - Y[0]) / kSub};
        float inv = 1.0f / (d1.x * d2.y - d1.y * d2.x);
        auto plane = [&](float a0, float a1, float a2) {
            float q1 = a1 - a0, q2 = a2 - a0;
            return Plane{a0, (q1 * d2.y - q2 * d1.y) * inv, (q2 * d1.x - q1 * d2.x) * inv};
        };

        soft::RunParams run;
        soft::Tint tint;
        Plane pr{}, pg{}, pb{}, pa{};
        Color c0 = clamped(v[0]->color), c1 = clamped(v[1]->color), c2 = clamped(v[2]->color);
        bool flat = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b &&
                    c0.b == c2.b && c0.a == c1.a && c0.a == c2.a;
        if (flat) {
            tint = Factor::of(c0, 1).into(run);
            if (tint != soft::Tint::None && run.fa == 0 && blend == BlendMode::Alpha) continue;
        } else {
            tint = soft::Tint::Varying;
            pr = plane(c0.r, c1.r, c2.r), pg = plane(c0.g, c1.g, c2.g);
            pb = plane(c0.b, c1.b, c2.b), pa = plane(c0.a, c1.a, c2.a);
        }
        Plane pu{}, pv{};
        if (textured) {
            const MipChain::Level& base = tex->level(0);
            Plane su = plane(v[0]->uv.x, v[1]->uv.x, v[2]->uv.x);
            Plane sv = plane(v[0]->uv.y, v[1]->uv.y, v[2]->uv.y);
            // Texels per pixel of the triangle's affine uv mapping picks the mip level.
            float bw = float(base.w), bh = float(base.h);
            float fx = su.dx * bw * su.dx * bw + sv.dx * bh * sv.dx * bh;
            float fy = su.dy * bw * su.dy * bw + sv.dy * bh * sv.dy * bh;
            const MipChain::Level& L = tex->level(levelForSquared(*tex, std::max(fx, fy)));
            float lw = float(L.w), lh = float(L.h);
            // In the level's texels, less half a texel for bilinear.
            pu = {su.at0 * lw - 0.5f, su.dx * lw, su.dy * lw};
            pv = {sv.at0 * lh - 0.5f, sv.dx * lh, sv.dy * lh};
            run.tex = texelsOf(L);
            run.du = fixed(pu.dx), run.dv = fixed(pv.dx);
        }

        // Values at the centre of the box's top-left pixel, stepped in 16.16 from there.
        const float rx = float(layoutCol0) + 0.5f - p0.x, ry = float(layoutRow0) + 0.5f - p0.y;
        auto start = [&](const Plane& q, Stepper& st) {
            st.at0 = fixed(q.at0 + q.dx * rx + q.dy * ry), st.dx = fixed(q.dx), st.dy = fixed(q.dy);
        };
        Stepper su{}, sv{}, sr{}, sg{}, sb{}, sa{};
        if (textured) start(pu, su), start(pv, sv);
        if (tint == soft::Tint::Varying) start(pr, sr), start(pg, sg), start(pb, sb), start(pa, sa);
        if (tint == soft::Tint::Varying) {
            soft::ColourRun& c = run.colour;
            c.dr = sr.dx, c.dg = sg.dx, c.db = sb.dx, c.da = sa.dx;
        }

        for (const RowSpan& sp : spans) {
            const int n = sp.hi - sp.lo, dx = sp.lo - layoutCol0, dy = sp.y - layoutRow0;
            if (textured) run.u = su.at(dx, dy), run.v = sv.at(dx, dy);
            if (tint == soft::Tint::Varying) {
                soft::ColourRun& c = run.colour;
                c.r = sr.at(dx, dy), c.g = sg.at(dx, dy), c.b = sb.at(dx, dy), c.a = sa.at(dx, dy);
            }
            soft::shadeRun(dst.at(sp.lo, sp.y), n, run, tint, blend);
        }
    }
}

PixelBox sphereBounds(const SphereShade& ball) {
    const float ox = std::fabs(ball.radius.x) + std::max(ball.fringePx, 0.0f) + 2;
    const float oy = std::fabs(ball.radius.y) + std::max(ball.fringePx, 0.0f) + 2;
    const Vec2 c = ball.center;
    if (!(std::fabs(c.x) + ox < kMaxCoord && std::fabs(c.y) + oy < kMaxCoord)) return {};
    return {int(std::floor(c.x - ox)), int(std::floor(c.y - oy)), int(std::ceil(c.x + ox)),
            int(std::ceil(c.y + oy))};
}

void shadeSphere(const PixelBox& bounds, const MipChain* tex, const SphereShade& ball,
                 ShadedPicture& out) {
    out.rows.clear();
    out.src.clear();
    const float rx = std::fabs(ball.radius.x), ry = std::fabs(ball.radius.y);
    const float fringe = std::max(ball.fringePx, 1e-3f);
    if (bounds.empty() || !(rx > 0 && ry > 0) || !(rx < kMaxCoord && ry < kMaxCoord)) return;
    const float cx = ball.center.x, cy = ball.center.y;
    if (!(std::fabs(cx) < kMaxCoord && std::fabs(cy) < kMaxCoord)) return;
    const float ox = rx + fringe, oy = ry + fringe;  // the fringe's outer edge
    int row0 = std::max(bounds.y0, int(std::floor(cy - oy)));
    int row1 = std::min(bounds.y1, int(std::ceil(cy + oy)) + 1);
    if (row1 <= row0) return;
    const float* m = ball.toObject;
    const Color base = clamped(ball.color);
    if (base.a <= 0) return;
    const bool textured = tex && tex->levels() > 0;
    // Texels per pixel: the texture shows half its size per unit of object-frame x or y.
    const float halfW = textured ? 0.5f * float(tex->level(0).w) : 0;
    const float halfH = textured ? 0.5f * float(tex->level(0).h) : 0;
    // Turned about the view axis only, the texture's footprint is the same everywhere.
    const bool flatTurn = m[2] == 0 && m[5] == 0;
    auto levelAt = [&](float nx, float ny, float w) {
        // Derivatives of the object-frame (x, y) along screen x and y. Near the outline
        // the surface turns away; the mesh's outer ring spans ~9 degrees there, so its
        // steepest footprint is capped like that rather than growing without bound.
        float iw = 1.0f / std::max(w, 0.15f);
        float gxx = (m[0] + m[2] * nx * iw) / rx, gxy = (m[3] + m[5] * nx * iw) / rx;
        float gyx = -(m[1] + m[2] * ny * iw) / ry, gyy = -(m[4] + m[5] * ny * iw) / ry;
        float fx = gxx * halfW * gxx * halfW + gxy * halfH * gxy * halfH;
        float fy = gyx * halfW * gyx * halfW + gyy * halfH * gyy * halfH;
        return levelForSquared(*tex, std::max(fx, fy));
    };
    const int flatLevel = textured && flatTurn ? levelAt(0, 0, 1) : 0;
    const float amb = ball.ambient, rim = ball.rimDarkening;
    const Vec3 L = ball.light;
    const float fringeSteps = rx / fringe;  // (d - 1) * this: how far into the fringe
    const float invRx = 1.0f / rx, invRy = 1.0f / ry;
    soft::Texels flatTexels;
    float flatW = 0, flatH = 0;
    if (textured) {
        const MipChain::Level& lv = tex->level(flatLevel);
        flatTexels = texelsOf(lv), flatW = float(lv.w), flatH = float(lv.h);
    }
    // Texel coordinates in 16.16 for a float, inline; off by at most 1/65536 of a texel.
    auto toFixed = [](float v) { return int32_t(v * 65536.0f + 0.5f); };

    for (int y = row0; y < row1; ++y) {
        const float dy = (float(y) + 0.5f) - cy;
        const float ny = -dy * invRy;
        const float nyo = dy / oy;
        const float span2 = 1.0f - nyo * nyo;
        if (!(span2 > 0)) continue;
        const float half = ox * std::sqrt(span2);
        int lo = std::max(bounds.x0, int(std::floor(cx - half - 0.5f)));
        int hi = std::min(bounds.x1, int(std::ceil(cx + half - 0.5f)) + 1);
        if (hi <= lo) continue;
        const size_t at = out.src.size();
        out.rows.push_back({y, lo, hi, at});
        out.src.resize(at + size_t(hi - lo), 0);
        uint32_t* row = out.src.data() + at - lo;
        const float ny2 = ny * ny;
        for (int x = lo; x < hi; ++x) {
            float nx = ((float(x) + 0.5f) - cx) * invRx;
            float d2 = nx * nx + ny2;
            float alpha = base.a;
            float w = 0, sx = nx, sy = ny;  // w = -n.z, the facing
            if (d2 > 1.0f) {
                float d = std::sqrt(d2);
                float into = (d - 1.0f) * fringeSteps;
                if (into >= 1.0f) continue;
                alpha *= 1.0f - into;
                float id = 1.0f / d;
                sx = nx * id, sy = ny * id;
            } else {
                w = std::sqrt(1.0f - d2);
            }
            float l = 1.0f;
            if (ball.shaded) {
                float diffuse = std::max(0.0f, sx * L.x + sy * L.y - w * L.z);
                float away = 1.0f - w;
                l = (amb + (1.0f - amb) * diffuse) * (1.0f - rim * away * away);
            }
            float k = alpha * 256.0f;
            uint32_t fa = uint32_t(k + 0.5f);
            if (fa == 0) continue;
            auto f = [&](float c) { return uint32_t(std::min(c * l, 1.0f) * k + 0.5f); };
            soft::TexelQuad q;
            q.fr = f(base.r), q.fg = f(base.g), q.fb = f(base.b), q.fa = fa;
            if (textured) {
                // The surface point in the object's frame picks the texel by its (x, y).
                float px = m[0] * sx + m[1] * sy - m[2] * w;
                float py = m[3] * sx + m[4] * sy - m[5] * w;
                soft::Texels t = flatTexels;
                float lw = flatW, lh = flatH;
                if (!flatTurn) {
                    const MipChain::Level& lv = tex->level(levelAt(sx, sy, w));
                    t = texelsOf(lv), lw = float(lv.w), lh = float(lv.h);
                }
                soft::fetch(t, toFixed((0.5f + 0.5f * px) * lw - 0.5f),
                            toFixed((0.5f - 0.5f * py) * lh - 0.5f), q);
            }
            row[x] = soft::scale4(soft::bilinear(q.t[0], q.t[1], q.t[2], q.t[3], q.wx, q.wy), q.fr,
                                  q.fg, q.fb, q.fa);
        }
    }
}

void drawShadedPicture(const SurfaceView& dst, const ShadedPicture& picture, BlendMode blend) {
    const PixelBox& clip = dst.clip;
    for (const ShadedPicture::Row& r : picture.rows) {
        if (r.y < clip.y0 || r.y >= clip.y1) continue;
        int lo = std::max(r.x0, clip.x0), hi = std::min(r.x1, clip.x1);
        if (hi <= lo) continue;
        uint32_t* out = dst.at(lo, r.y);
        const uint32_t* src = picture.src.data() + r.at + size_t(lo - r.x0);
        if (blend == BlendMode::Additive)
            soft::addRow(out, src, hi - lo);
        else
            soft::overRow(out, src, hi - lo);
    }
}

// Its corners' box, a pixel wider all round (the rim's coverage). Empty for coordinates
// past any sense (NaN too).
PixelBox spriteBounds(const PixelBox& clip, const Affine2D& unitToScreen) {
    const Vec2 quad[4] = {unitToScreen.apply({0, 0}), unitToScreen.apply({1, 0}),
                          unitToScreen.apply({1, 1}), unitToScreen.apply({0, 1})};
    std::optional<CornerBox> b = cornerBox(quad);
    if (!b) return {};
    return clip.intersect({int(std::floor(b->minX)) - 1, int(std::floor(b->minY)) - 1,
                           int(std::ceil(b->maxX)) + 1, int(std::ceil(b->maxY)) + 1});
}

size_t spritePictureBound(const PixelBox& clip, const Affine2D& unitToScreen) {
    PixelBox box = spriteBounds(clip, unitToScreen);
    if (box.empty()) return 0;
    return size_t(box.width()) * size_t(box.height()) * sizeof(uint32_t) +
           size_t(box.height()) * sizeof(ShadedPicture::Row);
}

void shadeSprite(const PixelBox& clip, const MipChain& tex, const Affine2D& unitToScreen,
                 const Rect& uv, Color tint, BlendMode blend, ShadedPicture& out) {
    out.rows.clear();
    out.src.clear();
    PixelBox box = spriteBounds(clip, unitToScreen);
    if (box.empty()) return;
    // Drawn over transparent black, source-over and adding both leave the source itself.
    // The picture's own storage is the canvas, made once at its final size; its rows then
    // skip what the sprite leaves untouched at either end.
    out.src.assign(size_t(box.width()) * size_t(box.height()), 0);
    SurfaceView view{out.src.data(), box.width(), box, box.x0, box.y0};
    softDrawSprite(view, tex, unitToScreen, uv, tint, blend);
    for (int y = box.y0; y < box.y1; ++y) {
        const uint32_t* row = view.at(box.x0, y);
        int lo = 0, hi = box.width();
        while (lo < hi && row[lo] == 0) ++lo;
        while (hi > lo && row[hi - 1] == 0) --hi;
        if (hi <= lo) continue;
        out.rows.push_back({y, box.x0 + lo, box.x0 + hi, size_t(row + lo - out.src.data())});
    }
}

void softDrawSphere(const SurfaceView& dst, const MipChain* tex, const SphereShade& ball) {
    // Scratch kept between balls: every draw reuses the buffers.
    static thread_local ShadedPicture scratch;
    shadeSphere(dst.clip, tex, ball, scratch);
    drawShadedPicture(dst, scratch);
}

}  // namespace eng::gfx
