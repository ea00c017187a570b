/*
 * Draws small scenes into an offscreen 100 by 200 image and checks pixels, counters and component
 * state to pin down how cameras, sprites, meshes, particles and trails behave. RenderTest prepares
 * the screen size and the device, and its render() clears, draws the engine's scene and returns
 * the pixels; MeshTest and ParticleTest add makers for balls and bursts. Tests build objects,
 * advance time with frames() where it matters, then probe the picture with isColour(), at() or
 * hue(). With the camera at the origin, world (x, y) lands on pixel (50 + 20x, 100 - 20y), and the
 * expected pixels follow from that. Table-driven drawing tests either reuse one object or destroy
 * the case's objects before the next picture.
 */
#include "engine/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/camera.h"
#include "engine/gfx.h"
#include "engine/mesh_renderer.h"
#include "engine/particles.h"
#include "engine/sprite_renderer.h"
#include "engine/template.h"
#include "engine/trail_renderer.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// The view is 200 / 20 = 10 units high and 100 / 20 = 5 wide, so with a camera at the origin x
// runs from -2.5 to 2.5. Changing either size moves the hard-coded probe pixels below.
constexpr int kW = 100, kH = 200;  // orthographic size 5: 20 pixels per unit
const Color kBlack{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The world size is pixels over ppu: 10 by 10 at ppu 10 gives a square of one unit. Alpha is
// forced to 255, so the alpha of c has no effect.
SpritePtr solidSprite(Color c, int w, int h, float ppu) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255);
            p[3] = 255;
        }
    return Sprite::make("solid", std::move(img), ppu);
}

// Left half one colour, right half the other; or the top half and the bottom half.
SpritePtr twoColourSprite(Color first, Color second, int size, bool topAndBottom = false) {
    // The pixels per unit equal the image size, so the sprite is one unit wide at any resolution.
    // Row 0 is the top of the picture, which is why first fills the top half when topAndBottom is
    // set.
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color c = (topAndBottom ? y : x) < size / 2 ? first : second;
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255);
            p[3] = 255;
        }
    return Sprite::make("halves", std::move(img), float(size));
}

struct Rgb {
    int r, g, b;
};
Rgb at(const Image& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2]};
}
// Compares colour channels only and ignores alpha. The tolerance of 8 out of 255 absorbs rounding
// and blending differences.
bool isColour(const Image& img, int x, int y, Color c, int tol = 8) {
    Rgb p = at(img, x, y);
    return std::abs(p.r - int(c.r * 255)) <= tol && std::abs(p.g - int(c.g * 255)) <= tol &&
           std::abs(p.b - int(c.b * 255)) <= tol;
}
// The dominant channel: which of the two halves a sphere shows, whatever its shading.
char hue(const Image& img, int x, int y) {
    Rgb p = at(img, x, y);
    if (p.r > 2 * p.b && p.r > 40) return 'R';
    if (p.b > 2 * p.r && p.b > 40) return 'B';
    return '?';
}

// Counts the stop reports its object receives.
class StopCounter : public Component {
public:
    int stops = 0;
    void onParticlesStopped() override { ++stops; }
};

class RenderTest : public EngineTest {
protected:
    // The base fixture goes first because engine() is used right after it. The main camera is
    // static state that would outlive a test, so it is reset here. A failed ASSERT_TRUE in SetUp
    // makes the test framework skip the test body, so render() never runs without a device.
    void SetUp() override {
        EngineTest::SetUp();
        engine().setScreenSize(kW, kH);
        Camera::setMain(nullptr);
        gfx_ = GfxDevice::createOffscreen(kW, kH);
        ASSERT_TRUE(gfx_);
    }

    // The camera stands at z = -70 and looks towards larger z, so an object at z = 0 is in front
    // of it and a smaller z is nearer. It is not made the main camera; the tests rely on the first
    // active one being picked.
    Camera* makeCamera(Vec2 at = {0, 0}, float size = 5) {
        auto* cam = Object::create("camera")->add<Camera>();
        cam->object()->setPosition({at.x, at.y, -70});
        cam->halfHeight = size;
        cam->backgroundColor = kBlack;
        return cam;
    }
    SpriteRenderer* makeSprite(Color c, Vec3 pos, int order = 0) {
        auto* sr = Object::create("sprite")->add<SpriteRenderer>();
        sr->sprite = solidSprite(c, 10, 10, 10);  // one world unit square
        sr->drawOrder = order;
        sr->object()->setPosition(pos);
        return sr;
    }
    // Clears to black before drawing, so a scene without a camera reads back as black. The pixels
    // are read only after the draw. No time passes here: particles and trails move on only through
    // frames().
    Image render() {
        gfx_->beginFrame(Color{0, 0, 0, 1});
        engine().render().draw(*gfx_);
        return gfx_->readPixels();
    }

