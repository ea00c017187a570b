/*
 * Draws shapes, strokes, images and soft shadows into a target image under a state of clip,
 * transform and opacity that can be saved and restored. Fills, strokes and images become polygons
 * in image pixels and meet in fillPolylines, which rasterises them and blends each row as it
 * arrives. Shadows go another way: coverage is gathered in a float mask, blurred, then composited
 * in one colour. Clearing and whole-image blurring work on the pixels directly.
 */
#include "engine/painter.h"

#include <algorithm>
#include <cmath>

#include "blur.h"
#include "paint_sampler.h"
#include "rasterizer.h"
#include "stroker.h"

namespace eng {
namespace {

using gfx::PixelBox;
using gfx::Premul;

constexpr float kTolerance = 0.1f;  // pixels between a curve and its flattened form

PixelBox boxOf(const Rect& r) {
    return {int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.right())),
            int(std::lround(r.bottom()))};
}

// Blends rows into the image as the rasteriser delivers them, keeping one colour buffer for all
// rows.
class PaintSink : public gfx::CoverageSink {
public:
    PaintSink(Image& img, const PixelBox& clip, const gfx::PaintSampler& paint)
        : img_(img), clip_(clip), paint_(paint) {}
    void row(int y, int x0, int count, const float* cov) override {
        gfx::compositeRow(img_, clip_, y, x0, count, cov, paint_, scratch_);
    }

private:
    Image& img_;
    PixelBox clip_;
    // Held by reference, so the sampler must outlive the sink.
    const gfx::PaintSampler& paint_;
    std::vector<Premul> scratch_;
};

// Collects coverage into a float mask over `region`, optionally weighted by a paint's
// alpha (an image's silhouette).
class MaskSink : public gfx::CoverageSink {
public:
    MaskSink(std::vector<float>& mask, const PixelBox& region, const gfx::PaintSampler* alpha)
        : mask_(mask), region_(region), alpha_(alpha) {}
    void row(int y, int x0, int count, const float* cov) override {
        if (alpha_) {
            scratch_.resize(size_t(count));
            alpha_->sampleRow(y, x0, count, scratch_.data());
        }
        // Nothing checks y here: it has to lie inside the region, which is also the box passed to
        // render. Columns are checked below.
        float* out = &mask_[size_t(y - region_.y0) * region_.width()];
        for (int i = 0; i < count; ++i) {
            int x = x0 + i - region_.x0;
            if (x < 0 || x >= region_.width()) continue;
            // Stores rather than adds, so a pixel reported twice would keep the later value.
            out[x] = cov[i] * (alpha_ ? scratch_[size_t(i)].a : 1.0f);
        }
    }

private:
    std::vector<float>& mask_;
    PixelBox region_;
    const gfx::PaintSampler* alpha_;
    std::vector<Premul> scratch_;
};

void offsetAll(std::vector<Polyline>& polys, Vec2 d) {
    for (Polyline& p : polys)
        for (Vec2& q : p.points) q = q + d;
}

void transformAll(std::vector<Polyline>& polys, const Affine2D& xf) {
    for (Polyline& p : polys)
        for (Vec2& q : p.points) q = xf.apply(q);
}

}  // namespace

Painter::Painter(Image& target, FontCache& fonts) : target_(target), fonts_(fonts) {
    state_.clip = {0, 0, float(target.width), float(target.height)};
}

void Painter::setClip(const Rect& pixels) {
    // Replaces the previous clip instead of narrowing it. Intersecting with the image matters
    // because clear writes pixels across the clip without another bounds check.
    state_.clip = Rect(0, 0, float(target_.width), float(target_.height)).intersect(pixels);
}

void Painter::resetClip() {
    state_.clip = {0, 0, float(target_.width), float(target_.height)};
}

Rect Painter::clip() const {
    return state_.clip;
}

void Painter::save() {
    saved_.push_back(state_);
}

