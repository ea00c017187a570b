#include "soft_draw.h"

#include <algorithm>
#include <cmath>

#include "paint_sampler.h"
#include "rasterizer.h"

namespace eng::gfx {
namespace {

// Blends a premultiplied colour into an ARGB8888 pixel the way SDL's software renderer
// does, so CPU draws and SDL draws mix seamlessly in one frame.
inline void blendArgb(uint32_t& px, const Premul& s, BlendMode mode) {
    if (s.a <= 0 && mode == BlendMode::Alpha) return;
    constexpr float k = 1.0f / 255.0f;
    float dr = float((px >> 16) & 0xFF) * k, dg = float((px >> 8) & 0xFF) * k,
          db = float(px & 0xFF) * k, da = float(px >> 24) * k;
    float r, g, b, a;
    if (mode == BlendMode::Additive) {
        r = dr + s.r, g = dg + s.g, b = db + s.b, a = da;
    } else {
        float keep = 1.0f - s.a;
        r = s.r + dr * keep, g = s.g + dg * keep, b = s.b + db * keep, a = s.a + da * keep;
    }
    auto q = [](float v) { return uint32_t(v >= 1 ? 255 : v <= 0 ? 0 : int(v * 255.0f + 0.5f)); };
    px = q(a) << 24 | q(r) << 16 | q(g) << 8 | q(b);
}

Premul tinted(const Premul& p, Color t) { return {p.r * t.r * t.a, p.g * t.g * t.a, p.b * t.b * t.a, p.a * t.a}; }

Image halve(const Image& src) {
    int w = std::max(1, src.width / 2), h = std::max(1, src.height / 2);
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Average premultiplied, so transparent texels do not darken the edges.
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = std::min(src.width - 1, x * 2 + dx), sy = std::min(src.height - 1, y * 2 + dy);
                    const uint8_t* p = src.at(sx, sy);
                    float a = p[3];
                    acc[0] += p[0] * a, acc[1] += p[1] * a, acc[2] += p[2] * a, acc[3] += a;
                    ++n;
                }
            }
            uint8_t* d = out.at(x, y);
            if (acc[3] <= 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::lround(acc[c] / acc[3]));
            d[3] = uint8_t(std::lround(acc[3] / float(n)));
        }
    }
    return out;
}

class SpriteSink : public CoverageSink {
public:
    SpriteSink(const SurfaceView& dst, const PaintSampler& sampler, Color tint, BlendMode blend)
        : dst_(dst), sampler_(sampler), tint_(tint), blend_(blend) {}
    void row(int y, int x0, int count, const float* cov) override {
        scratch_.resize(size_t(count));
        sampler_.sampleRow(y, x0, count, scratch_.data());
        uint32_t* row = dst_.pixels + size_t(y) * dst_.pitch;
        for (int i = 0; i < count; ++i) {
            if (cov[i] <= 0) continue;
            Premul p = tinted(scratch_[size_t(i)], tint_);
            float k = cov[i];
            blendArgb(row[x0 + i], {p.r * k, p.g * k, p.b * k, p.a * k}, blend_);
        }
    }

private:
    const SurfaceView& dst_;
    const PaintSampler& sampler_;
    Color tint_;
    BlendMode blend_;
    std::vector<Premul> scratch_;
};

Premul bilinear(const Image& img, float u, float v) {
    float fx = u * float(img.width) - 0.5f, fy = v * float(img.height) - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = int(x0f), y0 = int(y0f);
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        const uint8_t* p = img.at(x, y);
        float a = p[3] * (1.0f / 255.0f), k = a * (1.0f / 255.0f);
        return Premul{p[0] * k, p[1] * k, p[2] * k, a};
    };
    Premul a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
    auto lerp4 = [](Premul p, Premul q, float t) {
        return Premul{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    };
    return lerp4(lerp4(a, b, tx), lerp4(c, d, tx), ty);
}

}  // namespace

MipChain::MipChain(const Image& base) {
    levels_.push_back(base);
    while (levels_.back().width > 1 || levels_.back().height > 1) levels_.push_back(halve(levels_.back()));
}

int MipChain::levelFor(float texelsPerPixel) const {
    if (!(texelsPerPixel > 1.0f)) return 0;
    int l = int(std::floor(std::log2(texelsPerPixel)));
    return std::clamp(l, 0, levels() - 1);
}

size_t MipChain::bytes() const {
    size_t n = 0;
    for (const Image& i : levels_) n += i.pixels.size();
    return n;
}

void softDrawSprite(const SurfaceView& dst, const MipChain& tex, const Affine2D& unitToScreen,
                    const Rect& uv, Color tint, BlendMode blend) {
    if (tex.levels() == 0 || dst.clip.empty() || uv.w <= 0 || uv.h <= 0) return;
    const Image& base = tex.level(0);
    // Level-0 texel -> screen pixel.
    Affine2D texelToScreen = unitToScreen * Affine2D::scaling({1.0f / uv.w, 1.0f / uv.h}) *
                             Affine2D::translation({-uv.x, -uv.y}) *
                             Affine2D::scaling({1.0f / float(base.width), 1.0f / float(base.height)});
    Affine2D screenToTexel = texelToScreen.inverse();
    float footprint = std::max(Vec2{screenToTexel.a, screenToTexel.b}.length(),
                               Vec2{screenToTexel.c, screenToTexel.d}.length());
    int level = tex.levelFor(footprint);
    const Image& img = tex.level(level);
    Affine2D levelToScreen =
        texelToScreen * Affine2D::scaling({float(base.width) / float(img.width), float(base.height) / float(img.height)});
    PaintSampler sampler(Paint::pattern(img, levelToScreen), {}, 1.0f);
    Rasterizer& r = threadRasterizer();
    Vec2 corners[4] = {unitToScreen.apply({0, 0}), unitToScreen.apply({1, 0}),
                       unitToScreen.apply({1, 1}), unitToScreen.apply({0, 1})};
    r.addPolygon({corners[0], corners[1], corners[2], corners[3]});
    SpriteSink sink(dst, sampler, tint, blend);
    r.render(dst.clip, FillRule::NonZero, sink);
}

