// Pixel arithmetic for the CPU draws in soft_draw.cpp: premultiplied ARGB8888 handled two
// channels at a time (red and blue, or alpha and green, in the 0x00FF00FF lanes of one
// 32-bit word), and the inner loop that shades one horizontal run of pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/gfx.h"

namespace eng::gfx::soft {

constexpr uint32_t kLanes = 0x00FF00FFu;
constexpr uint32_t kHalfLanes = 0x00800080u;

// Rounded v / 255 in both lanes, for lanes up to 255 * 255.
inline uint32_t div255Lanes(uint32_t v) {
    v += kHalfLanes;
    return ((v + ((v >> 8) & kLanes)) >> 8) & kLanes;
}

// Both lanes times f (0..256), truncated like the per-channel `c * f >> 8`.
inline uint32_t scaleLanes(uint32_t lanes, uint32_t f) {
    return ((lanes * f) >> 8) & kLanes;
}

inline uint32_t scale(uint32_t p, uint32_t f) {
    return scaleLanes(p & kLanes, f) | scaleLanes((p >> 8) & kLanes, f) << 8;
}

// Per-channel factors, each 0..256, red/green/blue never above alpha.
inline uint32_t scale4(uint32_t p, uint32_t fr, uint32_t fg, uint32_t fb, uint32_t fa) {
    return ((p >> 24) * fa >> 8) << 24 | ((p >> 16 & 0xFF) * fr >> 8) << 16 |
           ((p >> 8 & 0xFF) * fg >> 8) << 8 | ((p & 0xFF) * fb >> 8);
}

// Source-over of a premultiplied colour onto an ARGB8888 pixel; exact like the
// per-channel `s + div255(d * (255 - sa))`.
inline uint32_t over(uint32_t d, uint32_t s) {
    uint32_t keep = 255 - (s >> 24);
    return s + (div255Lanes((d & kLanes) * keep) | div255Lanes(((d >> 8) & kLanes) * keep) << 8);
}

// Adds colour, each channel saturating at 255; the destination keeps its alpha.
inline uint32_t add(uint32_t d, uint32_t s) {
    uint32_t rb = (d & kLanes) + (s & kLanes);
    rb = (rb | ((rb >> 8) & 0x00010001u) * 0xFF) & kLanes;
    uint32_t g = (d & 0xFF00u) + (s & 0xFF00u);
    g = (g | ((g >> 16) & 1u) * 0xFF00u) & 0xFF00u;
    return (d & 0xFF000000u) | rb | g;
}

template <BlendMode kBlend>
inline void blend(uint32_t& px, uint32_t s) {
    if constexpr (kBlend == BlendMode::Additive) {
        px = add(px, s);
    } else {
        uint32_t a = s >> 24;
        if (a == 255)
            px = s;
        else if (a != 0)
            px = over(px, s);
    }
}

// One mip level's texels as the span loop reads them.
struct Texels {
    const uint32_t* data = nullptr;
    int w = 0, h = 0;
};

// Bilinear mix of four texels with 8-bit weights (wx, wy in 0..255).
[[gnu::always_inline]] inline uint32_t bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                                uint32_t wx, uint32_t wy) {
    uint32_t ix = 256 - wx, iy = 256 - wy;
    uint32_t topRb = ((a & kLanes) * ix + (b & kLanes) * wx + kHalfLanes) >> 8 & kLanes;
    uint32_t topAg =
        (((a >> 8) & kLanes) * ix + ((b >> 8) & kLanes) * wx + kHalfLanes) >> 8 & kLanes;
    uint32_t botRb = ((c & kLanes) * ix + (d & kLanes) * wx + kHalfLanes) >> 8 & kLanes;
    uint32_t botAg =
        (((c >> 8) & kLanes) * ix + ((d >> 8) & kLanes) * wx + kHalfLanes) >> 8 & kLanes;
    uint32_t rb = (topRb * iy + botRb * wy + kHalfLanes) >> 8 & kLanes;
    uint32_t ag = (topAg * iy + botAg * wy + kHalfLanes) >> 8 & kLanes;
    return rb | ag << 8;
}

