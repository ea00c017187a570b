// World rendering: the frame's view of the world, the base of every world renderer and
// the system that simulates and draws them. The renderers themselves live in
// camera.h, sprite_renderer.h, mesh_renderer.h, trail_renderer.h and particles.h.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect.h"

namespace eng {

class GfxDevice;

// An axis-aligned box in world units (x right, y up).
struct Bounds2D {
    Vec2 min, max;
    static Bounds2D around(Vec2 center, Vec2 halfExtent) {
        return {center - halfExtent, center + halfExtent};
    }
    void include(Vec2 p) {
        min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y)};
        max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y)};
    }
    Bounds2D grown(float d) const { return {min - Vec2{d, d}, max + Vec2{d, d}}; }
    bool overlaps(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// What an orthographic camera sees on a target of a given pixel size. World y is up,
// screen y is down; the camera looks along +z, so larger z is further away.
struct RenderView {
    Vec2 center;                  // world point at the middle of the target
    float pixelsPerUnit = 1;      // target pixels per world unit
    float width = 0, height = 0;  // target size in pixels
    Vec2 origin;                  // where the target's top-left lies on the device
    float cameraZ = -70;
    float nearClip = 0.3f, farClip = 1000;

    Vec2 toScreen(Vec3 world) const {
        return {origin.x + (world.x - center.x) * pixelsPerUnit + width * 0.5f,
                origin.y + height * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    // A world displacement as a screen displacement (y flips).
    Vec2 toScreenVector(Vec2 world) const {
        return {world.x * pixelsPerUnit, -world.y * pixelsPerUnit};
    }
    Vec3 toWorld(Vec2 screen, float z) const {
        return {center.x + (screen.x - origin.x - width * 0.5f) / pixelsPerUnit,
                center.y + (height * 0.5f - screen.y + origin.y) / pixelsPerUnit, z};
    }
    Bounds2D worldBounds() const {
        Vec2 half{width * 0.5f / pixelsPerUnit, height * 0.5f / pixelsPerUnit};
        return Bounds2D::around(center, half);
    }
    // Between the clip planes: in front of the camera and not beyond its far plane.
    bool depthVisible(float z) const {
        float d = z - cameraZ;
        return d >= nearClip && d <= farClip;
    }
};

// Base of everything the render system draws in the world. Renderers draw in order of
// drawOrder, then further (larger world z) first, then by object creation order.
class Renderer : public Component {
public:
    int drawOrder = 0;
    Renderer() { markRenderer(); }
    // True for renderers that live in time (particles, trails): only those are simulated.
    bool timed() const { return timed_; }

    // Engine-internal hooks, called by the render system on live renderers that are
    // active and enabled.
    // Advances whatever lives in time by `dt` scaled seconds.
    virtual void simulate(float) {}
    // World area the next draw may touch; false when there is nothing to draw.
    virtual bool worldBounds(Bounds2D& out) const = 0;
    virtual void draw(GfxDevice& gfx, const RenderView& view) = 0;

    const char* typeName() const override { return "Renderer"; }

    // Engine-internal: called once every timed renderer has simulated, on those that
    // asked for it (a particle system can only tell then whether its children are done).
    virtual void afterSimulate() {}
    bool wantsAfterSimulate() const { return afterSimulate_; }

protected:
    bool timed_ = false;
    bool afterSimulate_ = false;
    void onAttached() override;
    void onDetached() override;
};

class RenderSystem {
public:
    RenderSystem();
    ~RenderSystem();
    // Advances effects that live in time (particles, trails) by `dt` scaled seconds.
    void simulate(float dt);
    // Draws the world through the main camera, then the UI, into `gfx`.
    void draw(GfxDevice& gfx);

    // Engine-internal: renderers that live in time, in creation order.
    void addTimed(Renderer* r);
    void removeTimed(Renderer* r);

    // Renderers drawn and culled by the last draw (for tests and the benchmark).
    int lastDrawn() const;
    int lastCulled() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