void softDrawTriangles(const SurfaceView& dst, const MipChain* tex, const std::vector<Vertex>& verts,
                       const std::vector<int>& indices, BlendMode blend) {
    if (dst.clip.empty()) return;
    size_t count = indices.empty() ? verts.size() : indices.size();
    auto vertexAt = [&](size_t i) -> const Vertex& { return verts[indices.empty() ? i : size_t(indices[i])]; };
    for (size_t t = 0; t + 2 < count; t += 3) {
        const Vertex* v[3] = {&vertexAt(t), &vertexAt(t + 1), &vertexAt(t + 2)};
        Vec2 p0 = v[0]->pos, p1 = v[1]->pos, p2 = v[2]->pos;
        float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        if (!(std::fabs(area) > 1e-8f)) continue;
        if (area < 0) {
            std::swap(v[1], v[2]);
            std::swap(p1, p2);
            area = -area;
        }
        int x0 = std::max(dst.clip.x0, int(std::floor(std::min({p0.x, p1.x, p2.x}))));
        int x1 = std::min(dst.clip.x1, int(std::ceil(std::max({p0.x, p1.x, p2.x}))) + 1);
        int y0 = std::max(dst.clip.y0, int(std::floor(std::min({p0.y, p1.y, p2.y}))));
        int y1 = std::min(dst.clip.y1, int(std::ceil(std::max({p0.y, p1.y, p2.y}))) + 1);
        if (x1 <= x0 || y1 <= y0) continue;
        // Edge functions; the top-left rule gives a shared edge's pixels to one triangle.
        struct EdgeFn {
            float a, b, c;
            bool topLeft;
        };
        auto edge = [](Vec2 a, Vec2 b) {
            EdgeFn e{a.y - b.y, b.x - a.x, a.x * b.y - a.y * b.x, false};
            e.topLeft = (e.a > 0) || (e.a == 0 && e.b > 0);
            return e;
        };
        EdgeFn e0 = edge(p1, p2), e1 = edge(p2, p0), e2 = edge(p0, p1);
        // With `area` positive each edge function is the barycentric weight times area.
        float inv = 1.0f / area;
        int level = 0;
        const Image* img = nullptr;
        if (tex && tex->levels() > 0) {
            const Image& base = tex->level(0);
            // Texels per pixel of the triangle's affine uv mapping.
            Vec2 du1 = v[1]->uv - v[0]->uv, du2 = v[2]->uv - v[0]->uv;
            Vec2 dp1 = p1 - p0, dp2 = p2 - p0;
            float dudx = (du1.x * dp2.y - du2.x * dp1.y) * inv, dudy = (du2.x * dp1.x - du1.x * dp2.x) * inv;
            float dvdx = (du1.y * dp2.y - du2.y * dp1.y) * inv, dvdy = (du2.y * dp1.x - du1.y * dp2.x) * inv;
            float fx = Vec2{dudx * base.width, dvdx * base.height}.length();
            float fy = Vec2{dudy * base.width, dvdy * base.height}.length();
            level = tex->levelFor(std::max(fx, fy));
            img = &tex->level(level);
        }
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = dst.pixels + size_t(y) * dst.pitch;
            float py = float(y) + 0.5f;
            for (int x = x0; x < x1; ++x) {
                float px = float(x) + 0.5f;
                float w0 = e0.a * px + e0.b * py + e0.c;
                float w1 = e1.a * px + e1.b * py + e1.c;
                float w2 = e2.a * px + e2.b * py + e2.c;
                bool in0 = w0 > 0 || (w0 == 0 && e0.topLeft);
                bool in1 = w1 > 0 || (w1 == 0 && e1.topLeft);
                bool in2 = w2 > 0 || (w2 == 0 && e2.topLeft);
                if (!(in0 && in1 && in2)) continue;
                float b0 = w0 * inv, b1 = w1 * inv, b2 = 1.0f - b0 - b1;
                Color c{v[0]->color.r * b0 + v[1]->color.r * b1 + v[2]->color.r * b2,
                        v[0]->color.g * b0 + v[1]->color.g * b1 + v[2]->color.g * b2,
                        v[0]->color.b * b0 + v[1]->color.b * b1 + v[2]->color.b * b2,
                        v[0]->color.a * b0 + v[1]->color.a * b1 + v[2]->color.a * b2};
                Premul s{1, 1, 1, 1};
                if (img) {
                    Vec2 uv = v[0]->uv * b0 + v[1]->uv * b1 + v[2]->uv * b2;
                    s = bilinear(*img, uv.x, uv.y);
                }
                blendArgb(row[x], tinted(s, c), blend);
            }
        }
    }
}

}  // namespace eng::gfx