    std::unique_ptr<GfxDevice> gfx_;
};

// --- camera ----------------------------------------------------------------------

TEST_F(RenderTest, CameraMapsWorldToScreenAndBack) {
    struct Case {
        Vec2 camera;
        Vec3 world;
        Vec2 screen;
    };
    // World (1, 1, 3) gives x = 50 + 20 = 70 and y = 100 - 20 = 80; its depth does not shift the
    // pixel. With the camera at (1, 2) the world origin is one unit left and two down: 50 - 20 =
    // 30 and 100 + 40 = 140.
    const Case cases[] = {
        {{0, 0}, {0, 0, 0}, {50, 100}},     {{0, 0}, {0, 5, 0}, {50, 0}},
        {{0, 0}, {-2.5f, -5, 0}, {0, 200}}, {{0, 0}, {1, 1, 3}, {70, 80}},
        {{1, 2}, {1, 2, 0}, {50, 100}},     {{1, 2}, {0, 0, 0}, {30, 140}},
    };
    for (const Case& c : cases) {
        Camera* cam = makeCamera(c.camera);
        Camera::setMain(cam);
        EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 20);
        Vec2 s = cam->worldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-4) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-4) << c.world.x << "," << c.world.y;
        // A pixel holds no depth, so the caller passes the z of the plane to land on, and it must
        // come back exactly.
        Vec3 back = cam->screenToWorld(s, c.world.z);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_EQ(back.z, c.world.z);
        destroy(cam->object());
    }
}

TEST_F(RenderTest, MainCameraIsTheSetOneOrTheFirstActive) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = makeCamera();
    Camera* second = makeCamera();
    EXPECT_EQ(Camera::main(), first);
    Camera::setMain(second);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object leaves second as the camera that was set, but an unusable one. That
    // is why first is returned next, and why disabling first as well leaves no camera at all.
    second->object()->setActive(false);
    EXPECT_EQ(Camera::main(), first);  // the set one is not usable: back to the rule
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->setEnabled(true);
    destroy(first->object());
    EXPECT_EQ(Camera::main(), nullptr);
}

// --- sprites and order -------------------------------------------------------------

TEST_F(RenderTest, SpriteShowsWhereItStandsAndNowhereElse) {
    makeCamera();
    makeSprite(kRed, {1, 1, 0});  // screen square x 60..80, y 70..90
    Image img = render();
    EXPECT_TRUE(isColour(img, 70, 80, kRed));
    EXPECT_TRUE(isColour(img, 61, 71, kRed));
    EXPECT_TRUE(isColour(img, 78, 88, kRed));
    // The first four probes lie three pixels beyond the edges at 60, 80, 70 and 90. The last two
    // would catch a square drawn at the origin or smeared over the view.
    for (auto [x, y] : {std::pair{57, 80}, {83, 80}, {70, 67}, {70, 93}, {50, 100}, {10, 190}})
        EXPECT_TRUE(isColour(img, x, y, kBlack)) << x << "," << y;
}

TEST_F(RenderTest, SpriteFollowsScaleRotationAndFlip) {
    makeCamera();
    // Left half red, right half blue, 1 unit square at the origin.
    auto* sr = Object::create("s")->add<SpriteRenderer>();
    sr->sprite = twoColourSprite(kRed, kBlue, 10);
    struct Case {
        Vec3 euler, scale;
        bool flipX;
        // The unscaled square covers x 40 to 60, so the probes at 35 and 65 show colour only if
        // the scale of 2 is applied. Screen y grows downwards, so (50, 105) is below the middle.
        std::pair<int, int> red, blue;  // pixels that must show each half
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, false, {45, 100}, {55, 100}},
        {{0, 0, 0}, {2, 2, 1}, false, {35, 100}, {65, 100}},
        {{0, 0, 0}, {1, 1, 1}, true, {55, 100}, {45, 100}},
        {{0, 0, 90}, {1, 1, 1}, false, {50, 105}, {50, 95}},  // counter-clockwise: left goes down
    };
    for (const Case& c : cases) {
        // One renderer serves all the cases, so rotation, scale and flip are set every time;
        // otherwise a case would inherit them from the one before.
        sr->object()->setLocalEulerAngles(c.euler);
        sr->object()->setLocalScale(c.scale);
        sr->flipX = c.flipX;
        Image img = render();
        EXPECT_TRUE(isColour(img, c.red.first, c.red.second, kRed)) << c.euler.z << c.flipX;
        EXPECT_TRUE(isColour(img, c.blue.first, c.blue.second, kBlue)) << c.euler.z << c.flipX;
    }
}