// Bilinear sample at texel coordinates in 16.16 fixed point, already offset by half a
// texel. With kClamp the edges repeat their outermost texels; without it the caller has
// checked that every texel read lies inside.
template <bool kClamp>
[[gnu::always_inline]] inline uint32_t sample(const Texels& t, int32_t u, int32_t v) {
    int x0 = u >> 16, y0 = v >> 16;
    uint32_t wx = uint32_t(u >> 8) & 0xFF, wy = uint32_t(v >> 8) & 0xFF;
    int x1 = x0 + 1, y1 = y0 + 1;
    if constexpr (kClamp) {
        if (!(unsigned(x0) < unsigned(t.w - 1) && unsigned(y0) < unsigned(t.h - 1))) {
            x1 = std::clamp(x1, 0, t.w - 1), y1 = std::clamp(y1, 0, t.h - 1);
            x0 = std::clamp(x0, 0, t.w - 1), y0 = std::clamp(y0, 0, t.h - 1);
        }
    }
    const uint32_t* r0 = t.data + size_t(y0) * size_t(t.w);
    const uint32_t* r1 = t.data + size_t(y1) * size_t(t.w);
    return bilinear(r0[x0], r0[x1], r1[x0], r1[x1], wx, wy);
}

// How the sampled (or white) colour is scaled before blending.
enum class Tint {
    None,     // as sampled
    Uniform,  // all four channels by one factor
    Flat,     // per-channel factors, the same over the run
    Varying,  // per-channel factors stepping along the run (vertex colours)
};

// Straight-alpha colour channels in 16.16 (0..65536 is 0..1) stepping along a run.
struct ColourRun {
    int32_t r = 0, g = 0, b = 0, a = 0;
    int32_t dr = 0, dg = 0, db = 0, da = 0;
};

struct RunParams {
    Texels tex;                                       // data == nullptr: white
    int32_t u = 0, v = 0, du = 0, dv = 0;             // texel coordinates, 16.16
    uint32_t fr = 256, fg = 256, fb = 256, fa = 256;  // Uniform uses fa, Flat all four
    ColourRun colour;                                 // Varying
};

// How a run reads its texture.
enum class Read {
    White,     // no texture
    Bilinear,  // clamped at the edges
    Inside,    // bilinear, every read known to be inside
    Texel,     // one texel per pixel, whole texel coordinates stepping by one in x
    Row,       // one row (v and dv unused) already mixed vertically: mix along x only
};

