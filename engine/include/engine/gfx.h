// Immediate-mode drawing over SDL_Renderer: the same calls draw the window and headless
// frames. Coordinates are drawing pixels, origin top-left, y down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/affine.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/rect.h"
#include "engine/text.h"

struct SDL_Renderer;

namespace eng {

enum class BlendMode { Alpha, Additive };

// How a filled image shows `amount` (0..1) of itself. Horizontal grows from the Left or
// Right edge, Vertical from the Bottom or Top, Radial360 sweeps a pie from the middle of
// the given edge around the centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };

struct Vertex {
    Vec2 pos;  // pixels
    Color color;
    Vec2 uv;  // 0..1 across the texture, v down
    bool operator==(const Vertex&) const = default;
};

// A lit, textured ball as an orthographic camera sees it: what the sphere mesh of a ball
// approximates. Frames drawn on the CPU shade it per pixel (see GfxDevice::drawSphere).
struct SphereShade {
    Vec2 center;  // pixels
    Vec2 radius;  // pixels, to the outline; alpha then fades to 0 over `fringePx` more
    float fringePx = 1;
    // Turns a view-space normal (x right, y up, z away from the camera) into the object's
    // frame, row-major; the texture shows the object-frame (x, y) of each surface point.
    float toObject[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Color color;  // straight alpha; rgb times the light when `shaded`
    bool shaded = true;
    // The light: (ambient + (1 - ambient) * max(0, n . light)) * (1 - rim * (1 + n.z)^2).
    Vec3 light{0, 0, -1};
    float ambient = 1, rimDarkening = 0;
    bool operator==(const SphereShade&) const = default;
};

// How a window picks what draws its frames when the environment (SDL_RENDER_DRIVER) names
// no renderer.
struct WindowDrawing {
    // The device files some GPU driver needs (kernel render nodes, NVIDIA's, WSL's). On a
    // desktop with none of them a GL driver could only emulate a GPU on the CPU: the
    // window draws its frames itself, without loading one.
    std::vector<std::string> gpuDevices = {"/dev/dri", "/dev/nvidiactl", "/dev/dxg"};
};

class GfxDevice {
public:
    // A resizable window with a hardware renderer (vsync on), or drawn on the CPU as
    // offscreen frames are, right in the window's surface: when no hardware renderer
    // works, when there is no GPU (see WindowDrawing) or when the GL driver emulates one.
    // Needs SDL's video subsystem; returns null with a message in *error on failure.
    static std::unique_ptr<GfxDevice> createWindow(const std::string& title, int w, int h,
                                                   std::string* error,
                                                   const WindowDrawing& drawing = {});
    // Draws into memory with SDL's software renderer: needs no video driver at all.
    // Returns null only for a non-positive size or when memory runs out.
    static std::unique_ptr<GfxDevice> createOffscreen(int w, int h);
    // Draws and presents the way a window does when its renderer is SDL's software one
    // (the frame drawn as offscreen, right in a surface that stands in for the window's):
    // that path, testable without a display.
    static std::unique_ptr<GfxDevice> createSoftwareWindowLike(int w, int h);
    // Draws into memory everything through SDL's renderer calls, as a window with a
    // hardware renderer does, but on SDL's software renderer: that path without a GPU.
    static std::unique_ptr<GfxDevice> createSdlDrawnOffscreen(int w, int h);
    ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    bool isWindow() const;
    int width() const;  // drawing pixels (on high-DPI screens more than window points)
    int height() const;
    // Not for windows: a new frame buffer of this size (its contents are cleared).
    void resize(int w, int h);
    // Window only: re-reads the drawable size; call on SDL_WINDOWEVENT_SIZE_CHANGED.
    void handleResize();
    // Window only: the picture the desktop shows for the window (title bar, task
    // switcher). An empty image or an offscreen device does nothing.
    void setIcon(const Image& icon);
    // Window only: fills the screen (the desktop's own mode, no mode change) or goes back
    // to the window it was. False, with a log line, when the desktop refuses.
    bool setFullscreen(bool on);
    bool fullscreen() const;
    // Window event coordinates (points) to drawing pixels.
    Vec2 toPixels(float windowX, float windowY) const;