void Painter::restore() {
    // A restore without a matching save leaves the state as it is.
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

float Painter::tolerance() const {
    return kTolerance;
}

// Overwrites the clip area, alpha included, instead of blending; transform and opacity play no
// part.
void Painter::clear(Color c) {
    PixelBox b = boxOf(state_.clip);
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    uint8_t px[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) std::copy(px, px + 4, target_.at(x, y));
}

// Every fill ends here: polygons already in image pixels.
void Painter::fillPolylines(const std::vector<Polyline>& polys, const Paint& paint, FillRule rule) {
    if (target_.empty() || state_.opacity <= 0) return;
    gfx::Rasterizer& r = gfx::threadRasterizer();
    r.addPolylines(polys);
    if (r.empty()) return;
    PixelBox clip = boxOf(state_.clip);
    // The polygons are already in pixels, but the paint's geometry is still in drawing space, so
    // the sampler needs the transform.
    gfx::PaintSampler sampler(paint, state_.transform, state_.opacity);
    PaintSink sink(target_, clip, sampler);
    r.render(clip, rule, sink);
}

void Painter::fillPath(const Path& path, const Paint& paint, FillRule rule) {
    fillPolylines(path.flatten(state_.transform, tolerance()), paint, rule);
}

void Painter::fillRect(const Rect& r, const Paint& paint) {
    fillPath(Path().addRect(r), paint);
}

void Painter::fillRoundedRect(const Rect& r, CornerRadii radii, const Paint& paint) {
    fillPath(Path().addRoundedRect(r, radii), paint);
}

void Painter::fillCircle(Vec2 c, float radius, const Paint& paint) {
    if (radius > 0) fillPath(Path().addCircle(c, radius), paint);
}

void Painter::fillEllipse(Vec2 c, Vec2 radii, const Paint& paint) {
    if (radii.x > 0 && radii.y > 0) fillPath(Path().addEllipse(c, radii), paint);
}

void Painter::fillPolygon(const std::vector<Vec2>& points, const Paint& paint, FillRule rule) {
    fillPath(Path().addPolygon(points), paint, rule);
}

// Strokes of closed convex-ish outlines are the area between two offset outlines, which
// is exact for circles and rounded rects and cheaper than joining many tiny segments.
void Painter::fillRing(const Path& outer, const Path& inner, const Paint& paint) {
    std::vector<Polyline> polys = outer.flatten(state_.transform, tolerance());
    std::vector<Polyline> in = inner.flatten(state_.transform, tolerance());
    // Under the even-odd rule a point inside both outlines counts twice and stays empty, whichever
    // way the outlines wind. An empty inner path leaves the outer shape filled.
    polys.insert(polys.end(), in.begin(), in.end());
    fillPolylines(polys, paint, FillRule::EvenOdd);
}

void Painter::strokeRect(const Rect& r, float width, const Paint& paint) {
    if (!(width > 0)) return;
    float hw = width * 0.5f;
    Path inner;
    // Once the stroke is as wide as a side there is no hole: a 10 x 4 rect stroked 4 wide fills
    // its whole 14 x 8 outer rect.
    if (r.w > width && r.h > width) inner.addRect(r.inset(hw));
    fillRing(Path().addRect(r.inset(-hw)), inner, paint);
}

void Painter::strokeRoundedRect(const Rect& r, CornerRadii radii, float width, const Paint& paint) {
    if (!(width > 0)) return;
    float hw = width * 0.5f;
    // Shifts the radii with the edge so the band keeps its width round corners: radius 6 and
    // stroke width 4 give 8 outside and 4 inside. A radius smaller than half the width becomes a
    // square inner corner.
    auto grow = [](CornerRadii c, float d) {
        return CornerRadii{std::max(0.0f, c.topLeft + d), std::max(0.0f, c.topRight + d),
                           std::max(0.0f, c.bottomRight + d), std::max(0.0f, c.bottomLeft + d)};
    };
    Path inner;
    if (r.w > width && r.h > width) inner.addRoundedRect(r.inset(hw), grow(radii, -hw));
    fillRing(Path().addRoundedRect(r.inset(-hw), grow(radii, hw)), inner, paint);
}

void Painter::strokeCircle(Vec2 c, float radius, float width, const Paint& paint) {
    strokeEllipse(c, {radius, radius}, width, paint);
}

void Painter::strokeEllipse(Vec2 c, Vec2 radii, float width, const Paint& paint) {
    // Zero radii are allowed and give a filled dot as wide as the stroke.
    if (!(width > 0) || radii.x < 0 || radii.y < 0) return;
    float hw = width * 0.5f;
    Path inner;
    if (radii.x > hw && radii.y > hw) inner.addEllipse(c, {radii.x - hw, radii.y - hw});
    fillRing(Path().addEllipse(c, {radii.x + hw, radii.y + hw}), inner, paint);
}

void Painter::strokeLine(Vec2 a, Vec2 b, float width, const Paint& paint, LineCap cap) {
    strokePolyline({a, b}, width, paint, cap, false);
}

void Painter::strokePolyline(const std::vector<Vec2>& points, float width, const Paint& paint,
                             LineCap cap, bool closed) {
    Path p;
    if (points.empty()) return;
    p.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) p.lineTo(points[i]);
    if (points.size() == 1) p.lineTo(points[0]);  // a dot
    if (closed) p.close();
    strokePath(p, width, paint, cap);
}