#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define MF_SOFT_VECTORS 1  // GCC and Clang, any target: their portable vector types
// The commonest run (an untinted sprite row, source-over) two pixels per step, with
// every channel widened to 16 bits: the same arithmetic as the one-pixel code, lane by
// lane, so the same result to the bit.
using U8x8 = uint8_t __attribute__((vector_size(8)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U32x2 = uint32_t __attribute__((vector_size(8)));

[[gnu::always_inline]] inline U16x8 widen(uint32_t a, uint32_t b) {
    U32x2 v = {a, b};
    return __builtin_convertvector((U8x8)v, U16x8);
}

// Source-over of two premultiplied colours (as 16-bit lanes) onto out[0..1], lane by
// lane the arithmetic of `over`.
[[gnu::always_inline]] inline void overPair(uint32_t* out, U16x8 s) {
    U32x2 dst;
    std::memcpy(&dst, out, sizeof dst);
    U16x8 d = __builtin_convertvector((U8x8)dst, U16x8);
    U16x8 keep = 255 - __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    U16x8 k = d * keep + 128;
    U16x8 r = s + ((k + (k >> 8)) >> 8);
    U32x2 res = (U32x2) __builtin_convertvector(r, U8x8);
    std::memcpy(out, &res, sizeof res);
}

// Mixes two pixels along x from texel row t and blends them over out[0..1].
[[gnu::always_inline]] inline void rowPairOver(uint32_t* out, const uint32_t* t, int32_t u0,
                                               int32_t u1) {
    const uint32_t* t0 = t + (u0 >> 16);
    const uint32_t* t1 = t + (u1 >> 16);
    uint16_t w0 = uint16_t(uint32_t(u0 >> 8) & 0xFF), w1 = uint16_t(uint32_t(u1 >> 8) & 0xFF);
    U16x8 wx = {w0, w0, w0, w0, w1, w1, w1, w1};
    U16x8 ix = 256 - wx;
    U16x8 s = (widen(t0[0], t1[0]) * ix + widen(t0[1], t1[1]) * wx + 128) >> 8;
    overPair(out, s);
}
#endif

// Source-over of n premultiplied colours onto out, each exactly `over`: a kept picture's
// colours are what a draw blends, so blending them again gives its pixels to the bit.
inline void overRow(uint32_t* out, const uint32_t* src, int n) {
    int i = 0;
#ifdef MF_SOFT_VECTORS
    using U8x16 = uint8_t __attribute__((vector_size(16)));
    using U16x16 = uint16_t __attribute__((vector_size(32)));
    for (; i + 4 <= n; i += 4) {
        U8x16 s8, d8;
        std::memcpy(&s8, src + i, sizeof s8);
        std::memcpy(&d8, out + i, sizeof d8);
        U16x16 s = __builtin_convertvector(s8, U16x16);
        U16x16 d = __builtin_convertvector(d8, U16x16);
        U16x16 keep = 255 - __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11,
                                                    15, 15, 15, 15);
        U16x16 k = d * keep + 128;
        U8x16 r = __builtin_convertvector(s + ((k + (k >> 8)) >> 8), U8x16);
        std::memcpy(out + i, &r, sizeof r);
    }
#endif
    for (; i < n; ++i) out[i] = over(out[i], src[i]);
}

// n colours added onto out, each exactly `add`.
inline void addRow(uint32_t* out, const uint32_t* src, int n) {
    int i = 0;
#ifdef MF_SOFT_VECTORS
    for (; i + 2 <= n; i += 2) {
        U32x2 dst;
        std::memcpy(&dst, out + i, sizeof dst);
        U16x8 d = __builtin_convertvector((U8x8)dst, U16x8);
        U16x8 sum = d + widen(src[i], src[i + 1]);
        U16x8 big = (U16x8)(sum > 255);
        sum = (sum & ~big) | (big & 255);
        // The destination keeps its alpha.
        const U16x8 alpha = {0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
        sum = (sum & ~alpha) | (d & alpha);
        U32x2 res = (U32x2) __builtin_convertvector(sum, U8x8);
        std::memcpy(out + i, &res, sizeof res);
    }
#endif
    for (; i < n; ++i) out[i] = add(out[i], src[i]);
}

// Frame pixels (ARGB8888 words, alpha or'ed with `alpha`) to bytes R, G, B, A.
inline void toRgbaRow(uint8_t* out, const uint32_t* src, int n, uint32_t alpha) {
    int i = 0;
#ifdef MF_SOFT_VECTORS
    using U32x4 = uint32_t __attribute__((vector_size(16)));
    for (; i + 4 <= n; i += 4) {  // red and blue swap places
        U32x4 p;
        std::memcpy(&p, src + i, sizeof p);
        p |= alpha;
        U32x4 q = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        std::memcpy(out + size_t(i) * 4, &q, sizeof q);
    }
#endif
    for (; i < n; ++i) {
        uint32_t p = src[i] | alpha;
        out[i * 4 + 0] = uint8_t(p >> 16);
        out[i * 4 + 1] = uint8_t(p >> 8);
        out[i * 4 + 2] = uint8_t(p);
        out[i * 4 + 3] = uint8_t(p >> 24);
    }
}

// One pixel's bilinear footprint and per-channel factors, for draws that work out each
// pixel on its own (the exact ball) and blend them source-over.
struct TexelQuad {
    uint32_t t[4] = {~0u, ~0u, ~0u, ~0u};  // top-left, top-right, bottom-left, bottom-right
    uint32_t wx = 0, wy = 0;               // 0..255
    uint32_t fr = 256, fg = 256, fb = 256, fa = 256;
};

// The texels sample() would mix at (u, v), edges clamped.
[[gnu::always_inline]] inline void fetch(const Texels& t, int32_t u, int32_t v, TexelQuad& q) {
    int x0 = u >> 16, y0 = v >> 16, x1 = x0 + 1, y1 = y0 + 1;
    if (!(unsigned(x0) < unsigned(t.w - 1) && unsigned(y0) < unsigned(t.h - 1))) {
        x1 = std::clamp(x1, 0, t.w - 1), y1 = std::clamp(y1, 0, t.h - 1);
        x0 = std::clamp(x0, 0, t.w - 1), y0 = std::clamp(y0, 0, t.h - 1);
    }
    const uint32_t* r0 = t.data + size_t(y0) * size_t(t.w);
    const uint32_t* r1 = t.data + size_t(y1) * size_t(t.w);
    q.t[0] = r0[x0], q.t[1] = r0[x1], q.t[2] = r1[x0], q.t[3] = r1[x1];
    q.wx = uint32_t(u >> 8) & 0xFF, q.wy = uint32_t(v >> 8) & 0xFF;
}

inline void overQuad(uint32_t& px, const TexelQuad& q) {
    uint32_t s = bilinear(q.t[0], q.t[1], q.t[2], q.t[3], q.wx, q.wy);
    blend<BlendMode::Alpha>(px, scale4(s, q.fr, q.fg, q.fb, q.fa));
}

#ifdef MF_SOFT_VECTORS
// overQuad for two neighbours at once, lane by lane the same arithmetic.
[[gnu::always_inline]] inline void overQuadPair(uint32_t* out, const TexelQuad& a,
                                                const TexelQuad& b) {
    auto spread = [](uint32_t p, uint32_t q) {
        return U16x8{uint16_t(p), uint16_t(p), uint16_t(p), uint16_t(p),
                     uint16_t(q), uint16_t(q), uint16_t(q), uint16_t(q)};
    };
    U16x8 wx = spread(a.wx, b.wx), ix = 256 - wx, wy = spread(a.wy, b.wy), iy = 256 - wy;
    U16x8 top = (widen(a.t[0], b.t[0]) * ix + widen(a.t[1], b.t[1]) * wx + 128) >> 8;
    U16x8 bot = (widen(a.t[2], b.t[2]) * ix + widen(a.t[3], b.t[3]) * wx + 128) >> 8;
    U16x8 s = (top * iy + bot * wy + 128) >> 8;
    U16x8 f = {uint16_t(a.fb), uint16_t(a.fg), uint16_t(a.fr), uint16_t(a.fa),
               uint16_t(b.fb), uint16_t(b.fg), uint16_t(b.fr), uint16_t(b.fa)};
    s = (s * f) >> 8;
    overPair(out, s);
}
#endif

template <Read kRead, Tint kTint, BlendMode kBlend>
void shadeRunT(uint32_t* out, int n, const RunParams& p) {
#ifdef MF_SOFT_VECTORS
    if constexpr (kRead == Read::Row && kTint == Tint::None && kBlend == BlendMode::Alpha) {
        int32_t u = p.u;
        int i = 0;
        for (; i + 2 <= n; i += 2, u += 2 * p.du) rowPairOver(out + i, p.tex.data, u, u + p.du);
        if (i < n) {
            uint32_t s = 0;
            const uint32_t* t = p.tex.data + (u >> 16);
            uint32_t wx = uint32_t(u >> 8) & 0xFF, ix = 256 - wx;
            s = (((t[0] & kLanes) * ix + (t[1] & kLanes) * wx + kHalfLanes) >> 8 & kLanes) |
                ((((t[0] >> 8) & kLanes) * ix + ((t[1] >> 8) & kLanes) * wx + kHalfLanes) >> 8 &
                 kLanes)
                    << 8;
            blend<BlendMode::Alpha>(out[i], s);
        }
        return;
    }
    if constexpr (kRead == Read::Inside && kTint == Tint::None && kBlend == BlendMode::Alpha) {
        int32_t u = p.u, v = p.v;
        int i = 0;
        TexelQuad a, b;
        for (; i + 2 <= n; i += 2, u += 2 * p.du, v += 2 * p.dv) {
            fetch(p.tex, u, v, a);
            fetch(p.tex, u + p.du, v + p.dv, b);
            overQuadPair(out + i, a, b);
        }
        if (i < n) {
            fetch(p.tex, u, v, a);
            overQuad(out[i], a);
        }
        return;
    }
#endif
    int32_t u = p.u, v = p.v;
    ColourRun c = p.colour;
    const uint32_t* texelRow = nullptr;
    int x0 = 0;
    if constexpr (kRead == Read::Texel) {
        texelRow = p.tex.data + size_t(std::clamp(v >> 16, 0, p.tex.h - 1)) * size_t(p.tex.w);
        x0 = u >> 16;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t s = 0xFFFFFFFFu;
        if constexpr (kRead == Read::Bilinear || kRead == Read::Inside) {
            s = sample<kRead == Read::Bilinear>(p.tex, u, v);
            u += p.du, v += p.dv;
        } else if constexpr (kRead == Read::Texel) {
            s = texelRow[std::clamp(x0 + i, 0, p.tex.w - 1)];
        } else if constexpr (kRead == Read::Row) {
            const uint32_t* t = p.tex.data + (u >> 16);
            uint32_t wx = uint32_t(u >> 8) & 0xFF, ix = 256 - wx;
            uint32_t a = t[0], b = t[1];
            s = (((a & kLanes) * ix + (b & kLanes) * wx + kHalfLanes) >> 8 & kLanes) |
                ((((a >> 8) & kLanes) * ix + ((b >> 8) & kLanes) * wx + kHalfLanes) >> 8 & kLanes)
                    << 8;
            u += p.du;
        }
        if constexpr (kTint == Tint::Uniform) {
            s = scale(s, p.fa);
        } else if constexpr (kTint == Tint::Flat) {
            s = scale4(s, p.fr, p.fg, p.fb, p.fa);
        } else if constexpr (kTint == Tint::Varying) {
            // Premultiplies as it scales: factor r * a * 256, rounded. Stepping may stray a
            // hair outside 0..1 at a triangle's rim.
            constexpr int32_t kOne = 1 << 16;
            uint64_t a = uint64_t(std::clamp(c.a, 0, kOne));
            uint32_t fa = uint32_t(a + 128) >> 8;
            uint32_t fr = uint32_t((uint64_t(std::clamp(c.r, 0, kOne)) * a + (1u << 23)) >> 24);
            uint32_t fg = uint32_t((uint64_t(std::clamp(c.g, 0, kOne)) * a + (1u << 23)) >> 24);
            uint32_t fb = uint32_t((uint64_t(std::clamp(c.b, 0, kOne)) * a + (1u << 23)) >> 24);
            s = scale4(s, fr, fg, fb, fa);
            c.r += c.dr, c.g += c.dg, c.b += c.db, c.a += c.da;
        }
        blend<kBlend>(out[i], s);
    }
}

template <Read kRead, Tint kTint>
inline void shadeRunB(uint32_t* out, int n, const RunParams& p, BlendMode mode) {
    if (mode == BlendMode::Additive)
        shadeRunT<kRead, kTint, BlendMode::Additive>(out, n, p);
    else
        shadeRunT<kRead, kTint, BlendMode::Alpha>(out, n, p);
}

template <Read kRead>
inline void shadeRunC(uint32_t* out, int n, const RunParams& p, Tint tint, BlendMode mode) {
    switch (tint) {
        case Tint::None:
            shadeRunB<kRead, Tint::None>(out, n, p, mode);
            break;
        case Tint::Uniform:
            shadeRunB<kRead, Tint::Uniform>(out, n, p, mode);
            break;
        case Tint::Flat:
            shadeRunB<kRead, Tint::Flat>(out, n, p, mode);
            break;
        case Tint::Varying:
            shadeRunB<kRead, Tint::Varying>(out, n, p, mode);
            break;
    }
}

// Whether every bilinear read of a run of n pixels stays inside the texels, so the run
// can skip clamping: the coordinates step linearly, so the two ends bound them all.
inline bool runInside(const RunParams& p, int n) {
    if (p.tex.w < 2 || p.tex.h < 2) return false;
    int64_t u1 = int64_t(p.u) + int64_t(p.du) * (n - 1);
    int64_t v1 = int64_t(p.v) + int64_t(p.dv) * (n - 1);
    int64_t uLo = std::min<int64_t>(p.u, u1), uHi = std::max<int64_t>(p.u, u1);
    int64_t vLo = std::min<int64_t>(p.v, v1), vHi = std::max<int64_t>(p.v, v1);
    return uLo >= 0 && vLo >= 0 && (uHi >> 16) <= p.tex.w - 2 && (vHi >> 16) <= p.tex.h - 2;
}

// Two texture rows mixed with weight wy (0..255) towards the second.
inline uint32_t mixRows(uint32_t a, uint32_t c, uint32_t wy) {
    uint32_t iy = 256 - wy;
    return (((a & kLanes) * iy + (c & kLanes) * wy + kHalfLanes) >> 8 & kLanes) |
           ((((a >> 8) & kLanes) * iy + ((c >> 8) & kLanes) * wy + kHalfLanes) >> 8 & kLanes) << 8;
}

// A run along an unturned sprite's row (dv == 0): the two texture rows it samples are
// mixed once per texel into `scratch`, leaving one mix per pixel instead of three.
// Whether a run of n pixels is shaded that way (long enough, and not skipping texels).
inline bool uprightRunFits(int n, const RunParams& p) {
    if (n < 8 || !p.tex.data || p.dv != 0 || p.du <= 0) return false;
    int64_t u1 = int64_t(p.u) + int64_t(p.du) * (n - 1);
    return int64_t(int(u1 >> 16) + 1) - (p.u >> 16) <= 4 * int64_t(n) + 4;
}

// The shading of shadeUprightRun for any part of a run that fits: each pixel comes out
// as in the whole run.
inline void shadeUprightPart(uint32_t* out, int n, const RunParams& p, Tint tint, BlendMode mode,
                             std::vector<uint32_t>& scratch) {
    int64_t u1 = int64_t(p.u) + int64_t(p.du) * (n - 1);
    int xLo = p.u >> 16, xHi = int(u1 >> 16) + 1;
    int y0 = p.v >> 16;
    uint32_t wy = uint32_t(p.v >> 8) & 0xFF;
    const Texels& t = p.tex;
    const uint32_t* r0 = t.data + size_t(std::clamp(y0, 0, t.h - 1)) * size_t(t.w);
    const uint32_t* r1 = t.data + size_t(std::clamp(y0 + 1, 0, t.h - 1)) * size_t(t.w);
    scratch.resize(size_t(xHi - xLo) + 1);
    uint32_t* mixed = scratch.data();  // [i] holds texel column xLo + i
    // Columns beyond the texture repeat its edge; those inside are mixed straight.
    int in0 = std::clamp(0, xLo, xHi + 1), in1 = std::clamp(t.w, in0, xHi + 1);
    for (int x = xLo; x < in0; ++x) mixed[x - xLo] = wy ? mixRows(r0[0], r1[0], wy) : r0[0];
    if (!wy) {
        std::memcpy(mixed + (in0 - xLo), r0 + in0, size_t(in1 - in0) * sizeof(uint32_t));
    } else {
        int x = in0;
#ifdef MF_SOFT_VECTORS
        const U16x8 wv = U16x8{} + uint16_t(wy), iv = U16x8{} + uint16_t(256 - wy);
        for (; x + 2 <= in1; x += 2) {
            U16x8 m = (widen(r0[x], r0[x + 1]) * iv + widen(r1[x], r1[x + 1]) * wv + 128) >> 8;
            U32x2 res = (U32x2) __builtin_convertvector(m, U8x8);
            std::memcpy(mixed + (x - xLo), &res, sizeof res);
        }
#endif
        for (; x < in1; ++x) mixed[x - xLo] = mixRows(r0[x], r1[x], wy);
    }
    for (int x = in1; x <= xHi; ++x)
        mixed[x - xLo] = wy ? mixRows(r0[t.w - 1], r1[t.w - 1], wy) : r0[t.w - 1];
    RunParams q = p;
    q.tex = {scratch.data(), xHi - xLo + 1, 1};
    q.u = p.u - (xLo << 16);
    shadeRunC<Read::Row>(out, n, q, tint, mode);
}

inline bool shadeUprightRun(uint32_t* out, int n, const RunParams& p, Tint tint, BlendMode mode,
                            std::vector<uint32_t>& scratch) {
    if (!uprightRunFits(n, p)) return false;
    shadeUprightPart(out, n, p, tint, mode, scratch);
    return true;
}

// Shades out[0, n) with the texture (if any), tint and blend of `p`.
inline void shadeRun(uint32_t* out, int n, const RunParams& p, Tint tint, BlendMode mode) {
    if (n <= 0) return;
    if (!p.tex.data)
        shadeRunC<Read::White>(out, n, p, tint, mode);
    else if (p.du == 1 << 16 && p.dv == 0 && (p.u & 0xFFFF) == 0 && (p.v & 0xFFFF) == 0)
        shadeRunC<Read::Texel>(out, n, p, tint, mode);  // bilinear would weigh only one texel
    else if (runInside(p, n))
        shadeRunC<Read::Inside>(out, n, p, tint, mode);
    else
        shadeRunC<Read::Bilinear>(out, n, p, tint, mode);
}

}  // namespace eng::gfx::soft