TEST_F(RenderTest, SortingOrderThenDepthDecideWhatIsOnTop) {
    makeCamera();
    struct Case {
        int redOrder, blueOrder;
        float redZ, blueZ;
        Color top;
    };
    // Red is created before blue in every case, yet each colour wins some of them, so drawing in
    // creation order could not pass. In the last case blue is nearer, at z = -5, but red's order 2
    // beats its 1.
    const Case cases[] = {
        {1, 0, 0, 0, kRed},  {0, 1, 0, 0, kBlue},  // order wins
        {0, 0, 0, 1, kRed},  {0, 0, 1, 0, kBlue},  // then the nearer one
        {2, 1, 5, -5, kRed},                       // order beats depth
    };
    for (const Case& c : cases) {
        SpriteRenderer* red = makeSprite(kRed, {0, 0, c.redZ}, c.redOrder);
        SpriteRenderer* blue = makeSprite(kBlue, {0, 0, c.blueZ}, c.blueOrder);
        Image img = render();
        EXPECT_TRUE(isColour(img, 50, 100, c.top))
            << c.redOrder << c.blueOrder << c.redZ << c.blueZ;
        // Both sprites go before the next case, or they would still cover the probed pixel (50,
        // 100).
        destroy(red->object());
        destroy(blue->object());
    }
}

TEST_F(RenderTest, OutOfViewRenderersAreCulledAndNoCameraDrawsNoWorld) {
    makeSprite(kRed, {0, 0, 0});
    Image none = render();
    EXPECT_TRUE(isColour(none, 50, 100, kBlack));  // no camera: nothing of the world
    EXPECT_EQ(engine().render().lastDrawn(), 0);

    Camera* cam = makeCamera();
    // Green tells the camera's own background from the black that render() clears to.
    cam->backgroundColor = Color{0, 1, 0, 1};
    makeSprite(kRed, {10, 0, 0});    // right of the view
    makeSprite(kRed, {0, 0, -80});   // behind the camera
    makeSprite(kRed, {2.4f, 0, 0});  // half inside the right edge
    Image img = render();
    EXPECT_TRUE(isColour(img, 5, 5, Color{0, 1, 0, 1}));  // camera background
    EXPECT_TRUE(isColour(img, 50, 100, kRed));
    EXPECT_TRUE(isColour(img, 98, 100, kRed));
    // Four sprites exist by now, counting the one made before the camera. Those at x = 0 and x =
    // 2.4 are drawn; those at x = 10 and z = -80 are culled. The one at 2.4 spans 1.9 to 2.9 while
    // the view ends at 2.5, so a partly visible sprite must be kept.
    EXPECT_EQ(engine().render().lastDrawn(), 2);
    EXPECT_EQ(engine().render().lastCulled(), 2);
}

// --- sphere mesh ---------------------------------------------------------------------

class MeshTest : public RenderTest {
protected:
    // The scale is the diameter in world units, so the default of 4 gives a ball 80 pixels across
    // with a radius of 40. The white material colour leaves the texture's colours untinted.
    MeshRenderer* makeBall(SpritePtr tex, float diameter = 4) {
        auto* mr = Object::create("ball")->add<MeshRenderer>();
        mr->material() = Material{std::move(tex), Color{1, 1, 1, 1}};
        mr->object()->setLocalScale({diameter, diameter, diameter});
        return mr;
    }
};