    void beginFrame(Color clear);
    // Presents the window. Offscreen frames need no end: readPixels sees everything drawn.
    void endFrame();
    // A frame that may show nothing new: its draws are only noted, and drawFrameIfNew
    // draws them (a beginFrame and the draws) unless they are exactly those of the frame
    // last drawn this way, which the window still shows. A sprite without an id (which
    // may change under its address) or a read of the pixels draws the frame at once.
    void beginFrameIfNew(Color clear);
    // True when the frame was drawn: it then wants its endFrame.
    bool drawFrameIfNew();
    // The next frame is drawn whatever it holds (the window was uncovered, say).
    void redrawNext();
    uint64_t frameCount() const;  // beginFrame calls so far

    void setClipRect(const Rect& r);
    void clearClipRect();

    // `unitToScreen` maps the sprite's unit square ((0,0) top-left, (1,1) bottom-right of
    // the image) to pixels: any mix of rotation, scale and flip. `uv` picks a part of the
    // image (0..1, v down) instead of the whole.
    void drawSprite(const Sprite& sprite, const Affine2D& unitToScreen, Color tint = {},
                    BlendMode blend = BlendMode::Alpha, std::optional<Rect> uv = {});
    void drawSprite(const Sprite& sprite, const Rect& dst, Color tint = {},
                    BlendMode blend = BlendMode::Alpha) {
        drawSprite(sprite, Affine2D::unitToRect(dst), tint, blend);
    }
    void drawSpriteFilled(const Sprite& sprite, const Rect& dst, FillMethod method, float amount,
                          FillOrigin origin, Color tint = {}, bool clockwise = true);
    // Indexed triangles, textured when `texture` is given (vertex colours multiply it).
    void drawTriangles(const Sprite* texture, const std::vector<Vertex>& vertices,
                       const std::vector<int>& indices, BlendMode blend = BlendMode::Alpha);
    void fillRect(const Rect& r, Color color, BlendMode blend = BlendMode::Alpha);
    // Whether frames are drawn by the engine's own CPU code, which can draw a ball exactly
    // (drawSphere) for less than its mesh costs. Otherwise drawSphere draws nothing.
    bool drawsOnCpu() const;
    void drawSphere(const Sprite* texture, const SphereShade& ball);

    // Text laid out in `box` (see RichTextLayout). Rendered lines are cached as textures.
    void drawText(std::string_view utf8, const Rect& box, const TextOptions& opt, Color color);
    void drawText(const std::vector<TextRun>& runs, const Rect& box, const TextOptions& opt);

    // The frame drawn so far. On a window read before endFrame: after presenting, the
    // back buffer's contents are undefined (a frame drawn in memory keeps them).
    Image readPixels();
    // A part of it; x and y floor and w and h truncate, as pixels are whole. Parts outside
    // the frame read as transparent black.
    Image readPixels(const Rect& r);
    SpritePtr readToSprite(const Rect& r, std::string name = "capture");

    // Sprite textures upload on first draw and are released when their sprite is freed
    // (noticed at the next beginFrame), by forget(), when not drawn for a while, or least
    // recently used first when over the budget (of the bytes they hold). Text textures go
    // when not drawn for a while, or least recently used first over their own budget.
    void forget(uint64_t spriteId);
    void setTextureBudget(size_t bytes);
    void setTextBudget(size_t bytes);
    size_t textureCount() const;
    size_t textureBytes() const;
    size_t textTextureCount() const;
    // Frames drawn on the CPU keep the shaded pictures of balls and sprites drawn again
    // the same way (sprites within the frame's own size in bytes, at least 4 MB: the
    // budget, 0 where frames are not drawn on the CPU).
    size_t keptPictureBytes() const;
    size_t spritePictureBudget() const;

    SDL_Renderer* sdlRenderer() const;

private:
    struct Impl;
    explicit GfxDevice(std::unique_ptr<Impl> impl);
    static std::unique_ptr<GfxDevice> createInMemory(int w, int h, bool windowLike,
                                                     bool drawsItself);
    // While a frame is noted: the draw to note (null when none is), or null after drawing
    // the frame so far, when `sprite` cannot be noted.
    struct NotedDraw* note(int kind, const Sprite* sprite = nullptr);
    void drawNotes();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
