#include "engine/mesh_renderer.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/gfx.h"
#include "engine/object.h"
#include "render_art.h"
#include "render_sphere.h"

namespace eng {

using render_detail::SphereMesh;

namespace {

Vec2 absXY(Vec3 s) {
    return {std::fabs(s.x), std::fabs(s.y)};
}

// The ball itself: exact, per pixel, where frames are drawn on the CPU (a fraction of the
// mesh's cost there); the mesh elsewhere.
void drawBall(GfxDevice& gfx, const Sprite* texture, const Quat& rotation, Vec2 center, Vec2 radius,
              Color color, bool shaded) {
    const SphereMesh& sphere = SphereMesh::shared();
    if (gfx.drawsOnCpu()) {
        gfx.drawSphere(texture, sphere.shade(rotation, center, radius, color, shaded));
        return;
    }
    // Scratch kept between draws: every ball has the same vertex count.
    static std::vector<Vertex> vertices;
    static std::vector<int> indices;
    vertices.clear();
    if (indices.empty()) sphere.appendIndices(0, indices);
    sphere.appendVertices(rotation, center, radius, color, shaded, vertices);
    gfx.drawTriangles(texture, vertices, indices);
}

// The upright picture, centred on the ball and as wide as it, its height kept in proportion.
void drawUpright(GfxDevice& gfx, const Sprite* upright, Vec2 center, Vec2 radius, Color color) {
    if (!upright || upright->image.empty()) return;
    float aspect = float(upright->image.height) / float(upright->image.width);
    Vec2 half{radius.x, radius.y * aspect};
    Rect dst{center.x - half.x, center.y - half.y, 2 * half.x, 2 * half.y};
    gfx.drawSprite(*upright, Affine2D::unitToRect(dst), color);
}

}  // namespace

bool MeshRenderer::worldBounds(Bounds2D& out) const {
    if (material_.color.a <= 0) return false;
    const Object* o = object();
    Vec2 d = absXY(o->lossyScale());
    if (d.x <= 0 || d.y <= 0) return false;
    Vec2 half = d * 0.5f;
    if (mesh == MeshKind::Quad) half = half * std::sqrt(2.0f);  // any turn stays inside
    out = Bounds2D::around(o->position().xy(), half);
    return true;
}

void MeshRenderer::draw(GfxDevice& gfx, const RenderView& view) {
    if (mesh == MeshKind::Sphere)
        drawSphere(gfx, view);
    else
        drawQuad(gfx, view);
}

void MeshRenderer::drawSphere(GfxDevice& gfx, const RenderView& view) {
    const Object* o = object();
    Vec2 center = view.toScreen(o->position());
    Vec2 radius = absXY(o->lossyScale()) * (0.5f * view.pixelsPerUnit);
    drawBall(gfx, material_.texture.get(), o->rotation(), center, radius, material_.color, shading);
    drawUpright(gfx, material_.upright.get(), center, radius, material_.color);
    if (!shading) return;
    // The highlight is added on top: a vertex colour can only darken a texture.
    Vec2 h = SphereMesh::highlightCenter();
    Vec2 hc{center.x + h.x * radius.x, center.y - h.y * radius.y};
    Vec2 hs = radius * SphereMesh::kHighlightSize;
    Rect dst{hc.x - hs.x * 0.5f, hc.y - hs.y * 0.5f, hs.x, hs.y};
    Color tint{1, 1, 1, SphereMesh::kHighlightStrength * material_.color.a};
    gfx.drawSprite(*render_detail::softDotSprite(), Affine2D::unitToRect(dst), tint,
                   BlendMode::Additive);
}

Image MeshRenderer::sphereImage(const SpritePtr& texture, int diameterPx, const Quat& rotation,
                                const SpritePtr& upright) {
    if (diameterPx <= 0) return {};
    const int side = diameterPx + 2;
    std::unique_ptr<GfxDevice> gfx = GfxDevice::createOffscreen(side, side);
    if (!gfx) return {};
    gfx->beginFrame({0, 0, 0, 0});
    const float r = float(diameterPx) / 2;
    const Vec2 center{float(side) / 2, float(side) / 2};
    drawBall(*gfx, texture.get(), rotation, center, {r, r}, {1, 1, 1, 1}, true);
    drawUpright(*gfx, upright.get(), center, {r, r}, {1, 1, 1, 1});
    // The same highlight drawSphere adds.
    Vec2 h = SphereMesh::highlightCenter();
    Vec2 hc{center.x + h.x * r, center.y - h.y * r};
    float hs = r * SphereMesh::kHighlightSize;
    Rect dst{hc.x - hs * 0.5f, hc.y - hs * 0.5f, hs, hs};
    gfx->drawSprite(*render_detail::softDotSprite(), Affine2D::unitToRect(dst),
                    {1, 1, 1, SphereMesh::kHighlightStrength}, BlendMode::Additive);
    return gfx->readPixels();
}

void MeshRenderer::drawQuad(GfxDevice& gfx, const RenderView& view) {
    const Object* o = object();
    // The face looks towards -z at rotation 0; turned away, its back is not drawn.
    if (o->rotation().rotate({0, 0, -1}).z >= 0) return;
    Mat4 m = o->localToWorld();
    Vec2 tl = view.toScreen(m.transformPoint({-0.5f, 0.5f, 0}));
    Vec2 tr = view.toScreen(m.transformPoint({0.5f, 0.5f, 0}));
    Vec2 bl = view.toScreen(m.transformPoint({-0.5f, -0.5f, 0}));
    Vec2 br = tr + (bl - tl);
    if (material_.texture) {
        Vec2 x = tr - tl, y = bl - tl;
        gfx.drawSprite(*material_.texture, Affine2D{x.x, x.y, y.x, y.y, tl.x, tl.y},
                       material_.color);
        return;
    }
    Color c = material_.color;
    std::vector<Vertex> v{{tl, c, {0, 0}}, {tr, c, {1, 0}}, {br, c, {1, 1}}, {bl, c, {0, 1}}};
    gfx.drawTriangles(nullptr, v, {0, 1, 2, 0, 2, 3});
}

}  // namespace eng
