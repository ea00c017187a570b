#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>
#endif

#include "draw_threads.h"
#include "engine/gfx.h"
#include "engine/log.h"
#include "soft_draw.h"
#include "soft_pixels.h"
#include "sprite_cache.h"
#include "text_textures.h"
#include "texture_upload.h"
#include "window_manager.h"

namespace eng {
namespace {

constexpr int kMaxOffscreenSide = 16384;

uint8_t toByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

SDL_BlendMode toSdl(BlendMode m) {
    return m == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

bool nearInteger(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

// The name of the GL driver behind `renderer` when that driver draws on the CPU (Mesa's
// llvmpipe, softpipe or swrast, SwiftShader, Windows' GDI one), else empty. Such a driver
// keeps its own copy of every texture, compiles code for each kind of draw and spreads its
// work over every core, where our own CPU drawing draws the same frame lighter and faster.
std::string cpuGlDriver(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).find("opengl") == std::string_view::npos)
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return {};
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return {};
    std::string s(reinterpret_cast<const char*>(name));
    for (const char* cpu :
         {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "GDI Generic"})
        if (s.find(cpu) != std::string::npos) return s;
    return {};
}

// Whether a GPU driver could work here: only a desktop's X11 or Wayland window is judged
// by its device files (elsewhere, as on a phone, the GPU's are its own).
bool gpuDevicePresent(const WindowDrawing& drawing) {
#if defined(__linux__) && !defined(__ANDROID__)
    const std::string_view video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (video != "x11" && video != "wayland") return true;
    for (const std::string& d : drawing.gpuDevices)
        if (access(d.c_str(), F_OK) == 0) return true;
    return false;
#else
    (void)drawing;
    return true;
#endif
}

// A CPU draw of at least this much work (in pixels blended, about half a nanosecond
// each) is shared by rows among the drawing threads; below it, sharing costs more than it
// saves. Shading a sprite afresh costs about 3 blends a pixel, a ball about 40.
constexpr int64_t kSharedDrawWork = 32768;
constexpr int64_t kSpriteWork = 3, kBallWork = 40;

// A frame drawn on the CPU shares its large draws when the last one would have taken
// more than half the frame time on one thread: a resting board draws on one thread, the
// fewest cycles, and a busy one (a camera pan, a screen of large pictures) on several, in
// time. The clock decides only who draws which rows, never what they hold.
constexpr double kShareAbove = 1.0 / 120;

// Draws with `draw(view)`, or, when `share` and the draw is large, with the view's rows
// shared out: `box()` holds every pixel it can touch (asked only when sharing), and each
// row comes out the same either way.
template <class Box, class Draw>
void drawByRows(bool share, const gfx::SurfaceView& view, Box&& box, int64_t workPerPixel,
                Draw&& draw) {
    if (!share) {
        draw(view);
        return;
    }
    const gfx::PixelBox b = box().intersect(view.clip);
    if (b.empty() || int64_t(b.width()) * b.height() * workPerPixel < kSharedDrawWork) {
        draw(view);
        return;
    }
    gfx::DrawThreads::shared().run(b.y0, b.y1, [&](int y0, int y1) {
        gfx::SurfaceView rows = view;
        rows.clip.y0 = y0;
        rows.clip.y1 = y1;
        draw(rows);
    });
}

// What a kept picture covers, for sharing its blend.
gfx::PixelBox pictureBox(const gfx::ShadedPicture& p) {
    if (p.rows.empty()) return {};
    gfx::PixelBox b{p.rows.front().x0, p.rows.front().y, p.rows.front().x1, p.rows.back().y + 1};
    for (const gfx::ShadedPicture::Row& r : p.rows)
        b.x0 = std::min(b.x0, r.x0), b.x1 = std::max(b.x1, r.x1);
    return b;
}

struct QuadPoint {
    Vec2 pos, uv;
};

// Cuts a convex polygon to the half-plane where side(point) >= 0, interpolating the
// texture coordinates with the position (the mapping is affine, so this is exact).
template <class Side>
std::vector<QuadPoint> clipPolygon(const std::vector<QuadPoint>& in, Side side) {
    std::vector<QuadPoint> out;
    for (size_t i = 0; i < in.size(); ++i) {
        const QuadPoint& a = in[i];
        const QuadPoint& b = in[(i + 1) % in.size()];
        float da = side(a.pos), db = side(b.pos);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            float t = da / (da - db);
            out.push_back({a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t});
        }
    }
    return out;
}

// Everything a kept CPU picture depends on, bit for bit: what was drawn (a ball or a
// sprite), its texture, the frame's size and every input of the draw.
using PictureKey = std::array<uint32_t, 30>;

struct KeyWriter {
    PictureKey k{};
    size_t i = 0;
    void word(uint32_t v) { k[i++] = v; }
    void put(float v) { word(std::bit_cast<uint32_t>(v)); }
    void id(uint64_t v) { word(uint32_t(v)), word(uint32_t(v >> 32)); }
};

constexpr uint32_t kBallPicture = 1, kSpritePicture = 2;

// A ball's picture covers the frame whatever the clip.
PictureKey sphereKey(uint64_t textureId, int w, int h, const SphereShade& b) {
    KeyWriter k;
    k.word(kBallPicture), k.id(textureId), k.word(uint32_t(w)), k.word(uint32_t(h));
    k.put(b.center.x), k.put(b.center.y), k.put(b.radius.x), k.put(b.radius.y), k.put(b.fringePx);
    for (float m : b.toObject) k.put(m);
    k.put(b.color.r), k.put(b.color.g), k.put(b.color.b), k.put(b.color.a);
    k.word(b.shaded ? 1 : 0);
    k.put(b.light.x), k.put(b.light.y), k.put(b.light.z), k.put(b.ambient), k.put(b.rimDarkening);
    return k.k;
}

// A sprite's picture belongs to its clip (see shadeSprite).
PictureKey spriteKey(uint64_t spriteId, const gfx::PixelBox& clip, const Affine2D& xf,
                     const Rect& uv, Color tint, BlendMode blend) {
    KeyWriter k;
    k.word(kSpritePicture), k.id(spriteId);
    k.word(uint32_t(clip.x0)), k.word(uint32_t(clip.y0)), k.word(uint32_t(clip.x1));
    k.word(uint32_t(clip.y1));
    k.put(xf.a), k.put(xf.b), k.put(xf.c), k.put(xf.d), k.put(xf.tx), k.put(xf.ty);
    k.put(uv.x), k.put(uv.y), k.put(uv.w), k.put(uv.h);
    k.put(tint.r), k.put(tint.g), k.put(tint.b), k.put(tint.a);
    k.word(uint32_t(blend));
    return k.k;
}

uint64_t hashOf(const PictureKey& k) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint32_t w : k) h = (h ^ w) * 0x100000001b3ull;
    return h;
}

// The pixels a clip rect takes in: every pixel it touches. SDL treats an empty clip as no
// clip, so an empty one is a pixel far outside.
SDL_Rect clipRectOf(const Rect& r) {
    SDL_Rect c{int(std::floor(r.x)), int(std::floor(r.y)),
               std::max(0, int(std::ceil(r.right())) - int(std::floor(r.x))),
               std::max(0, int(std::ceil(r.bottom())) - int(std::floor(r.y)))};
    if (c.w == 0 || c.h == 0) c = {-10, -10, 1, 1};
    return c;
}

}  // namespace