TEST_F(MeshTest, FaceTurnsWithTheObjectsRotation) {
    makeCamera();
    SpritePtr sideways = twoColourSprite(kRed, kBlue, 64);       // red left, blue right
    SpritePtr upright = twoColourSprite(kRed, kBlue, 64, true);  // red top, blue bottom
    MeshRenderer* ball = makeBall(nullptr);                      // 80 px across
    // Hue 20 px left, right, above and below the middle, and in the middle.
    struct Case {
        bool upright;
        Vec3 euler;
        // Character i belongs to probes[i], so the order of this string and of the probe list must
        // stay the same.
        const char* leftRightTopBottomMiddle;  // '?': not looked at
    };
    // A turn about x keeps the x of every point on the ball, so left and right stay put at {90, 0,
    // 0}. The same turn carries the top away from the viewer, which is why the upright texture
    // then shows its blue bottom half in the middle.
    const Case cases[] = {
        {false, {0, 0, 0}, "RB???"},
        {false, {0, 180, 0}, "BR???"},  // the back: the mirrored copy
        {false, {0, 0, 90}, "??BR?"},   // counter-clockwise: the left half goes down
        {false, {0, 0, 180}, "BR???"},
        {false, {90, 0, 0}, "RB???"},  // tipping over keeps the halves where they are
        {true, {0, 0, 0}, "??RB?"},
        {true, {90, 0, 0}, "????B"},  // the top rolls away, the bottom comes to face us
        {true, {-90, 0, 0}, "????R"},
    };
    const std::pair<int, int> probes[] = {{30, 100}, {70, 100}, {50, 80}, {50, 120}, {50, 100}};
    for (const Case& c : cases) {
        ball->material().texture = c.upright ? upright : sideways;
        ball->object()->setLocalEulerAngles(c.euler);
        Image img = render();
        for (int i = 0; i < 5; ++i) {
            if (c.leftRightTopBottomMiddle[i] == '?') continue;
            EXPECT_EQ(hue(img, probes[i].first, probes[i].second), c.leftRightTopBottomMiddle[i])
                << c.upright << " " << c.euler.x << "," << c.euler.y << "," << c.euler.z
                << " probe " << i;
        }
    }
}

