// A ball drawn per pixel on the CPU must look like the sphere mesh it stands in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/gfx.h"
#include "engine/src/core/render_sphere.h"
#include "engine/src/gfx/soft_draw.h"

namespace eng {
namespace {

using render_detail::SphereMesh;

constexpr int kSide = 128;

// A face with detail everywhere: colour ramps, a checker and a see-through band.
Image face() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = img.at(x, y);
            bool check = ((x / 8) ^ (y / 8)) & 1;
            p[0] = uint8_t(check ? 230 : x * 4), p[1] = uint8_t(y * 4),
            p[2] = uint8_t(check ? 40 : 200);
            p[3] = (y > 40 && y < 48) ? 128 : 255;
        }
    return img;
}

struct Frame {
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kSide) * kSide, 0xFF806040u);
    gfx::SurfaceView view() { return {px.data(), kSide, {0, 0, kSide, kSide}}; }
};

struct Diff {
    double mean = 0;
    int over16 = 0;  // pixels with a channel off by more than 16
};

Diff compare(const Frame& a, const Frame& b) {
    Diff d;
    long sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        int worst = 0;
        for (int s = 0; s < 32; s += 8) {
            int c = std::abs(int(a.px[i] >> s & 0xFF) - int(b.px[i] >> s & 0xFF));
            sum += c;
            worst = std::max(worst, c);
        }
        d.over16 += worst > 16;
    }
    d.mean = double(sum) / double(a.px.size() * 4);
    return d;
}

// Per pixel the outline is a true circle where the mesh's is a 40-gon (up to 0.15 px
// inside it), and a ball turned in 3D maps its texture exactly where the mesh spreads it
// linearly over each triangle: those are the differences allowed.
TEST(SoftSphereTest, LooksLikeTheMeshItReplaces) {
    gfx::MipChain tex(face());
    struct Case {
        float radius;
        Vec3 turn;  // degrees
        bool shaded, textured;
        Color color;
        int maxOff;  // pixels with a channel off by more than 16
    } cases[] = {
        {50.3f, {0, 0, 0}, true, true, {1, 1, 1, 1}, 20},
        {40.0f, {0, 0, 37}, true, true, {1, 1, 1, 1}, 20},           // rolling in the plane
        {20.2f, {0, 0, 200}, false, true, {1, 1, 1, 0.6f}, 10},      // unshaded, see-through
        {45.0f, {0, 0, 0}, true, false, {0.2f, 0.8f, 0.4f, 1}, 10},  // plain colour
        {6.4f, {0, 0, 90}, true, true, {1, 1, 1, 1}, 5},             // tiny: a coarse mip level
        {30.6f, {25, 40, 10}, true, true, {1, 1, 1, 1}, 150},        // turned in 3D
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        Quat rot = Quat::fromEuler(c.turn);
        Vec2 centre{64.3f, 63.8f}, radius{c.radius, c.radius};
        const SphereMesh& mesh = SphereMesh::shared();
        std::vector<Vertex> verts;
        std::vector<int> idx;
        mesh.appendIndices(0, idx);
        mesh.appendVertices(rot, centre, radius, c.color, c.shaded, verts);
        Frame byMesh, exact;
        const gfx::MipChain* t = c.textured ? &tex : nullptr;
        gfx::softDrawTriangles(byMesh.view(), t, verts, idx, BlendMode::Alpha);
        gfx::softDrawSphere(exact.view(), t, mesh.shade(rot, centre, radius, c.color, c.shaded));
        Diff d = compare(byMesh, exact);
        EXPECT_LT(d.mean, 0.5);
        EXPECT_LE(d.over16, c.maxOff);
        // Nothing drawn outside the fringe, and the middle is covered.
        EXPECT_EQ(exact.px[0], 0xFF806040u);
        EXPECT_NE(exact.px[size_t(64) * kSide + 64], 0xFF806040u);
    }
}