// A draw of a frame that may show nothing new, noted to be compared with the frame shown
// and drawn only when it differs. A sprite is known by its id: sprites with one never
// change, and no two share one.
struct NotedDraw {
    enum Kind : uint8_t { Clip, NoClip, Picture, Triangles, Fill, Ball, Text } kind = Fill;
    const Sprite* sprite = nullptr;
    uint64_t spriteId = 0;
    Affine2D xf;
    Rect rect;  // the clip, the fill, the sprite's part, the text's box
    bool hasPart = false;
    Color color;
    BlendMode blend = BlendMode::Alpha;
    SphereShade ball;
    TextOptions text;
    uint32_t first = 0, count = 0;  // vertices or text runs, in the frame's own lists
    uint32_t firstIndex = 0, indexCount = 0;
    bool operator==(const NotedDraw&) const = default;
};

namespace {

struct NotedFrame {
    Color clear;
    int w = 0, h = 0;
    std::vector<NotedDraw> draws;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<TextRun> runs;
    bool operator==(const NotedFrame&) const = default;
    void reset(Color c, int width, int height) {
        clear = c, w = width, h = height;
        draws.clear(), vertices.clear(), indices.clear(), runs.clear();
    }
};

}  // namespace

// A screen's sprites take a few MB (the level-up panel the most); the budget leaves room
// for several screens and the board. What has not shown for two seconds goes anyway: a
// screen closed gives its mip chains back soon (they are as large again as its painted
// art), and one shown again prepares them again in a few milliseconds.
constexpr size_t kDefaultSpriteBudget = size_t(64) << 20;
constexpr uint64_t kSpriteIdleFrames = 120;
[[maybe_unused]] constexpr size_t kTrimAfterFreeing = size_t(1) << 20;

