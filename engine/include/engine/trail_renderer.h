// A fading ribbon along the path its object has moved.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace eng {

// Records its object's world position as it moves (a new point once it is
// minVertexDistance from the last one) and drops points `time` seconds old. Width and
// colour go from start to end over a point's life, so a trail that stops moving shrinks
// away from its tail. It starts afresh whenever it is enabled or its object activated,
// so a trail shown again does not streak from where it was hidden.
class TrailRenderer : public Renderer {
public:
    TrailRenderer() { timed_ = true; }
    float time = 5;                      // seconds a point lives
    float startWidth = 1, endWidth = 0;  // world units
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;  // false: records no new points; the old ones live out

    void clear();
    int positionCount() const { return int(points_.size()); }
    Vec3 position(int i) const { return points_[size_t(i)].pos; }  // oldest first

    void simulate(float dt) override;
    bool worldBounds(Bounds2D& out) const override;
    void draw(GfxDevice& gfx, const RenderView& view) override;
    const char* typeName() const override { return "TrailRenderer"; }

protected:
    void onActivate() override { clear(); }

private:
    struct Point {
        Vec3 pos;
        float age = 0;
    };
    std::vector<Point> points_;  // oldest first
};

}  // namespace eng