TEST_F(MeshTest, TheUprightPictureStaysUprightHoweverTheBallTurns) {
    makeCamera();
    // The base texture is white, for which hue() gives '?', so an 'R' or 'B' can come only from
    // the upright picture laid over it.
    MeshRenderer* ball = makeBall(solidSprite(Color{1, 1, 1, 1}, 8, 8, 8));  // 80 px across
    ball->material().upright = twoColourSprite(kRed, kBlue, 64);             // red left, blue right
    const Vec3 turns[] = {{0, 0, 0},  {0, 0, 90},  {0, 0, 180},
                          {90, 0, 0}, {0, 180, 0}, {30, 60, 200}};
    for (Vec3 e : turns) {
        ball->object()->setLocalEulerAngles(e);
        Image img = render();
        EXPECT_EQ(hue(img, 30, 100), 'R') << e.x << "," << e.y << "," << e.z;
        EXPECT_EQ(hue(img, 70, 100), 'B') << e.x << "," << e.y << "," << e.z;
        Image picture = MeshRenderer::sphereImage(
            ball->material().texture, 80, ball->object()->rotation(), ball->material().upright);
        // The picture is 82 pixels wide for a ball of 80, so its middle is 41, and 21 and 61 are
        // the same 20 pixels to either side as on the screen.
        EXPECT_EQ(hue(picture, 21, 41), 'R') << e.x << "," << e.y << "," << e.z;
        EXPECT_EQ(hue(picture, 61, 41), 'B') << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(MeshTest, IsRoundShadedAndSizedByScale) {
    makeCamera();
    makeBall(solidSprite(Color{1, 1, 1, 1}, 8, 8, 8), 4);  // radius 40 px around (50, 100)
    Image img = render();
    EXPECT_GT(at(img, 50 - 38, 100).r, 40);                 // inside the outline
    EXPECT_TRUE(isColour(img, 50 - 43, 100, kBlack));       // outside it
    // This point is 30 pixels off both ways: 30 * 30 * 2 = 1800 is more than 40 * 40 = 1600, so it
    // is outside the circle though inside its 80 pixel box.
    EXPECT_TRUE(isColour(img, 50 - 30, 100 - 30, kBlack));  // a corner of the box, not the ball
    // Lit from the top left, darker towards the bottom right rim.
    int lit = at(img, 50 - 12, 100 - 15).r, dim = at(img, 50 + 25, 100 + 25).r;
    // The texture is plain white, so the difference in brightness comes from shading alone. Both
    // points are inside the ball, about 19 and 35 pixels from its middle.
    EXPECT_GT(lit, dim + 40);
}

TEST_F(MeshTest, ItsPictureMatchesTheBallOnScreen) {
    makeCamera();
    SpritePtr face = twoColourSprite(kRed, kBlue, 64);
    MeshRenderer* ball = makeBall(face, 4);  // 80 px across, around (50, 100)
    ball->object()->setLocalEulerAngles({20, 30, 0});
    Image screen = render();
    Image picture = MeshRenderer::sphereImage(face, 80, ball->object()->rotation());
    // A border of one pixel on each side of the 80 pixel ball makes 82 and puts the ball's middle
    // at (41, 41), the offset used in the loop below.
    ASSERT_EQ(picture.width, 82);
    ASSERT_EQ(picture.height, 82);
    EXPECT_EQ(picture.at(1, 1)[3], 0) << "transparent outside the ball";
    int compared = 0;
    for (int y = -36; y <= 36; y += 4)
        for (int x = -36; x <= 36; x += 4) {
            // Leaves out the outer 6 pixels of the 40 pixel radius, where slight differences along
            // the outline would exceed the tolerance.
            if (x * x + y * y > 34 * 34) continue;
            Rgb s = at(screen, 50 + x, 100 + y), p = at(picture, 41 + x, 41 + y);
            EXPECT_NEAR(s.r, p.r, 12) << x << "," << y;
            EXPECT_NEAR(s.b, p.b, 12) << x << "," << y;
            EXPECT_EQ(picture.at(41 + x, 41 + y)[3], 255) << x << "," << y;
            ++compared;
        }
    // Of the 19 by 19 grid points, 225 lie within 34 pixels of the middle. This check keeps the
    // test from passing when the loop compares next to nothing.
    EXPECT_GT(compared, 200);
}

TEST_F(MeshTest, MaterialIsEachRenderersOwnCopy) {
    makeCamera();
    Material face{solidSprite(Color{1, 1, 1, 1}, 8, 8, 8), Color{1, 1, 1, 1}};
    MeshRenderer* a = makeBall(nullptr, 2);
    MeshRenderer* b = makeBall(nullptr, 2);
    a->setSharedMaterial(face);
    b->setSharedMaterial(face);
    a->object()->setPosition({-1.2f, 0, 0});
    b->object()->setPosition({1.2f, 0, 0});
    // Editing through material() must change this renderer only, though both were given the same
    // face.
    a->material().color = Color{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(b->material().color, (Color{1, 1, 1, 1}));
    // Without shading a pixel is just texture times tint: white times 0.5 gives about 127, and the
    // untouched ball stays at 255.
    a->shading = b->shading = false;
    Image img = render();
    EXPECT_NEAR(at(img, 50 - 24, 100).r, 127, 3);
    EXPECT_NEAR(at(img, 50 + 24, 100).r, 255, 3);
}

TEST_F(MeshTest, QuadShowsItsFaceFromTheFrontOnly) {
    makeCamera();
    MeshRenderer* quad = makeBall(twoColourSprite(kRed, kBlue, 16), 2);  // 40 px square
    quad->mesh = MeshKind::Quad;
    struct Case {
        Vec3 euler;
        char left, right;
    };
    // At 150 degrees the quad would still be about 35 pixels wide, so the probes 10 pixels from
    // the middle would hit it if its back were drawn. Black gives '?'.
    const Case cases[] = {
        {{0, 0, 0}, 'R', 'B'},
        {{0, 0, 180}, 'B', 'R'},
        {{0, 150, 0}, '?', '?'},  // turned away: its back is not drawn
    };
    for (const Case& c : cases) {
        quad->object()->setLocalEulerAngles(c.euler);
        Image img = render();
        EXPECT_EQ(hue(img, 40, 100), c.left) << c.euler.y << "," << c.euler.z;
        EXPECT_EQ(hue(img, 60, 100), c.right) << c.euler.y << "," << c.euler.z;
        // The square ends at y = 120, so this pixel is 5 below it; a ball or a box seen at an
        // angle could reach further.
        EXPECT_TRUE(isColour(img, 50, 125, kBlack));  // flat: no more than its square
    }
}

// --- particles ---------------------------------------------------------------------

// The clean-up component of an effect: gone once its particles are.
class DestroyOnStop : public Component {
public:
    void onParticlesStopped() override { destroy(object()); }
};

// A one-shot burst: 8 particles at once, each living `lifetime` seconds.
void configureBurst(ParticleEffect* ps, float lifetime) {
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = lifetime;
    ps->startSpeed = 1;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, 8}};
}

class ParticleTest : public RenderTest {
protected:
    ParticleEffect* makeBurst(Object* parent = nullptr, float lifetime = 1) {
        auto* ps = Object::create("burst", parent)->add<ParticleEffect>();
        configureBurst(ps, lifetime);
        return ps;
    }
};

TEST_F(ParticleTest, CallbackReportsTheStopOnceAfterTheLastParticleDies) {
    ParticleEffect* ps = makeBurst();
    auto* counter = ps->object()->add<StopCounter>();
    auto* other = ps->object()->add<StopCounter>();
    ps->stopAction = ParticleStopAction::Callback;
    frames(1);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_TRUE(ps->isPlaying());
    frames(57);  // 0.97 s: the burst still lives
    EXPECT_EQ(counter->stops, 0);
    EXPECT_TRUE(ps->isAlive());
    // 63 frames at 60 a second make 1.05 s, just past the lifetime of 1 s.
    frames(5);
    EXPECT_EQ(counter->stops, 1);
    EXPECT_EQ(other->stops, 1);  // every component of the object hears it
    EXPECT_FALSE(ps->isPlaying());
    // Two more seconds without a new play must not report again.
    frames(120);
    EXPECT_EQ(counter->stops, 1);
    ps->play();  // a new play reports again
    frames(70);
    EXPECT_EQ(counter->stops, 2);
}

TEST_F(ParticleTest, StopActionsDestroyOrDisableTheObject) {
    struct Case {
        ParticleStopAction action;
        bool alive, active;
    };
    const Case cases[] = {
        {ParticleStopAction::None, true, true},
        {ParticleStopAction::Disable, true, false},
        {ParticleStopAction::Destroy, false, false},
    };
    for (const Case& c : cases) {
        ParticleEffect* ps = makeBurst(nullptr, 0.2f);
        ps->stopAction = c.action;
        Object* raw = ps->object();
        // The token outlives the object, so it can still be asked after a destroy, when raw must
        // no longer be touched. That is also why activeSelf() is read below only for cases that
        // expect the object to live.
        auto token = raw->liveToken();
        // 25 frames are about 0.42 s: the particles died at 0.2 s, but the duration still runs, so
        // no stop action may have happened yet. 50 frames, about 0.83 s, are past both.
        frames(25);  // 0.5 s duration + 0.2 s life is not yet over
        EXPECT_TRUE(*token);
        EXPECT_TRUE(raw->activeSelf());
        frames(25);
        EXPECT_EQ(bool(*token), c.alive) << int(c.action);
        if (c.alive) {
            EXPECT_EQ(raw->activeSelf(), c.active) << int(c.action);
        }
    }
}

TEST_F(ParticleTest, EffectTemplateStopsWhenItsActiveChildrenAreDone) {
    // As the merge effect is used: an instance of a template that plays on activation is
    // moved, one child hidden, played, and told to report its stop to a clean-up
    // component that destroys it.
    Template effect{"effect", [](Object& root) {
                        configureBurst(root.add<ParticleEffect>(), 0.2f);
                        configureBurst(Object::create("long", &root)->add<ParticleEffect>(), 1.5f);
                        configureBurst(Object::create("hidden", &root)->add<ParticleEffect>(), 5);
                        root.add<DestroyOnStop>();
                    }};
    Object* fx = effect.instantiate();
    auto* parent = fx->get<ParticleEffect>();
    auto* child = fx->find("long")->get<ParticleEffect>();
    auto* hidden = fx->find("hidden")->get<ParticleEffect>();
    // Hidden before play(), so the call passes over it. Its particles would live 5 s, so if it
    // counted, the effect would outlast the 96 frames, or 1.6 s, of this test.
    hidden->object()->setActive(false);
    fx->setPosition({2, 0, -0.5f});
    parent->play();
    // Set after play() on purpose: the action has to be looked up when the effect stops, not when
    // it starts.
    parent->stopAction = ParticleStopAction::Callback;
    auto token = fx->liveToken();
    frames(1);
    EXPECT_EQ(parent->particleCount(), 8);
    EXPECT_EQ(child->particleCount(), 8);
    EXPECT_EQ(hidden->particleCount(), 0);
    Bounds2D b;
    ASSERT_TRUE(parent->worldBounds(b));
    EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 2, 0.5f);  // emitted where it was moved to
    frames(60);                                        // the parent is done, its child is not
    EXPECT_EQ(parent->particleCount(), 0);
    // Passing false asks about the parent alone. At 61 frames, about 1.02 s, its own burst is
    // over, but the child's 1.5 s burst still holds back the stop report, so the object lives.
    EXPECT_FALSE(parent->isAlive(false));
    EXPECT_TRUE(*token);
    frames(35);  // the child's burst ends at 1.5 s; the hidden one does not count
    EXPECT_FALSE(*token);
}