// Frames drawn in memory (offscreen, and a window whose renderer is SDL's software one)
// let SDL's software renderer clear, fill and copy text, but draw sprites and triangles
// themselves (see soft_draw.h); SDL's queue is flushed before each such draw so the order
// holds. SDL's software renderer scales and turns copies slowly and through scratch
// surfaces, and the window's software renderer would do the same, so such a window
// draws its frame as offscreen does, right in the window's surface, which it then shows.
// A window with a hardware renderer draws everything through it.
struct GfxDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;    // the frame drawn in memory
    bool drawsItself = true;           // sprites and triangles on `surface` by our own code
    bool windowLike = false;           // `surface` stands in for a window's
    bool onWindowSurface = false;      // drawn in the window's surface, which is then shown
    SDL_Renderer* renderer = nullptr;  // draws the frame
    bool startedVideo = false;
    bool coversScreen = false;  // full screen made by the window itself (no window manager)
    SDL_Rect windowed{};        // where it was before
    int w = 0, h = 0;
    int maxW = kMaxOffscreenSide, maxH = kMaxOffscreenSide;  // the largest window drawn
    uint64_t frame = 0;
    std::optional<SDL_Rect> clip;     // what SDL and our code clip to
    std::optional<SDL_Rect> ownClip;  // the caller's, which a frame drawn in part cuts further
    std::unique_ptr<gfx::SpriteCache<gfx::Texture>> textures;  // drawn through SDL
    std::unique_ptr<gfx::SpriteCache<gfx::MipChain>> mips;     // drawn by our code
    std::unique_ptr<gfx::TextTextures> texts;
    // Pictures of balls and sprites drawn on the CPU in the last two frames, by what they
    // depend on. A sprite is kept from its second frame drawn the same way: one that moves
    // every frame would only pay for the copy.
    struct PictureEntry {
        PictureKey key{};
        uint64_t lastFrame = 0;
        bool made = false;
        bool fresh = false;  // made, but too big for the budget
        gfx::ShadedPicture picture;
    };
    std::unordered_map<uint64_t, PictureEntry> pictures;
    std::array<size_t, 3> keptBytes{};  // by kind of picture (the key's first word)
    static constexpr size_t kBallBudget = size_t(16) << 20;
    size_t spriteBudget = kDefaultSpriteBudget;
    bool shareRows = false;    // this frame's large CPU draws share their rows
    uint64_t drawStarted = 0;  // the performance counter when the frame began
    size_t textBudget = gfx::TextTextures::kDefaultBudget;
    // A frame begun with beginFrameIfNew: noted until it is drawn or found the same as
    // `shown`, the frame last drawn that way (valid while the frame in memory still holds
    // it); or drawn at once after all.
    enum class Noting { No, Notes, DrawnAtOnce } noting = Noting::No;
    NotedFrame noted, shown;
    bool shownValid = false;
    // A frame drawn again only where it changed (`shown` is in the frame around it): every
    // clip is cut to this, and only this is shown.
    std::optional<SDL_Rect> within;
    // The frame's clear, until the first draw: one that paints every pixel opaque (the
    // camera's backdrop) leaves it out.
    std::optional<SDL_Color> pendingClear;

    ~Impl() { release(); }

    bool soft() const { return surface != nullptr && drawsItself; }
    bool presents() const { return onWindowSurface || windowLike; }

    // The frame in memory and what is bound to its renderer; sprite mip chains stay.
    void releaseFrame() {
        shownValid = false;
        textures.reset();  // textures go before their renderer
        texts.reset();
        if (surface) {
            if (renderer) SDL_DestroyRenderer(renderer);
            if (!window) SDL_FreeSurface(surface);  // else the window's own
            renderer = nullptr;
            surface = nullptr;
        }
    }

    void release() {
        releaseFrame();
        mips.reset();
        pictures.clear();
        keptBytes = {};
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        startedVideo = false;
    }

    void makeCaches() {
        if (soft()) {
            if (!mips)
                mips = std::make_unique<gfx::SpriteCache<gfx::MipChain>>(
                    [](const Image& img) { return std::make_unique<gfx::MipChain>(img); },
                    spriteBudget, kSpriteIdleFrames);
        } else {
            SDL_Renderer* r = renderer;
            textures = std::make_unique<gfx::SpriteCache<gfx::Texture>>(
                [r](const Image& img) -> std::unique_ptr<gfx::Texture> {
                    SDL_Texture* t = gfx::uploadImage(r, img);
                    return t ? std::make_unique<gfx::Texture>(t) : nullptr;
                },
                spriteBudget, kSpriteIdleFrames);
        }
        texts = std::make_unique<gfx::TextTextures>(renderer, FontCache::shared());
        texts->setBudget(textBudget);
    }

    // The frame drawn on `s` (ours, or the window's), with its renderer and caches. Our
    // own code draws in the frame's layout, which a window's 32-bit surface shares (its
    // alpha byte means nothing there).
    bool drawOn(SDL_Surface* s) {
        if (!s) return false;
        surface = s;
        Uint32 f = s->format->format;
        if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return false;
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) return false;
        w = s->w;
        h = s->h;
        makeCaches();
        return true;
    }

    // An offscreen or window-like device; for the latter the frame is a surface standing
    // in for the window's.
    bool makeInMemory(int width, int height) {
        return drawOn(SDL_CreateRGBSurfaceWithFormat(
            0, width, height, 32, windowLike ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888));
    }

    // Shows the frame, drawn in the window's surface. SDL may have dropped that surface
    // (a resize): the frame is then made again before the next one is drawn.
    void present() {
        SDL_RenderFlush(renderer);
        if (!window) return;
        if (within ? SDL_UpdateWindowSurfaceRects(window, &*within, 1) != 0
                   : SDL_UpdateWindowSurface(window) != 0)
            releaseFrame();
    }

    // What the caller's clip leaves of the frame: a kept sprite picture is shaded within
    // it, and drawn within the clip it is cut to.
    gfx::PixelBox ownClipBox() const {
        gfx::PixelBox all{0, 0, w, h};
        if (!ownClip) return all;
        return all.intersect(
            {ownClip->x, ownClip->y, ownClip->x + ownClip->w, ownClip->y + ownClip->h});
    }

    // Whether the noted sprite draw, under the caller's clip `own`, is drawn from a kept
    // picture (made in the frame shown, so used in this one).
    bool keptFor(const NotedDraw& d, const gfx::PixelBox& own) {
        const Rect part = d.hasPart ? d.rect : Rect{0, 0, 1, 1};
        const PictureKey key = spriteKey(d.spriteId, own, d.xf, part, d.color, d.blend);
        auto it = pictures.find(hashOf(key));
        return it != pictures.end() && it->second.key == key && it->second.made &&
               !it->second.fresh;
    }

    // A texture of a few texels of one colour (a dimmer): every read of it is that
    // colour, wherever a run starts.
    static bool flat(const Sprite& s) {
        const std::vector<uint8_t>& px = s.image.pixels;
        if (px.empty() || px.size() > 16 * 4) return false;
        for (size_t i = 4; i < px.size(); ++i)
            if (px[i] != px[i % 4]) return false;
        return true;
    }

    // The box of the frame a noted draw of a picture, fill, ball or triangles may touch.
    gfx::PixelBox boundsOf(const NotedFrame& f, const NotedDraw& d) const {
        const gfx::PixelBox all{0, 0, w, h};
        switch (d.kind) {
            case NotedDraw::Picture:
                return gfx::spriteBounds(all, d.xf).grown(1);
            case NotedDraw::Fill:
                return gfx::PixelBox::around(d.rect);
            case NotedDraw::Ball:
                return gfx::sphereBounds(d.ball).grown(1);
            case NotedDraw::Triangles: {
                if (d.count == 0) return {};
                Rect r{f.vertices[d.first].pos.x, f.vertices[d.first].pos.y, 0, 0};
                float x1 = r.x, y1 = r.y;
                for (uint32_t i = d.first; i < d.first + d.count; ++i) {
                    const Vec2 p = f.vertices[i].pos;
                    r.x = std::min(r.x, p.x), r.y = std::min(r.y, p.y);
                    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
                return gfx::PixelBox::around({r.x, r.y, x1 - r.x, y1 - r.y}).grown(1);
            }
            default:
                return {0, 0, w, h};
        }
    }

    // Where `noted` differs from `shown`, when that is known and small enough to draw again
    // alone: only a frame in memory that holds `shown` around it can be drawn in part (a
    // GPU's back buffer is undefined after it is presented). Empty `*box`: nothing shows
    // differently.
    bool changedPart(gfx::PixelBox* box) const {
        const NotedFrame &a = noted, &b = shown;
        if (!soft() || !presents() || a.clear != b.clear || a.w != b.w || a.h != b.h) return false;
        auto same = [&](size_t i, size_t j) {
            const NotedDraw &x = a.draws[i], &y = b.draws[j];
            if (!(x.kind == y.kind && x.sprite == y.sprite && x.spriteId == y.spriteId &&
                  x.xf == y.xf && x.rect == y.rect && x.hasPart == y.hasPart &&
                  x.color == y.color && x.blend == y.blend && x.ball == y.ball &&
                  x.text == y.text && x.count == y.count && x.indexCount == y.indexCount))
                return false;
            if (x.kind == NotedDraw::Triangles)
                return std::equal(a.vertices.begin() + x.first,
                                  a.vertices.begin() + x.first + x.count,
                                  b.vertices.begin() + y.first) &&
                       std::equal(a.indices.begin() + x.firstIndex,
                                  a.indices.begin() + x.firstIndex + x.indexCount,
                                  b.indices.begin() + y.firstIndex);
            if (x.kind == NotedDraw::Text)
                return std::equal(a.runs.begin() + x.first, a.runs.begin() + x.first + x.count,
                                  b.runs.begin() + y.first);
            return true;
        };
        // What both frames begin and end with is drawn the same; between them draws may
        // differ, come or go (an aim dot fading out).
        const size_t na = a.draws.size(), nb = b.draws.size();
        size_t head = 0, tail = 0;
        while (head < na && head < nb && same(head, head)) ++head;
        while (tail < na - head && tail < nb - head && same(na - 1 - tail, nb - 1 - tail)) ++tail;
        // Between them, every picture, fill, ball and triangles may touch only its own box
        // (what changes lies in their boxes, old and new); clips and texts hold for what is
        // unchanged around, so both frames must have the same ones in the same order.
        gfx::PixelBox u{};
        std::vector<size_t> unboxedA, unboxedB;
        auto add = [&](const NotedFrame& f, size_t i, std::vector<size_t>& unboxed) {
            const NotedDraw& d = f.draws[i];
            if (d.kind == NotedDraw::Clip || d.kind == NotedDraw::NoClip ||
                d.kind == NotedDraw::Text) {
                unboxed.push_back(i);
                return;
            }
            const gfx::PixelBox p = boundsOf(f, d);
            if (p.empty()) return;
            u = u.empty() ? p
                          : gfx::PixelBox{std::min(u.x0, p.x0), std::min(u.y0, p.y0),
                                          std::max(u.x1, p.x1), std::max(u.y1, p.y1)};
        };
        if (na == nb) {
            // As many draws: those drawn alike in the same place changed nothing.
            for (size_t i = head; i < na - tail; ++i)
                if (!same(i, i)) add(a, i, unboxedA), add(b, i, unboxedB);
        } else {
            for (size_t i = head; i < na - tail; ++i) add(a, i, unboxedA);
            for (size_t i = head; i < nb - tail; ++i) add(b, i, unboxedB);
        }
        if (unboxedA.size() != unboxedB.size()) return false;
        for (size_t k = 0; k < unboxedA.size(); ++k)
            if (!same(unboxedA[k], unboxedB[k])) return false;
        // A turned sprite drawn afresh starts its runs at the clip: cut across by the box,
        // it could round otherwise than in a whole frame. The box takes in every one that crosses
        // it, unless drawn from a kept picture (shaded within the caller's own clip, the
        // same whatever cuts it) or of one colour; balls, upright sprites and triangles (which
        // start from their own clip's box), fills and texts are the same at any clip.
        for (int pass = 0; pass < 4 && !u.empty(); ++pass) {
            bool grew = false;
            gfx::PixelBox own{0, 0, w, h};
            for (const NotedDraw& d : a.draws) {
                if (d.kind == NotedDraw::Clip) {
                    const SDL_Rect c = clipRectOf(d.rect);
                    own = gfx::PixelBox{0, 0, w, h}.intersect({c.x, c.y, c.x + c.w, c.y + c.h});
                }
                if (d.kind == NotedDraw::NoClip) own = {0, 0, w, h};
                // Upright sprites lay their runs out within their own clip too.
                if (d.kind != NotedDraw::Picture || (d.xf.b == 0 && d.xf.c == 0)) continue;
                const gfx::PixelBox p = boundsOf(a, d).intersect(own);
                if (p.empty() || p.intersect(u).empty() || (p.x0 >= u.x0 && p.x1 <= u.x1)) continue;
                if (d.kind == NotedDraw::Picture &&
                    (flat(*d.sprite) || const_cast<Impl*>(this)->keptFor(d, own)))
                    continue;
                u = {std::min(u.x0, p.x0), std::min(u.y0, p.y0), std::max(u.x1, p.x1),
                     std::max(u.y1, p.y1)};
                grew = true;
            }
            if (!grew) break;
        }
        *box = u.intersect({0, 0, w, h});
        // Drawing most of the frame through a clip saves little.
        return int64_t(box->width()) * box->height() * 2 <= int64_t(w) * h || box->empty();
    }

    // A frame is drawn when it is shown or read: whether the next one shares its rows.
    void frameDrawn() {
        if (!soft() || drawStarted == 0) return;
        double alone = double(SDL_GetPerformanceCounter() - drawStarted) /
                       double(SDL_GetPerformanceFrequency());
        // What the shared draws took on every thread, in place of the wait for them.
        const gfx::DrawThreads::Spent shared = gfx::DrawThreads::shared().takeSpent();
        if (shareRows) alone += shared.work - shared.wall;
        shareRows = alone > kShareAbove;
        drawStarted = 0;
    }

    void beginCaches() {
        if (textures) textures->beginFrame(frame);
        if (mips) {
            [[maybe_unused]] size_t held = mips->bytes();  // read by glibc builds only
            mips->beginFrame(frame);
#ifdef __GLIBC__
            // A screen's mip chains went (a calm moment: it closed a while ago). Their
            // smaller levels leave free pages inside the heap, which glibc keeps resident
            // unless asked; giving them back takes well under a millisecond.
            if (held - mips->bytes() >= kTrimAfterFreeing) malloc_trim(0);
#endif
        }
        // What was not drawn in the last frame has moved on or gone.
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (it->second.lastFrame + 1 < frame) {
                keptBytes[it->second.key[0]] -= it->second.picture.bytes();
                it = pictures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void settleClear() {
        if (!pendingClear || !renderer) return;
        const SDL_Color c = *pendingClear;
        pendingClear.reset();
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer);
    }

    // An opaque fill of the whole frame with no clip, done in place of the clear, as
    // plain stores: SDL fills a frame in memory with non-temporal ones, several times
    // slower for a frame that is read again at once. The pixel is SDL's for the colour.
    bool fillsFrame(const Rect& r, SDL_Color c, BlendMode blend) {
        if (!soft() || clip || c.a != 255 || blend != BlendMode::Alpha || r.x > 0 || r.y > 0 ||
            r.right() < float(w) || r.bottom() < float(h))
            return false;
        pendingClear.reset();
        SDL_RenderFlush(renderer);
        const uint32_t px = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
        for (int y = 0; y < h; ++y)
            std::fill_n(static_cast<uint32_t*>(surface->pixels) + size_t(y) * (surface->pitch / 4),
                        size_t(w), px);
        return true;
    }

    // The frame buffer for a CPU draw, with SDL's queued work done first.
    gfx::SurfaceView surfaceView() {
        settleClear();
        SDL_RenderFlush(renderer);
        gfx::SurfaceView v;
        v.pixels = static_cast<uint32_t*>(surface->pixels);
        v.pitch = surface->pitch / 4;
        v.clip = {0, 0, surface->w, surface->h};
        if (clip)
            v.clip = v.clip.intersect({clip->x, clip->y, clip->x + clip->w, clip->y + clip->h});
        if (within) v.own = ownClipBox();
        return v;
    }

    // The kept picture for `key`, (re)shaded by `shade` when it is new or changed; null
    // when the draw is to be made fresh: its kind's budget cannot take it (`bound`, when
    // known, is the most it can take), its hash is taken this frame by another draw, or
    // (with `fromSecond`) it is its first frame drawn this way.
    template <class Shade>
    const gfx::ShadedPicture* keptPicture(const PictureKey& key, bool fromSecond, size_t bound,
                                          Shade&& shade) {
        auto [it, added] = pictures.try_emplace(hashOf(key));
        PictureEntry& e = it->second;
        bool same = !added && e.key == key;
        if (!same && !added && e.lastFrame == frame) return nullptr;  // a shared hash
        if (!same) {
            if (!added) keptBytes[e.key[0]] -= e.picture.bytes();
            e.picture = {};
            e.key = key;
            e.made = e.fresh = false;
        }
        size_t& held = keptBytes[key[0]];
        const size_t budget = pictureBudget(key[0]);
        if (!e.made) {
            bool wait = fromSecond && (!same || e.lastFrame + 1 < frame || e.lastFrame == frame);
            if (wait || held >= budget) {
                e.lastFrame = frame;
                return nullptr;
            }
            e.made = true;
            // Too big to keep: drawn fresh until it changes.
            e.fresh = held + bound > budget;
            if (!e.fresh) {
                shade(e.picture);
                e.picture.rows.shrink_to_fit();  // kept for many frames: no slack
                e.picture.src.shrink_to_fit();
                e.fresh = held + e.picture.bytes() > budget;
                if (e.fresh) e.picture = {};
                held += e.picture.bytes();
            }
        }
        e.lastFrame = frame;
        return e.fresh ? nullptr : &e.picture;
    }

    // A board's balls take a few MB. Sprites no more than the frame itself (at least
    // 4 MB): the trough behind the pile and the board's pieces, or the backdrop. A window
    // holds its pictures all session; the game's art cache gives that up (see
    // spritePictureBudget).
    size_t pictureBudget(uint32_t kind) const {
        if (kind == kBallPicture) return kBallBudget;
        return std::max(size_t(4) << 20, size_t(w) * size_t(h) * 4);
    }

    void drawTexturedQuad(SDL_Texture* tex, const Vec2 pos[4], const Vec2 uv[4], Color tint) {
        SDL_Color c = toSdl(tint);
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {{pos[i].x, pos[i].y}, c, {uv[i].x, uv[i].y}};
        static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(renderer, tex, v, 4, kIdx, 6);
    }

    // SDL's software renderer scales a copy that crosses the frame's edge, and turns any
    // copy, through a scratch surface of the whole destination: a sprite far larger than
    // the frame (a dimmer that covers any view) would take gigabytes per draw. Such a
    // quad is cut to the frame and drawn as triangles with the same texture mapping.
    // Returns false when the quad is small enough to draw as it is.
    bool drawCutToFrame(SDL_Texture* tex, const Vec2 pos[4], const Vec2 uv[4], Color tint) {
        float x0 = pos[0].x, x1 = pos[0].x, y0 = pos[0].y, y1 = pos[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, pos[i].x);
            x1 = std::max(x1, pos[i].x);
            y0 = std::min(y0, pos[i].y);
            y1 = std::max(y1, pos[i].y);
        }
        float fw = float(w), fh = float(h);
        bool inside = x0 >= 0 && y0 >= 0 && x1 <= fw && y1 <= fh;
        if (inside || (x1 - x0) * (y1 - y0) <= 4 * fw * fh) return false;
        // A pixel beyond each edge: SDL's own clipping then trims the exact border.
        float l = -1, t = -1, r = fw + 1, b = fh + 1;
        std::vector<QuadPoint> poly;
        for (int i = 0; i < 4; ++i) poly.push_back({pos[i], uv[i]});
        poly = clipPolygon(poly, [l](Vec2 p) { return p.x - l; });
        poly = clipPolygon(poly, [r](Vec2 p) { return r - p.x; });
        poly = clipPolygon(poly, [t](Vec2 p) { return p.y - t; });
        poly = clipPolygon(poly, [b](Vec2 p) { return b - p.y; });
        if (poly.size() < 3) return true;  // entirely off the frame
        SDL_Color c = toSdl(tint);
        std::vector<SDL_Vertex> v;
        for (const QuadPoint& q : poly) v.push_back({{q.pos.x, q.pos.y}, c, {q.uv.x, q.uv.y}});
        std::vector<int> idx;
        for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(renderer, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
        return true;
    }
};

GfxDevice::GfxDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GfxDevice::~GfxDevice() = default;

std::unique_ptr<GfxDevice> GfxDevice::createWindow(const std::string& title, int w, int h,
                                                   std::string* error,
                                                   const WindowDrawing& drawing) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<GfxDevice> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start video");
        impl->startedVideo = true;
    }
