// The ball sphere as seen by an orthographic camera: a grid over the visible disc whose
// texture coordinates come from turning each visible surface point back into the
// object's frame. Only the half facing the camera is ever built, so nothing is culled
// and the outline is an exact, smoothed circle.
#pragma once

#include <vector>

#include "engine/gfx.h"
#include "engine/math.h"

namespace eng::render_detail {

class SphereMesh {
public:
    static constexpr int kRings = 10;     // from the middle of the disc to its outline
    static constexpr int kSegments = 40;  // around the outline

    static const SphereMesh& shared();

    // Vertices of a sphere whose object turns by `rotation`, centred on `centerPx` with
    // radii `radiusPx`. Colours are `color` times the light when `shaded`. Appends to `out`.
    void appendVertices(const Quat& rotation, Vec2 centerPx, Vec2 radiusPx, Color color,
                        bool shaded, std::vector<Vertex>& out) const;
    // Indices for one sphere whose vertices start at `base`. Appends to `out`.
    void appendIndices(int base, std::vector<int>& out) const;
    int vertexCount() const { return int(normals_.size()); }

    // Where the soft highlight sits, as a fraction of the radius from the centre (y up),
    // and its diameter as a fraction of the radius.
    static Vec2 highlightCenter();
    static constexpr float kHighlightSize = 1.1f;
    static constexpr float kHighlightStrength = 0.55f;

private:
    SphereMesh();
    std::vector<Vec3> normals_;  // view space: x right, y up, z away from the camera
    std::vector<float> light_;   // brightness of each vertex, at most 1
    std::vector<bool> fringe_;   // the outer ring that fades out to smooth the outline
    std::vector<int> indices_;
};

}  // namespace eng::render_detail
