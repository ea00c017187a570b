/*
 * Records where an object has been and draws the path as a ribbon whose width and colour change
 * with age. simulate() ages, drops and adds points; worldBounds() and draw() read them and add the
 * object's current position while emitting. Points stay ordered from oldest to newest, which both
 * the expiry and the ribbon rely on.
 */
#include "engine/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx.h"
#include "engine/object.h"

namespace eng {

namespace {

// Screen points closer than this are one point: they would give no direction.
constexpr float kSamePointPx = 0.01f;

Vec2 normalized(Vec2 v) {
    float n = v.length();
    return n > 0 ? v * (1 / n) : Vec2{};
}

}  // namespace

void TrailRenderer::clear() {
    points_.clear();
}

void TrailRenderer::simulate(float dt) {
    for (Point& p : points_) p.age += dt;
    // Points age together and new ones join at the back, so the expired ones are all at the front.
    // With time 1 and ages 1.2, 0.7 and 0.1, only the first is erased.
    auto expired =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.age < time; });
    points_.erase(points_.begin(), expired);
    // Expiry comes before this return, so a trail that stops emitting still fades away.
    if (!emitting) return;
    Vec3 here = object()->position();
    if (points_.empty() || (here - points_.back().pos).length() >= minVertexDistance)
        points_.push_back({here, 0});
}

bool TrailRenderer::worldBounds(Bounds2D& out) const {
    if (points_.empty()) return false;
    Vec2 first = points_.front().pos.xy();
    out = {first, first};
    for (const Point& p : points_) out.include(p.pos.xy());
    if (emitting) out.include(object()->position().xy());
    // Half the wider end is enough margin, since the ribbon extends half its width to either side
    // of the path.
    out = out.grown(std::max(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f);
    return true;
}

void TrailRenderer::draw(GfxDevice& gfx, const RenderView& view) {
    struct Sample {
        Vec2 px;
        float t;  // 0 new .. 1 at the end of its life
    };
    std::vector<Sample> s;
    s.reserve(points_.size() + 1);
    auto add = [&](Vec3 world, float age) {
        Vec2 px = view.toScreen(world);
        float t = time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
        if (!s.empty() && (px - s.back().px).length() < kSamePointPx) {
            s.back().t = t;  // keep the newer one's age
            return;
        }
        s.push_back({px, t});
    };
    for (const Point& p : points_) add(p.pos, p.age);
    // The head follows the object between recorded points.
    if (emitting) add(object()->position(), 0);
    if (s.size() < 2) return;

    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(s.size() * 2);
    idx.reserve((s.size() - 1) * 6);
    for (size_t k = 0; k < s.size(); ++k) {
        // Inner samples take their direction from both neighbours, which smooths the corners. The
        // first and last use themselves in place of the missing neighbour.
        Vec2 prev = s[k == 0 ? 0 : k - 1].px, next = s[k + 1 < s.size() ? k + 1 : k].px;
        Vec2 dir = normalized(next - prev);
        Vec2 normal{-dir.y, dir.x};
        float half = lerp(startWidth, endWidth, s[k].t) * 0.5f * view.pixelsPerUnit;
        Color c = lerp(startColor, endColor, s[k].t);
        v.push_back({s[k].px + normal * half, c, {0, 0}});
        v.push_back({s[k].px - normal * half, c, {0, 1}});
        if (k + 1 < s.size()) {
            int a = int(2 * k);
            // Each sample owns vertices 2k and 2k+1, one per side. The first segment gives
            // triangles 0, 1, 3 and 0, 3, 2; the last sample starts no segment.
            idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    gfx.drawTriangles(nullptr, v, idx);
}

}  // namespace eng