TEST_F(ParticleTest, PlayReachesActiveChildrenOnly) {
    ParticleEffect* parent = makeBurst();
    ParticleEffect* child = makeBurst(parent->object());
    ParticleEffect* hidden = makeBurst(parent->object());
    hidden->object()->setActive(false);
    parent->stop();
    parent->clear();
    frames(40);  // the first plays have ended
    // The child must be idle here, or the check after play() would pass on its first play.
    EXPECT_FALSE(child->isPlaying());
    parent->play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());
    hidden->object()->setActive(true);  // plays on activation when shown
    EXPECT_TRUE(hidden->isPlaying());
}

TEST_F(ParticleTest, StopEndsEmissionButParticlesLiveOn) {
    auto* ps = Object::create("stream")->add<ParticleEffect>();
    ps->emission.rateOverTime = 60;  // one a frame
    ps->startLifetime = 0.5f;
    frames(10);
    int n = ps->particleCount();
    // 60 a second is one a frame, so 10 are due; 9 allows for one lost to rounding. None has died
    // yet, since 0.5 s is 30 frames.
    EXPECT_GE(n, 9);
    ps->stop();
    EXPECT_FALSE(ps->isEmitting());
    frames(1);
    EXPECT_EQ(ps->particleCount(), n);
    // With the frame before, 41 frames have passed since stop(), more than the 30 that the
    // youngest particle can live.
    frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
    ps->play();
    frames(5);
    EXPECT_GE(ps->particleCount(), 4);
    // clear() removes the particles at once, with no frame in between, whereas stop() lets them
    // live out their time.
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesParticles) {
    ParticleEffect* ps = makeBurst(nullptr, 1);
    ps->stopAction = ParticleStopAction::Destroy;
    auto token = ps->object()->liveToken();
    frames(10);
    Bounds2D before;
    ASSERT_TRUE(ps->worldBounds(before));
    engine().setTimeScale(0);
    // 200 frames would be 3.3 s, well past the 1 s lifetime, so any time leaking through would
    // move, kill or destroy something.
    frames(200);
    Bounds2D after;
    ASSERT_TRUE(ps->worldBounds(after));
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_EQ(after.min, before.min);
    EXPECT_EQ(after.max, before.max);
    EXPECT_TRUE(*token);
    engine().setTimeScale(1);
    // With the 10 frames before the freeze, 70 frames or about 1.17 s of scaled time have passed,
    // so the effect ends and destroys its object.
    frames(60);
    EXPECT_FALSE(*token);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        ParticleEffect* ps = makeBurst(nullptr, 2);
        // No speed and no radius keep all 8 particles on one spot, so the middle of the bounds is
        // their exact position. The frame before the move makes sure that they were emitted at the
        // origin.
        ps->startSpeed = 0;
        ps->shape.radius = 0;
        ps->simulationSpace = space;
        frames(1);
        ps->object()->setPosition({3, 0, 0});
        frames(1);
        Bounds2D b;
        ASSERT_TRUE(ps->worldBounds(b));
        float x = (b.min.x + b.max.x) * 0.5f;
        EXPECT_NEAR(x, space == SimulationSpace::Local ? 3 : 0, 1e-4);
        destroy(ps->object());
    }
}