#ifdef __ANDROID__
    // A phone's game fills the screen; a resizable window would let SDL ask the activity
    // for every orientation.
    const Uint32 flags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI;
#else
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, w), std::max(1, h), flags);
    if (!impl->window) return fail("cannot create window");
    // Two-dimensional drawing needs no depth buffer; a GL driver would keep one the size of
    // the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // SDL's software renderer shows its frame through the window's surface, which on X11
    // SDL would otherwise make with a second, GL renderer (a GL context, its buffers and
    // driver libraries) instead of sending the pixels to the X server itself. The
    // environment may still ask otherwise.
    if (std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "x11")
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool named = wanted && *wanted;
    if (!named && !gpuDevicePresent(drawing)) {
        std::string paths;
        for (const std::string& d : drawing.gpuDevices) paths += (paths.empty() ? "" : ", ") + d;
        logLine("gfx: no GPU device (" + paths + "): drawing in software");
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        impl->renderer = SDL_CreateRenderer(impl->window, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!impl->renderer) {
            logLine(std::string("gfx: no hardware renderer (") + SDL_GetError() +
                    "), drawing in software");
            impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!impl->renderer) return fail("cannot create renderer");
    // Unless the environment names a renderer, a GL driver that draws on the CPU gives
    // way to our own drawing.
    if (!named) {
        if (std::string driver = cpuGlDriver(impl->renderer); !driver.empty()) {
            logLine("gfx: the GL driver draws on the CPU (" + driver + "): drawing in software");
            SDL_DestroyRenderer(impl->renderer);
            impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
            if (!impl->renderer) return fail("cannot create renderer");
        }
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        logLine(std::string("gfx: window renderer ") + info.name);
        // A window larger than the renderer's biggest texture crashes some drivers.
        impl->maxW = info.max_texture_width > 0 ? info.max_texture_width : kMaxOffscreenSide;
        impl->maxH = info.max_texture_height > 0 ? info.max_texture_height : kMaxOffscreenSide;
        SDL_SetWindowMaximumSize(impl->window, impl->maxW, impl->maxH);
    }
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        // Drawn like an offscreen frame, right in the window's surface (see Impl), which
        // this renderer would draw on: the frame is held once, and shown without a copy.
        SDL_DestroyRenderer(impl->renderer);
        impl->renderer = nullptr;
        impl->onWindowSurface = true;
        if (impl->drawOn(SDL_GetWindowSurface(impl->window)))
            return std::unique_ptr<GfxDevice>(new GfxDevice(std::move(impl)));
        logLine(std::string("gfx: cannot draw in the window's surface (") + SDL_GetError() +
                "), drawing through a renderer");
        impl->releaseFrame();
        impl->onWindowSurface = false;
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        if (!impl->renderer) return fail("cannot create renderer");
    }
    SDL_GetRendererOutputSize(impl->renderer, &impl->w, &impl->h);
    impl->makeCaches();
    return std::unique_ptr<GfxDevice>(new GfxDevice(std::move(impl)));
}

