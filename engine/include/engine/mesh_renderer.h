// A textured 3D mesh drawn in the world: the shaded sphere of a ball face, or a quad.
#pragma once

#include "engine/image.h"
#include "engine/math.h"
#include "engine/render.h"

namespace eng {

// What a mesh is drawn with. A plain value: every renderer holds its own copy.
struct Material {
    SpritePtr texture;  // null: the colour alone
    Color color;        // multiplies the texture, alpha included
    // Sphere only: a picture laid flat over the middle of the ball, as wide as the ball and
    // never turned, so what it shows (a ball's number) stays readable however the ball rolls.
    // Null: none.
    SpritePtr upright;
};

enum class MeshKind {
    // A sphere one unit across (the object's scale gives the diameter), lit from the top
    // left. The texture is a picture seen straight on: it covers the hemisphere facing
    // the camera at rotation 0, undistorted in the middle, and a mirrored copy covers the
    // other half, so the face rolls around the ball as the object turns in 3D.
    Sphere,
    // A flat square one unit across facing the camera at rotation 0; its back is not drawn.
    Quad,
};

class MeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Sphere;
    bool shading = true;  // sphere only: the light and rim that make it read as a ball

    // This renderer's own material: changing it changes no other renderer.
    Material& material() { return material_; }
    const Material& material() const { return material_; }
    // Copies `m` in, as assigning a shared face to a ball does.
    void setMaterial(const Material& m) { material_ = m; }
    void setSharedMaterial(const Material& m) { material_ = m; }

    // The picture a shaded sphere with this texture makes, drawn as a ball of
    // `diameterPx` is, on transparent pixels (a one-pixel margin around): for pictures
    // that must look like the balls in play. Empty for a non-positive size.
    // `upright` is laid over it as the material's is.
    static Image sphereImage(const SpritePtr& texture, int diameterPx, const Quat& rotation = {},
                             const SpritePtr& upright = nullptr);

    bool worldBounds(Bounds2D& out) const override;
    void draw(GfxDevice& gfx, const RenderView& view) override;
    const char* typeName() const override { return "MeshRenderer"; }

private:
    void drawSphere(GfxDevice& gfx, const RenderView& view);
    void drawQuad(GfxDevice& gfx, const RenderView& view);

    Material material_;
};

}  // namespace eng