TEST_F(ParticleTest, EffectsLeaveTheGamesRandomSequenceAlone) {
    // A copy of the generator's state. If nothing drew from the game's generator meanwhile, both
    // give the same next number; the ranges for speed and colour below give the effect something
    // to pick at random.
    Random before = rng();
    ParticleEffect* ps = makeBurst(nullptr, 1);
    ps->startSpeed = MinMax(0.5f, 3);
    ps->startColor2 = kBlue;
    frames(5);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_EQ(rng().next(), before.next());
}

TEST_F(ParticleTest, ParticlesDrawTintedWhereTheyAre) {
    makeCamera();
    ParticleEffect* ps = makeBurst(nullptr, 1);
    ps->startSpeed = 0;
    ps->shape.radius = 0;
    ps->startSize = 2;  // 40 px soft dot
    ps->setStartColor(kRed);
    ps->object()->setPosition({1, 1, 0});
    frames(1);
    Image img = render();
    EXPECT_EQ(hue(img, 70, 80), 'R');
    // The dot is centred on (70, 80) with a radius of 20. This pixel is 20 away both ways, about
    // 28 in all, so it is in the corner of the dot's square but outside the dot.
    EXPECT_TRUE(isColour(img, 50, 100, kBlack));
    ps->colorOverLifetime.enabled = true;  // fades out over the life
    // 60 frames in all bring the particles to the end of their 1 s life, so the pixel has to be
    // nearly dark.
    frames(59);
    Image late = render();
    EXPECT_LT(at(late, 70, 80).r, at(img, 70, 80).r / 4);
}