std::unique_ptr<GfxDevice> GfxDevice::createInMemory(int w, int h, bool windowLike,
                                                     bool drawsItself) {
    if (w <= 0 || h <= 0 || w > kMaxOffscreenSide || h > kMaxOffscreenSide) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->windowLike = windowLike;
    impl->drawsItself = drawsItself;
    if (!impl->makeInMemory(w, h)) {
        logLine(std::string("gfx: cannot create offscreen frame: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<GfxDevice>(new GfxDevice(std::move(impl)));
}

std::unique_ptr<GfxDevice> GfxDevice::createOffscreen(int w, int h) {
    return createInMemory(w, h, false, true);
}

std::unique_ptr<GfxDevice> GfxDevice::createSoftwareWindowLike(int w, int h) {
    return createInMemory(w, h, true, true);
}

std::unique_ptr<GfxDevice> GfxDevice::createSdlDrawnOffscreen(int w, int h) {
    return createInMemory(w, h, false, false);
}

bool GfxDevice::isWindow() const {
    return impl_->window != nullptr;
}
int GfxDevice::width() const {
    return impl_->w;
}
int GfxDevice::height() const {
    return impl_->h;
}
uint64_t GfxDevice::frameCount() const {
    return impl_->frame;
}
SDL_Renderer* GfxDevice::sdlRenderer() const {
    return impl_->renderer;
}

bool GfxDevice::setFullscreen(bool on) {
    SDL_Window* win = impl_->window;
    if (!win) return false;
    if (impl_->coversScreen && !on) {
        const SDL_Rect r = impl_->windowed;
        impl_->coversScreen = false;
        SDL_SetWindowBordered(win, SDL_TRUE);
        SDL_SetWindowSize(win, r.w, r.h);
        SDL_SetWindowPosition(win, r.x, r.y);
        handleResize();
        return true;
    }
    // Without a window manager nobody would make the window full screen, yet SDL would
    // take its size for the screen's: the window covers the screen itself instead.
    SDL_Rect screen{};
    if (on && !windowManagerRuns(win) &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(win)), &screen) == 0) {
        SDL_GetWindowPosition(win, &impl_->windowed.x, &impl_->windowed.y);
        SDL_GetWindowSize(win, &impl_->windowed.w, &impl_->windowed.h);
        impl_->coversScreen = true;
        SDL_SetWindowBordered(win, SDL_FALSE);
        SDL_SetWindowPosition(win, screen.x, screen.y);
        SDL_SetWindowSize(win, std::min(screen.w, impl_->maxW), std::min(screen.h, impl_->maxH));
        handleResize();
        return true;
    }
    if (SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logLine(std::string("gfx: cannot ") + (on ? "fill the screen" : "leave full screen") +
                ": " + SDL_GetError());
        return false;
    }
    handleResize();
    return true;
}

bool GfxDevice::fullscreen() const {
    if (impl_->coversScreen) return true;
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GfxDevice::setIcon(const Image& icon) {
    if (!impl_->window || icon.empty()) return;
    // SDL copies the pixels, so the surface only borrows them for the call.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logLine(std::string("gfx: cannot set the window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(impl_->window, s);
    SDL_FreeSurface(s);
}

void GfxDevice::resize(int w, int h) {
    if (isWindow() || w <= 0 || h <= 0 || w > kMaxOffscreenSide || h > kMaxOffscreenSide) return;
    if (w == impl_->w && h == impl_->h) return;
    // The software renderer is bound to its surface, so both (and their textures) renew.
    impl_->release();
    if (!impl_->makeInMemory(w, h)) {
        logLine(std::string("gfx: cannot resize offscreen frame: ") + SDL_GetError());
        impl_->w = impl_->h = 0;
    }
}

void GfxDevice::handleResize() {
    if (!isWindow()) return;
    // Resized past the limit from outside (the size hint is only a request to the window
    // manager): back within it before anything is drawn at that size.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    if (ww > impl_->maxW || wh > impl_->maxH)
        SDL_SetWindowSize(impl_->window, std::min(ww, impl_->maxW), std::min(wh, impl_->maxH));
    int ow = 0, oh = 0;
    if (impl_->onWindowSurface) {
        SDL_GetWindowSizeInPixels(impl_->window, &ow, &oh);
        if (ow != impl_->w || oh != impl_->h || !impl_->renderer) {
            // The window's surface follows its size and the renderer is bound to it, so
            // both renew (sprites' mip chains do not depend on either and stay).
            impl_->releaseFrame();
            if (!impl_->drawOn(SDL_GetWindowSurface(impl_->window))) {
                logLine(std::string("gfx: cannot resize the window's frame: ") + SDL_GetError());
                impl_->releaseFrame();
            }
        }
    } else {
        SDL_GetRendererOutputSize(impl_->renderer, &ow, &oh);
    }
    impl_->w = ow;
    impl_->h = oh;
}

Vec2 GfxDevice::toPixels(float windowX, float windowY) const {
    if (!isWindow()) return {windowX, windowY};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    float sx = ww > 0 ? float(impl_->w) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(impl_->h) / float(wh) : 1.0f;
    return {windowX * sx, windowY * sy};
}

void GfxDevice::beginFrame(Color clear) {
    if (isWindow()) handleResize();  // may renew the frame drawn in memory
    if (!impl_->renderer) return;
    ++impl_->frame;
    impl_->drawStarted = SDL_GetPerformanceCounter();
    if (impl_->shareRows) gfx::DrawThreads::shared().takeSpent();  // this frame's alone
    impl_->beginCaches();
    SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
    if (impl_->within) {
        // Cleared only where it is drawn again: as a clear, the colour replaces the pixels.
        clearClipRect();
        SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(impl_->renderer, &*impl_->within);
        return;
    }
    impl_->clip.reset();
    impl_->ownClip.reset();
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    impl_->pendingClear = c;
}

void GfxDevice::beginFrameIfNew(Color clear) {
    if (isWindow()) handleResize();
    if (!impl_->renderer) return;
    impl_->noting = Impl::Noting::Notes;
    impl_->noted.reset(clear, impl_->w, impl_->h);
}

NotedDraw* GfxDevice::note(int kind, const Sprite* sprite) {
    if (impl_->noting != Impl::Noting::Notes) return nullptr;
    if (sprite && sprite->id == 0) {
        drawNotes();
        return nullptr;
    }
    NotedDraw& d = impl_->noted.draws.emplace_back();
    d.kind = NotedDraw::Kind(kind);
    if (sprite) d.sprite = sprite, d.spriteId = sprite->id;
    return &d;
}

// The frame noted so far drawn, and the rest of it drawn as it comes.
void GfxDevice::drawNotes() {
    Impl& im = *impl_;
    im.noting = Impl::Noting::No;
    const NotedFrame& f = im.noted;
    beginFrame(f.clear);
    for (const NotedDraw& d : f.draws) {
        switch (d.kind) {
            case NotedDraw::Clip:
                setClipRect(d.rect);
                break;
            case NotedDraw::NoClip:
                clearClipRect();
                break;
            case NotedDraw::Picture:
                drawSprite(*d.sprite, d.xf, d.color, d.blend,
                           d.hasPart ? std::optional<Rect>(d.rect) : std::nullopt);
                break;
            case NotedDraw::Triangles: {
                // Through the same lists a caller passes.
                std::vector<Vertex> v(f.vertices.begin() + d.first,
                                      f.vertices.begin() + d.first + d.count);
                std::vector<int> idx(f.indices.begin() + d.firstIndex,
                                     f.indices.begin() + d.firstIndex + d.indexCount);
                drawTriangles(d.sprite, v, idx, d.blend);
                break;
            }
            case NotedDraw::Fill:
                fillRect(d.rect, d.color, d.blend);
                break;
            case NotedDraw::Ball:
                drawSphere(d.sprite, d.ball);
                break;
            case NotedDraw::Text:
                drawText(std::vector<TextRun>(f.runs.begin() + d.first,
                                              f.runs.begin() + d.first + d.count),
                         d.rect, d.text);
                break;
        }
    }
    im.shownValid = false;
    im.noting = Impl::Noting::DrawnAtOnce;
}

bool GfxDevice::drawFrameIfNew() {
    Impl& im = *impl_;
    if (im.noting == Impl::Noting::No) return false;
    if (im.noting == Impl::Noting::DrawnAtOnce) {
        im.noting = Impl::Noting::No;
        return true;
    }
    if (im.shownValid && im.noted == im.shown) {
        im.noting = Impl::Noting::No;
        return false;
    }
    gfx::PixelBox part;
    const bool inPart = im.shownValid && im.changedPart(&part);
    if (inPart && part.empty()) {  // changes nowhere on the frame
        im.noting = Impl::Noting::No;
        std::swap(im.noted, im.shown);
        return false;
    }
    if (inPart) im.within = SDL_Rect{part.x0, part.y0, part.width(), part.height()};
    drawNotes();
    im.noting = Impl::Noting::No;
    std::swap(im.noted, im.shown);
    im.shownValid = true;
    return true;
}

void GfxDevice::redrawNext() {
    impl_->shownValid = false;
}

void GfxDevice::endFrame() {
    if (!impl_->renderer) return;
    impl_->settleClear();
    impl_->frameDrawn();
    if (impl_->presents())
        impl_->present();
    else if (isWindow())
        SDL_RenderPresent(impl_->renderer);
    else
        SDL_RenderFlush(impl_->renderer);
    impl_->within.reset();
    if (impl_->texts) impl_->texts->trim(impl_->frame);  // gone if the window's surface went
}

void GfxDevice::setClipRect(const Rect& r) {
    if (!impl_->renderer) return;
    if (NotedDraw* d = note(NotedDraw::Clip)) {
        d->rect = r;
        return;
    }
    SDL_Rect c = clipRectOf(r);
    impl_->ownClip = c;
    if (impl_->within && !SDL_IntersectRect(&c, &*impl_->within, &c)) c = {-10, -10, 1, 1};
    impl_->clip = c;
    SDL_RenderSetClipRect(impl_->renderer, &c);
}

void GfxDevice::clearClipRect() {
    if (!impl_->renderer) return;
    if (note(NotedDraw::NoClip)) return;
    impl_->ownClip.reset();
    if (impl_->within) {
        impl_->clip = impl_->within;
        SDL_RenderSetClipRect(impl_->renderer, &*impl_->within);
        return;
    }
    impl_->clip.reset();
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
}

void GfxDevice::drawSprite(const Sprite& sprite, const Affine2D& xf, Color tint, BlendMode blend,
                           std::optional<Rect> uv) {
    if (!impl_->renderer || tint.a <= 0) return;
    float det = xf.determinant();
    if (!(std::fabs(det) > 1e-6f)) return;  // no area: nothing shows
    if (NotedDraw* d = note(NotedDraw::Picture, &sprite)) {
        d->xf = xf, d->color = tint, d->blend = blend;
        if (uv) d->rect = *uv, d->hasPart = true;
        return;
    }
    Rect part = uv.value_or(Rect{0, 0, 1, 1});
    if (impl_->soft()) {
        gfx::MipChain* mip = impl_->mips->get(sprite, impl_->frame);
        if (!mip) return;
        gfx::SurfaceView view = impl_->surfaceView();
        // A sprite without an id may change under the same address: never kept. Nor is a
        // texture of a few texels (a dimmer's flat colour): drawn fresh it costs about what
        // blending a picture does, which would take a frame's worth of memory.
        const gfx::MipChain::Level& texels = mip->level(0);
        bool keep = sprite.id != 0 && size_t(texels.w) * size_t(texels.h) > 16 &&
                    impl_->pictureBudget(kSpritePicture) > 0;
        // Shaded within the caller's clip: a frame drawn in part cuts only its blend.
        const gfx::PixelBox own = impl_->ownClipBox();
        auto shade = [&](gfx::ShadedPicture& p) {
            gfx::shadeSprite(own, *mip, xf, part, tint, blend, p);
        };
        const gfx::ShadedPicture* kept =
            keep ? impl_->keptPicture(spriteKey(sprite.id, own, xf, part, tint, blend), true,
                                      gfx::spritePictureBound(own, xf), shade)
                 : nullptr;
        if (kept)
            drawByRows(
                impl_->shareRows, view, [&] { return pictureBox(*kept); }, 1,
                [&](const gfx::SurfaceView& v) { gfx::drawShadedPicture(v, *kept, blend); });
        else
            drawByRows(
                impl_->shareRows, view, [&] { return gfx::spriteBounds(view.clip, xf); },
                kSpriteWork,
                [&](const gfx::SurfaceView& v) {
                    gfx::softDrawSprite(v, *mip, xf, part, tint, blend);
                });
        return;
    }
    impl_->settleClear();
    gfx::Texture* texture = impl_->textures->get(sprite, impl_->frame);
    if (!texture) return;
    SDL_Texture* tex = texture->sdl;
    SDL_SetTextureBlendMode(tex, toSdl(blend));
    float iw = float(sprite.image.width), ih = float(sprite.image.height);
    float sx = part.x * iw, sy = part.y * ih, sw = part.w * iw, sh = part.h * ih;
    Vec2 pos[4] = {xf.apply({0, 0}), xf.apply({1, 0}), xf.apply({1, 1}), xf.apply({0, 1})};
    Vec2 tc[4] = {{part.x, part.y},
                  {part.right(), part.y},
                  {part.right(), part.bottom()},
                  {part.x, part.bottom()}};
    if (impl_->drawCutToFrame(tex, pos, tc, tint)) return;
    Vec2 c0{xf.a, xf.b}, c1{xf.c, xf.d};
    float len0 = c0.length(), len1 = c1.length();
    bool rectangular = std::fabs(c0.x * c1.x + c0.y * c1.y) <= 1e-4f * len0 * len1;
    bool wholeTexels = nearInteger(sx) && nearInteger(sy) && nearInteger(sw) && nearInteger(sh) &&
                       sw >= 1 && sh >= 1;
    if (!(rectangular && wholeTexels)) {
        // Shear, or a texel-fraction source: only triangles can express it.
        impl_->drawTexturedQuad(tex, pos, tc, tint);
        return;
    }
    // A rotated, scaled, maybe mirrored rectangle: RenderCopyEx filters better than
    // triangles on the software renderer and costs the same on hardware.
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Vec2 origin{xf.tx, xf.ty};
    if (det < 0) {
        flip = SDL_FLIP_HORIZONTAL;
        origin = origin + c0;
        c0 = c0 * -1.0f;
    }
    Vec2 center = origin + c0 * 0.5f + c1 * 0.5f;
    SDL_FRect dst{center.x - len0 * 0.5f, center.y - len1 * 0.5f, len0, len1};
    SDL_Rect src{int(std::lround(sx)), int(std::lround(sy)), int(std::lround(sw)),
                 int(std::lround(sh))};
    double angle = std::atan2(double(c0.y), double(c0.x)) * (180.0 / 3.14159265358979323846);
    SDL_Color c = toSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (flip == SDL_FLIP_NONE && std::fabs(angle) < 1e-3)
        SDL_RenderCopyF(impl_->renderer, tex, &src, &dst);
    else
        SDL_RenderCopyExF(impl_->renderer, tex, &src, &dst, angle, nullptr, flip);
}

void GfxDevice::drawSpriteFilled(const Sprite& sprite, const Rect& dst, FillMethod method,
                                 float amount, FillOrigin origin, Color tint, bool clockwise) {
    if (!(amount > 0)) return;
    if (amount >= 1) {
        drawSprite(sprite, dst, tint);
        return;
    }
    float a = amount;
    if (method == FillMethod::Horizontal) {
        bool fromRight = origin == FillOrigin::Right;
        Rect uv{fromRight ? 1 - a : 0, 0, a, 1};
        Rect d{fromRight ? dst.x + dst.w * (1 - a) : dst.x, dst.y, dst.w * a, dst.h};
        drawSprite(sprite, Affine2D::unitToRect(d), tint, BlendMode::Alpha, uv);
        return;
    }
    if (method == FillMethod::Vertical) {
        bool fromTop = origin == FillOrigin::Top;
        Rect uv{0, fromTop ? 0 : 1 - a, 1, a};
        Rect d{dst.x, fromTop ? dst.y : dst.y + dst.h * (1 - a), dst.w, dst.h * a};
        drawSprite(sprite, Affine2D::unitToRect(d), tint, BlendMode::Alpha, uv);
        return;
    }
    // Radial360: a fan from the centre over the unit square's edge, from the origin side.
    float start = origin == FillOrigin::Top      ? -kPi * 0.5f
                  : origin == FillOrigin::Right  ? 0.0f
                  : origin == FillOrigin::Bottom ? kPi * 0.5f
                                                 : kPi;
    float dir = clockwise ? 1.0f : -1.0f;  // clockwise on a y-down screen is increasing angle
    float sweep = a * 2 * kPi;
    std::vector<float> angles{start};
    // Square corners sit at 45 degrees plus multiples of 90; the fan must pass through them.
    float quarter = kPi * 0.5f;
    float rel = std::fmod(std::fmod(dir * (kPi * 0.25f - start), quarter) + quarter, quarter);
    if (rel < 1e-5f) rel = quarter;
    for (float s = rel; s < sweep - 1e-5f; s += quarter) angles.push_back(start + dir * s);
    angles.push_back(start + dir * sweep);
    std::vector<Vertex> verts;
    verts.reserve(angles.size() + 1);
    auto vertexAt = [&](Vec2 unit) {  // unit in -1..1
        Vec2 uv{(unit.x + 1) * 0.5f, (unit.y + 1) * 0.5f};
        return Vertex{{dst.x + uv.x * dst.w, dst.y + uv.y * dst.h}, tint, uv};
    };
    verts.push_back(vertexAt({0, 0}));
    for (float ang : angles) {
        Vec2 d{std::cos(ang), std::sin(ang)};
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        verts.push_back(vertexAt(d * (1.0f / m)));
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < int(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    drawTriangles(&sprite, verts, idx);
}

void GfxDevice::drawTriangles(const Sprite* texture, const std::vector<Vertex>& vertices,
                              const std::vector<int>& indices, BlendMode blend) {
    if (!impl_->renderer || vertices.empty()) return;
    int n = int(vertices.size());
    if (indices.empty() ? n % 3 != 0 : indices.size() % 3 != 0) return;
    for (int i : indices)
        if (i < 0 || i >= n) return;  // a bad index would read past the vertices
    if (NotedDraw* d = note(NotedDraw::Triangles, texture)) {
        NotedFrame& f = impl_->noted;
        d->blend = blend;
        d->first = uint32_t(f.vertices.size()), d->count = uint32_t(vertices.size());
        d->firstIndex = uint32_t(f.indices.size()), d->indexCount = uint32_t(indices.size());
        f.vertices.insert(f.vertices.end(), vertices.begin(), vertices.end());
        f.indices.insert(f.indices.end(), indices.begin(), indices.end());
        return;
    }
    if (impl_->soft()) {
        const gfx::MipChain* mip = nullptr;
        if (texture && !(mip = impl_->mips->get(*texture, impl_->frame))) return;
        gfx::softDrawTriangles(impl_->surfaceView(), mip, vertices, indices, blend);
        return;
    }
    impl_->settleClear();
    SDL_Texture* tex = nullptr;
    if (texture) {
        gfx::Texture* t = impl_->textures->get(*texture, impl_->frame);
        if (!t) return;
        tex = t->sdl;
        SDL_SetTextureBlendMode(tex, toSdl(blend));
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(impl_->renderer, toSdl(blend));
    }
    std::vector<SDL_Vertex> sv(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sv[i] = {{v.pos.x, v.pos.y}, toSdl(v.color), {v.uv.x, v.uv.y}};
    }
    SDL_RenderGeometry(impl_->renderer, tex, sv.data(), n,
                       indices.empty() ? nullptr : indices.data(), int(indices.size()));
}

void GfxDevice::fillRect(const Rect& r, Color color, BlendMode blend) {
    if (!impl_->renderer || r.empty()) return;
    if (NotedDraw* d = note(NotedDraw::Fill)) {
        d->rect = r, d->color = color, d->blend = blend;
        return;
    }
    SDL_Color c = toSdl(color);
    if (impl_->fillsFrame(r, c, blend)) return;
    impl_->settleClear();
    // An opaque blended fill equals a plain one, which the software renderer does as a
    // fast block fill instead of blending every pixel.
    bool opaque = blend == BlendMode::Alpha && c.a == 255;
    SDL_SetRenderDrawBlendMode(impl_->renderer, opaque ? SDL_BLENDMODE_NONE : toSdl(blend));
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
    SDL_FRect fr{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(impl_->renderer, &fr);
}

void GfxDevice::drawText(std::string_view utf8, const Rect& box, const TextOptions& opt,
                         Color color) {
    if (utf8.empty()) return;
    drawText(std::vector<TextRun>{{std::string(utf8), color}}, box, opt);
}

void GfxDevice::drawText(const std::vector<TextRun>& runs, const Rect& box,
                         const TextOptions& opt) {
    if (!impl_->renderer || runs.empty()) return;
    if (NotedDraw* d = note(NotedDraw::Text)) {
        NotedFrame& f = impl_->noted;
        d->rect = box, d->text = opt;
        d->first = uint32_t(f.runs.size()), d->count = uint32_t(runs.size());
        f.runs.insert(f.runs.end(), runs.begin(), runs.end());
        return;
    }
    impl_->settleClear();
    TextLayout layout = RichTextLayout(FontCache::shared()).layout(runs, box, opt);
    int outline = int(std::lround(std::max(0.0f, opt.outlineWidth)));
    for (const PlacedRun& r : layout.runs) {
        if (r.color.a <= 0) continue;
        gfx::TextKey key{r.text, layout.sizePx, outline, 0, 0};
        SDL_Color c = toSdl(r.color);
        if (outline > 0) {
            SDL_Color o = toSdl(opt.outlineColor);
            key.fillRgb = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
            key.outlineRgba = uint32_t(o.r) << 24 | uint32_t(o.g) << 16 | uint32_t(o.b) << 8 | o.a;
        }
        gfx::TextTexture t = impl_->texts->get(key, impl_->frame);
        if (!t.texture) continue;
        if (outline > 0)
            SDL_SetTextureColorMod(t.texture, 255, 255, 255);
        else
            SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t.texture, c.a);
        SDL_Rect dst{int(std::lround(r.pos.x)) + t.offsetX, int(std::lround(r.pos.y)) + t.offsetY,
                     t.w, t.h};
        SDL_RenderCopy(impl_->renderer, t.texture, nullptr, &dst);
    }
}

Image GfxDevice::readPixels() {
    return readPixels(Rect{0, 0, float(impl_->w), float(impl_->h)});
}

Image GfxDevice::readPixels(const Rect& r) {
    int x = int(std::floor(r.x)), y = int(std::floor(r.y));
    int w = int(r.w), h = int(r.h);
    if (w <= 0 || h <= 0 || !impl_->renderer) return Image();
    if (impl_->noting == Impl::Noting::Notes) drawNotes();
    impl_->settleClear();
    impl_->frameDrawn();
    Image out(w, h);
    SDL_Rect want{x, y, w, h}, frame{0, 0, impl_->w, impl_->h}, part;
    if (!SDL_IntersectRect(&want, &frame, &part)) return out;
    bool opaque = isWindow() || impl_->windowLike;  // a window's alpha channel means nothing
    if (impl_->surface) {
        // Our own frame: converted straight into the image, the bytes SDL would give.
        SDL_RenderFlush(impl_->renderer);
        const uint32_t alpha = opaque ? 0xFF000000u : 0;
        for (int row = 0; row < part.h; ++row) {
            const uint32_t* src = static_cast<const uint32_t*>(impl_->surface->pixels) +
                                  size_t(part.y + row) * (impl_->surface->pitch / 4) + part.x;
            uint8_t* d = out.at(part.x - x, part.y - y + row);
            gfx::soft::toRgbaRow(d, src, part.w, alpha);
        }
        return out;
    }
    std::vector<uint8_t> buf(size_t(part.w) * part.h * 4);
    if (SDL_RenderReadPixels(impl_->renderer, &part, SDL_PIXELFORMAT_RGBA32, buf.data(),
                             part.w * 4) != 0) {
        logLine(std::string("gfx: cannot read pixels: ") + SDL_GetError());
        return out;
    }
    for (int row = 0; row < part.h; ++row) {
        uint8_t* d = out.at(part.x - x, part.y - y + row);
        std::copy_n(&buf[size_t(row) * part.w * 4], size_t(part.w) * 4, d);
        if (opaque)
            for (int i = 0; i < part.w; ++i) d[i * 4 + 3] = 255;
    }
    return out;
}

SpritePtr GfxDevice::readToSprite(const Rect& r, std::string name) {
    return Sprite::make(std::move(name), readPixels(r));
}

void GfxDevice::forget(uint64_t spriteId) {
    if (impl_->textures) impl_->textures->forget(spriteId);
    if (impl_->mips) impl_->mips->forget(spriteId);
}

void GfxDevice::setTextureBudget(size_t bytes) {
    impl_->spriteBudget = bytes;
    if (impl_->textures) impl_->textures->setBudget(bytes);
    if (impl_->mips) impl_->mips->setBudget(bytes);
}

void GfxDevice::setTextBudget(size_t bytes) {
    impl_->textBudget = bytes;
    if (impl_->texts) impl_->texts->setBudget(bytes);
}

size_t GfxDevice::textureCount() const {
    return impl_->textures ? impl_->textures->count() : impl_->mips ? impl_->mips->count() : 0;
}
size_t GfxDevice::textureBytes() const {
    return impl_->textures ? impl_->textures->bytes() : impl_->mips ? impl_->mips->bytes() : 0;
}
size_t GfxDevice::textTextureCount() const {
    return impl_->texts ? impl_->texts->count() : 0;
}

size_t GfxDevice::spritePictureBudget() const {
    return drawsOnCpu() ? impl_->pictureBudget(kSpritePicture) : 0;
}

size_t GfxDevice::keptPictureBytes() const {
    return impl_->keptBytes[kBallPicture] + impl_->keptBytes[kSpritePicture];
}

bool GfxDevice::drawsOnCpu() const {
    return impl_->renderer && impl_->soft();
}

void GfxDevice::drawSphere(const Sprite* texture, const SphereShade& ball) {
    if (!drawsOnCpu()) return;
    if (NotedDraw* d = note(NotedDraw::Ball, texture)) {
        d->ball = ball;
        return;
    }
    const gfx::MipChain* mip = nullptr;
    if (texture && !(mip = impl_->mips->get(*texture, impl_->frame))) return;
    gfx::SurfaceView view = impl_->surfaceView();
    Impl& im = *impl_;
    auto fresh = [&] {
        drawByRows(
            im.shareRows, view, [&] { return gfx::sphereBounds(ball); }, kBallWork,
            [&](const gfx::SurfaceView& v) { gfx::softDrawSphere(v, mip, ball); });
    };
    // A sprite without an id may change under the same address: never kept.
    if (texture && texture->id == 0) {
        fresh();
        return;
    }
    // Kept from a ball's second frame alike: a rolling ball is shaded straight into the
    // frame, its rows shared out, instead of into a picture used once.
    const gfx::ShadedPicture* kept =
        im.keptPicture(sphereKey(texture ? texture->id : 0, im.surface->w, im.surface->h, ball),
                       true, 0, [&](gfx::ShadedPicture& p) {
                           gfx::shadeSphere({0, 0, im.surface->w, im.surface->h}, mip, ball, p);
                       });
    if (kept)
        drawByRows(
            im.shareRows, view, [&] { return pictureBox(*kept); }, 1,
            [&](const gfx::SurfaceView& v) { gfx::drawShadedPicture(v, *kept); });
    else
        fresh();
}

}  // namespace eng