void Painter::strokePath(const Path& path, float width, const Paint& paint, LineCap cap) {
    if (!(width > 0)) return;
    // Stroke in drawing space, then transform, so a squashing transform squashes the pen.
    float scale = std::max(state_.transform.maxScale(), 1e-6f);
    float tol = tolerance() / scale;
    std::vector<Polyline> pieces;
    for (const Polyline& line : path.flatten({}, tol))
        gfx::strokePolyline(line, width * 0.5f, cap, tol, pieces);
    transformAll(pieces, state_.transform);
    // Pieces of one stroke may overlap, and the non-zero rule merges those wound the same way
    // where even-odd would cut holes.
    fillPolylines(pieces, paint, FillRule::NonZero);
}

// Draws the shadow alone; a caller that wants the shape on top has to draw it afterwards.
void Painter::drawShadow(const Path& path, Color color, Vec2 offset, float blur, FillRule rule) {
    if (target_.empty() || color.a <= 0 || state_.opacity <= 0) return;
    std::vector<Polyline> polys = path.flatten(state_.transform, tolerance());
    // Added after the transform, so the offset is in image pixels and does not turn or scale with
    // the drawing.
    offsetAll(polys, offset);
    gfx::Rasterizer& r = gfx::threadRasterizer();
    r.addPolylines(polys);
    if (r.empty()) return;
    float sigma = std::max(0.0f, blur) * 0.5f;
    int reach = gfx::blurReach(sigma);
    PixelBox clip = boxOf(state_.clip);
    PixelBox b = r.bounds();
    // A shape just outside the clip can still blur into it, so the clip is grown by the reach as
    // well. A blur of 8 gives sigma 4, radii 3, 3 and 4, and a reach of 11. Intersecting the two
    // boxes keeps the mask small when the shape is much larger than the clip.
    PixelBox region = b.grown(reach).intersect(clip.grown(reach));
    if (region.empty()) return;
    std::vector<float> mask(size_t(region.width()) * region.height(), 0.0f);
    MaskSink ms(mask, region, nullptr);
    r.render(region, rule, ms);
    // Pixels past the mask count as empty; where the region cuts a shape short, that affects the
    // margin outside the clip.
    gfx::gaussianBlur(mask, region.width(), region.height(), 1, sigma, BlurEdge::Transparent);
    gfx::PaintSampler solid(Paint(color), {}, state_.opacity);
    std::vector<Premul> scratch;
    // The blurred mask serves as coverage, and compositeRow drops the margin that lies outside the
    // clip.
    for (int y = region.y0; y < region.y1; ++y)
        gfx::compositeRow(target_, clip, y, region.x0, region.width(),
                          &mask[size_t(y - region.y0) * region.width()], solid, scratch);
}