// --- trails --------------------------------------------------------------------------

TEST_F(RenderTest, TrailRecordsMovementExpiresAndClears) {
    auto* trail = Object::create("trail")->add<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    Object* o = trail->object();
    for (int i = 0; i < 10; ++i) {
        o->setPosition({0.2f * i, 0, 0});
        frames(1);
    }
    EXPECT_EQ(trail->positionCount(), 10);
    // Index 0 is the oldest point and the highest the newest: the last step was 0.2 * 9 = 1.8.
    EXPECT_NEAR(trail->position(9).x, 1.8f, 1e-5);
    o->setPosition({1.85f, 0, 0});  // closer than minVertexDistance: no new point
    frames(1);
    EXPECT_EQ(trail->positionCount(), 10);
    // 40 frames are about 0.67 s, longer than the trail time of 0.5 s.
    frames(40);  // standing still: the old points age out, the last recorded stays young
    EXPECT_LE(trail->positionCount(), 1);
    for (int i = 0; i < 5; ++i) {
        o->setPosition({0, 0.5f * i, 0});
        frames(1);
    }
    EXPECT_GE(trail->positionCount(), 4);
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // Records fresh points first, so that the empty trail below results from hiding the object and
    // not from the clear() above.
    frames(1);
    o->setPosition({5, 5, 0});
    frames(1);
    o->setActive(false);
    o->setActive(true);  // shown again: no streak from where it was
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderTest, TrailDrawsARibbonThatFades) {
    makeCamera();
    auto* trail = Object::create("trail")->add<TrailRenderer>();
    trail->time = 1;
    trail->startWidth = trail->endWidth = 0.5f;  // 10 px
    trail->startColor = kRed;
    trail->endColor = kRed.withAlpha(0);
    Object* o = trail->object();
    // 21 steps run from x = -2 to x = 2, pixels 10 to 90, in 0.35 s. That is less than the trail
    // time of 1 s, so no point has expired when the picture is taken.
    for (int i = 0; i <= 20; ++i) {
        o->setPosition({-2 + 0.2f * i, 0, 0});
        frames(1);
    }
    Image img = render();
    // Newest end (x = 2 -> px 90) is opaque red, the middle half faded, rows away empty.
    EXPECT_GT(at(img, 88, 100).r, 230);
    int mid = at(img, 50, 100).r;
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 230);
    // On a black background the red channel shows the ribbon's opacity, so it must fall from the
    // newest end towards the oldest.
    EXPECT_GT(at(img, 88, 100).r, at(img, 20, 100).r);
    // The ribbon is 10 pixels wide, rows 95 to 105, so row 110 has to stay empty.
    EXPECT_TRUE(isColour(img, 50, 110, kBlack));
}

}  // namespace