TEST(SoftSphereTest, ClipsAndIgnoresDegenerateBalls) {
    const SphereMesh& mesh = SphereMesh::shared();
    Frame f;
    gfx::SurfaceView v = f.view();
    v.clip = {10, 10, 40, 40};
    gfx::softDrawSphere(v, nullptr, mesh.shade({}, {20, 20}, {30, 30}, {1, 1, 1, 1}, true));
    EXPECT_EQ(f.px[size_t(5) * kSide + 20], 0xFF806040u);   // above the clip
    EXPECT_EQ(f.px[size_t(20) * kSide + 45], 0xFF806040u);  // right of it
    EXPECT_NE(f.px[size_t(20) * kSide + 20], 0xFF806040u);
    Frame g;
    for (Vec2 r : {Vec2{0, 10}, Vec2{10, -0.0f}, Vec2{NAN, 5}, Vec2{1e30f, 1e30f}})
        gfx::softDrawSphere(g.view(), nullptr, mesh.shade({}, {64, 64}, r, {1, 1, 1, 1}, true));
    gfx::softDrawSphere(g.view(), nullptr, mesh.shade({}, {NAN, 64}, {5, 5}, {1, 1, 1, 1}, true));
    for (uint32_t p : g.px) ASSERT_EQ(p, 0xFF806040u);
}

// The device keeps each ball's picture while nothing about it changes: every frame must
// come out exactly as a fresh device draws it, whatever moved, turned, changed or was cut.
TEST(SoftSphereTest, KeptBallPicturesDrawLikeFreshOnes) {
    SpritePtr faceA = Sprite::make("faceA", face());
    Image other = face();
    for (size_t i = 0; i < other.pixels.size(); i += 4) other.pixels[i] ^= 0x5A;
    SpritePtr faceB = Sprite::make("faceB", other);
    const SphereMesh& mesh = SphereMesh::shared();
    struct Ball {
        Vec2 centre;
        float turn;  // degrees about the view axis
        Color color;
        const Sprite* face;
    };
    struct Step {
        const char* what;
        std::vector<Ball> balls;
        bool clip = false;
    };
    const Ball a{{40.3f, 50.7f}, 0, {1, 1, 1, 1}, faceA.get()};
    const Ball b{{80.0f, 70.0f}, 30, {1, 1, 1, 1}, faceA.get()};
    auto moved = [](Ball x, Vec2 by) { return x.centre = x.centre + by, x; };
    auto turned = [](Ball x, float d) { return x.turn += d, x; };
    auto tinted = [](Ball x, Color c) { return x.color = c, x; };
    auto retextured = [](Ball x, const Sprite* f) { return x.face = f, x; };
    const std::vector<Step> steps = {
        {"first frame", {a, b}},
        {"nothing changed", {a, b}},
        {"a moved a quarter pixel", {moved(a, {0.25f, 0}), b}},
        {"b turned a little", {moved(a, {0.25f, 0}), turned(b, 0.5f)}},
        {"cut by a clip", {moved(a, {0.25f, 0}), turned(b, 0.5f)}, true},
        {"clip gone again", {moved(a, {0.25f, 0}), turned(b, 0.5f)}},
        {"b fades, a changes face",
         {retextured(moved(a, {0.25f, 0}), faceB.get()), tinted(turned(b, 0.5f), {1, 1, 1, 0.5f})}},
        {"b gone", {retextured(moved(a, {0.25f, 0}), faceB.get())}},
        {"b back, two balls alike", {a, a, b}},
    };
    auto draw = [&](GfxDevice& gfx, const Step& s) {
        gfx.beginFrame({0.3f, 0.5f, 0.2f, 1});
        if (s.clip) gfx.setClipRect({30, 30, 50, 60});
        for (const Ball& x : s.balls)
            gfx.drawSphere(x.face, mesh.shade(Quat::fromEuler({0, 0, x.turn}), x.centre, {22, 22},
                                              x.color, true));
        gfx.endFrame();
        return gfx.readPixels();
    };
    std::unique_ptr<GfxDevice> kept = GfxDevice::createOffscreen(kSide, kSide);
    ASSERT_TRUE(kept && kept->drawsOnCpu());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::unique_ptr<GfxDevice> fresh = GfxDevice::createOffscreen(kSide, kSide);
        Image got = draw(*kept, s), want = draw(*fresh, s);
        ASSERT_EQ(got.pixels, want.pixels);
    }
}

}  // namespace
}  // namespace eng