void Painter::drawImage(const Image& img, const Affine2D& imageToDrawing, float opacity) {
    if (img.empty()) return;
    Path quad;
    quad.addRect({0, 0, float(img.width), float(img.height)});
    // The quad needs the full map to pixels, but the pattern gets just the image's part, because
    // fillPolylines hands the state's transform to the sampler. Putting it in the pattern as well
    // would apply it twice.
    fillPolylines(quad.flatten(state_.transform * imageToDrawing, tolerance()),
                  Paint::pattern(img, imageToDrawing).withOpacity(opacity), FillRule::NonZero);
}

void Painter::drawImageShadow(const Image& img, const Affine2D& imageToDrawing, Color color,
                              Vec2 offset, float blur) {
    if (img.empty() || target_.empty() || color.a <= 0 || state_.opacity <= 0) return;
    // The offset is leftmost and so acts last, in image pixels, as in drawShadow.
    Affine2D toTarget = Affine2D::translation(offset) * state_.transform * imageToDrawing;
    Path quad;
    quad.addRect({0, 0, float(img.width), float(img.height)});
    gfx::Rasterizer& r = gfx::threadRasterizer();
    r.addPolylines(quad.flatten(toTarget, tolerance()));
    if (r.empty()) return;
    float sigma = std::max(0.0f, blur) * 0.5f;
    int reach = gfx::blurReach(sigma);
    PixelBox clip = boxOf(state_.clip);
    PixelBox region = r.bounds().grown(reach).intersect(clip.grown(reach));
    if (region.empty()) return;
    std::vector<float> mask(size_t(region.width()) * region.height(), 0.0f);
    // The sampler gets the whole map to the target, offset included, so the image's alpha lines up
    // with the shifted quad. Its opacity is 1 because the state's opacity is applied when the
    // blurred mask is composited.
    gfx::PaintSampler silhouette(Paint::pattern(img), toTarget, 1.0f);
    MaskSink ms(mask, region, &silhouette);
    r.render(region, FillRule::NonZero, ms);
    gfx::gaussianBlur(mask, region.width(), region.height(), 1, sigma, BlurEdge::Transparent);
    gfx::PaintSampler solid(Paint(color), {}, state_.opacity);
    std::vector<Premul> scratch;
    for (int y = region.y0; y < region.y1; ++y)
        gfx::compositeRow(target_, clip, y, region.x0, region.width(),
                          &mask[size_t(y - region.y0) * region.width()], solid, scratch);
}

void blurImage(Image& img, float radius, BlurEdge edge) {
    float sigma = radius * 0.5f;
    // A radius of 0.4 or less changes nothing, which also avoids a needless round trip through
    // floats.
    if (img.empty() || !(sigma > 0.2f)) return;
    size_t n = size_t(img.width) * img.height;
    std::vector<float> data(n * 4);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &img.pixels[i * 4];
        // Colours are multiplied by alpha before blurring, so the hidden colour of transparent
        // pixels does not bleed into their neighbours.
        float a = p[3] / 255.0f;
        data[i * 4 + 0] = p[0] / 255.0f * a;
        data[i * 4 + 1] = p[1] / 255.0f * a;
        data[i * 4 + 2] = p[2] / 255.0f * a;
        data[i * 4 + 3] = a;
    }
    gfx::gaussianBlur(data, img.width, img.height, 4, sigma, edge);
    for (size_t i = 0; i < n; ++i) {
        float a = data[i * 4 + 3];
        uint8_t* p = &img.pixels[i * 4];
        // Too little alpha is left to recover a colour by division, so the pixel becomes
        // transparent black.
        if (a <= 1e-6f) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        // Dividing by the blurred alpha returns to the straight alpha the image stores; the clamp
        // absorbs float error before the byte conversion.
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t(std::lround(std::clamp(data[i * 4 + c] / a, 0.0f, 1.0f) * 255.0f));
        p[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
}

}  // namespace eng
