#include "render_sphere.h"

#include <algorithm>
#include <cmath>

namespace eng::render_detail {

namespace {

Vec3 normalized(Vec3 v) {
    float n = v.length();
    return n > 0 ? v * (1 / n) : v;
}

float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Towards the light: up and to the left, in front of the ball.
const Vec3 kLight = normalized({-0.45f, 0.6f, -0.75f});
constexpr float kAmbient = 0.52f;
constexpr float kRimDarkening = 0.22f;  // extra shade at the outline, all around
constexpr float kFringePx = 1.0f;       // width of the fading outer ring

float lightAt(Vec3 n) {
    float diffuse = std::max(0.0f, dot(n, kLight));
    float facing = -n.z;  // 1 in the middle, 0 on the outline
    float rim = 1 - kRimDarkening * std::pow(1 - facing, 2.0f);
    return (kAmbient + (1 - kAmbient) * diffuse) * rim;
}

}  // namespace

const SphereMesh& SphereMesh::shared() {
    static const SphereMesh mesh;
    return mesh;
}

SphereMesh::SphereMesh() {
    auto add = [&](Vec3 n, bool fringe) {
        normals_.push_back(n);
        light_.push_back(lightAt(n));
        fringe_.push_back(fringe);
    };
    add({0, 0, -1}, false);
    // Rings at equal angles over the sphere, so texels stay evenly spread even where the
    // surface turns away towards the outline.
    for (int i = 1; i <= kRings + 1; ++i) {
        float theta = float(std::min(i, kRings)) / kRings * (kPi / 2);
        float r = std::sin(theta), z = -std::cos(theta);
        for (int j = 0; j < kSegments; ++j) {
            float phi = float(j) / kSegments * 2 * kPi;
            add({r * std::cos(phi), r * std::sin(phi), z}, i > kRings);
        }
    }
    auto ring = [](int i, int j) { return 1 + (i - 1) * kSegments + (j % kSegments); };
    for (int j = 0; j < kSegments; ++j) {
        indices_.insert(indices_.end(), {0, ring(1, j), ring(1, j + 1)});
        for (int i = 1; i <= kRings; ++i) {
            int a = ring(i, j), b = ring(i + 1, j), c = ring(i + 1, j + 1), d = ring(i, j + 1);
            indices_.insert(indices_.end(), {a, b, c, a, c, d});
        }
    }
}

void SphereMesh::appendVertices(const Quat& rotation, Vec2 centerPx, Vec2 radiusPx, Color color,
                                bool shaded, std::vector<Vertex>& out) const {
    Quat toObject = rotation.inverse();
    Vec2 fringeRadius{radiusPx.x + kFringePx, radiusPx.y + kFringePx};
    for (size_t k = 0; k < normals_.size(); ++k) {
        Vec3 n = normals_[k];
        // The surface point in the object's frame picks the texel by its (x, y): the
        // front half shows the picture as drawn, the back half its mirror image, and the
        // two meet seamlessly at the picture's edge.
        Vec3 p = toObject.rotate(n);
        Vec2 uv{0.5f + 0.5f * p.x, 0.5f - 0.5f * p.y};
        Vec2 r = fringe_[k] ? fringeRadius : radiusPx;
        Vertex v;
        v.pos = {centerPx.x + n.x * r.x, centerPx.y - n.y * r.y};
        v.uv = uv;
        float l = shaded ? light_[k] : 1.0f;
        v.color = {color.r * l, color.g * l, color.b * l, fringe_[k] ? 0.0f : color.a};
        out.push_back(v);
    }
}

void SphereMesh::appendIndices(int base, std::vector<int>& out) const {
    for (int i : indices_) out.push_back(base + i);
}

Vec2 SphereMesh::highlightCenter() {
    // The mirror direction halfway between the light and the viewer.
    Vec3 h = normalized(kLight + Vec3{0, 0, -1});
    return {h.x, h.y};
}

}  // namespace eng::render_detail
