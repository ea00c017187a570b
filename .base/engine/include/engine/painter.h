// Anti-aliased CPU painting into an Image: the procedural art of the game is drawn with it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/affine.h"
#include "engine/font_cache.h"
#include "engine/image.h"
#include "engine/paint.h"
#include "engine/path.h"
#include "engine/rect.h"
#include "engine/text.h"

namespace eng {

enum class FillRule { NonZero, EvenOdd };
enum class LineCap { Butt, Round, Square };  // joins are always round
enum class BlurEdge { Transparent, Clamp };  // what lies beyond the image while blurring

struct TextStyle {
    float sizePx = 24;
    Paint fill = Color{1, 1, 1, 1};  // rich text uses its run colours instead
    TextAlign align;                 // of the text block around the anchor point
    float outlineWidth = 0;          // pixels, rounded; drawn under the fill
    Color outlineColor{0, 0, 0, 1};
    Color shadowColor{0, 0, 0, 0};  // transparent: no shadow
    Vec2 shadowOffset{0, 0};
    float shadowBlur = 0;
    float lineSpacing = 1;
    float maxWidth = 0;  // above 0 wraps lines at this width
};

// Draws with source-over compositing into a straight-alpha image. Edges are sampled on 16
// sub-scanlines with exact horizontal coverage. All geometry goes through the current
// transform; the clip rect and blur radii are in image pixels.
class Painter {
public:
    explicit Painter(Image& target, FontCache& fonts = FontCache::shared());

    Image& target() { return target_; }

    void setTransform(const Affine2D& xf) { state_.transform = xf; }
    const Affine2D& transform() const { return state_.transform; }
    void concat(const Affine2D& xf) { state_.transform = state_.transform * xf; }
    void translate(Vec2 t) { concat(Affine2D::translation(t)); }
    void rotate(float radians) { concat(Affine2D::rotation(radians)); }
    void scale(Vec2 s) { concat(Affine2D::scaling(s)); }
    // Only pixels inside the clip (intersected with the image) change.
    void setClip(const Rect& pixels);
    void resetClip();
    Rect clip() const;
    void setOpacity(float o) { state_.opacity = o; }  // multiplies everything drawn
    float opacity() const { return state_.opacity; }
    void save();  // transform, clip and opacity
    void restore();

    void clear(Color c = {0, 0, 0, 0});  // sets every pixel inside the clip, no blending

    void fillRect(const Rect& r, const Paint& paint);
    void fillRoundedRect(const Rect& r, CornerRadii radii, const Paint& paint);
    void fillCircle(Vec2 center, float radius, const Paint& paint);
    void fillEllipse(Vec2 center, Vec2 radii, const Paint& paint);
    void fillPolygon(const std::vector<Vec2>& points, const Paint& paint,
                     FillRule rule = FillRule::NonZero);
    void fillPath(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);

    // Strokes are centred on the outline.
    void strokeRect(const Rect& r, float width, const Paint& paint);
    void strokeRoundedRect(const Rect& r, CornerRadii radii, float width, const Paint& paint);
    void strokeCircle(Vec2 center, float radius, float width, const Paint& paint);
    void strokeEllipse(Vec2 center, Vec2 radii, float width, const Paint& paint);
    void strokeLine(Vec2 a, Vec2 b, float width, const Paint& paint, LineCap cap = LineCap::Round);
    void strokePolyline(const std::vector<Vec2>& points, float width, const Paint& paint,
                        LineCap cap = LineCap::Round, bool closed = false);
    void strokePath(const Path& path, float width, const Paint& paint,
                    LineCap cap = LineCap::Round);

    // A soft shadow of the filled path: `offset` and `blur` (about twice the Gaussian's
    // standard deviation, like CSS) are in image pixels, unaffected by the transform.
    void drawShadow(const Path& path, Color color, Vec2 offset, float blur,
                    FillRule rule = FillRule::NonZero);
    // Composites another image; `imageToDrawing` places its pixel grid (bilinear sampling).
    void drawImage(const Image& img, const Affine2D& imageToDrawing, float opacity = 1);
    void drawImage(const Image& img, Vec2 topLeft, float opacity = 1) {
        drawImage(img, Affine2D::translation(topLeft), opacity);
    }
    // The image's silhouette, tinted, blurred and offset, as drawShadow does for paths.
    void drawImageShadow(const Image& img, const Affine2D& imageToDrawing, Color color, Vec2 offset,
                         float blur);

    // UTF-8 text anchored at a point by style.align; '\n' starts a new line. Returns the
    // area drawn in image pixels (empty when nothing was drawn, e.g. no font).
    Rect drawText(std::string_view utf8, Vec2 anchor, const TextStyle& style);
    Rect drawRichText(const std::vector<TextRun>& runs, Vec2 anchor, const TextStyle& style);

private:
    struct State {
        Affine2D transform;
        Rect clip;  // always inside the image
        float opacity = 1;
    };

    Rect drawTextRuns(const std::vector<TextRun>& runs, Vec2 anchor, const TextStyle& style,
                      const Paint* fill);
    void fillPolylines(const std::vector<Polyline>& polys, const Paint& paint, FillRule rule);
    void fillRing(const Path& outer, const Path& inner, const Paint& paint);
    float tolerance() const;

    Image& target_;
    FontCache& fonts_;
    State state_;
    std::vector<State> saved_;
};

// Gaussian-like blur (three box passes) done premultiplied, so colours do not darken at
// transparent edges. `radius` is as in Painter::drawShadow.
void blurImage(Image& img, float radius, BlurEdge edge = BlurEdge::Transparent);

// One-call text for art code: anchored at `pos`, aligned by `align`.
Rect drawText(Image& img, std::string_view utf8, float sizePx, Vec2 pos, Color color,
              TextAlign align = {}, float outlineWidth = 0, Color outlineColor = {0, 0, 0, 1});
// Size of the text block (all lines) at this size, from the shared font cache.
Vec2 measureText(std::string_view utf8, float sizePx);

}  // namespace eng
