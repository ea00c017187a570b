#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/gfx.h"
#include "engine/painter.h"

namespace eng {
namespace {

using Px = std::array<int, 4>;

Px px(const Image& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(const Px& got, const Px& want, int tol = 3) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << "," << got[1] << "," << got[2] << "," << got[3]
                   << ") want (" << want[0] << "," << want[1] << "," << want[2] << "," << want[3]
                   << ")";
    return ::testing::AssertionSuccess();
}

// Left half red, right half blue: shows where the sprite's x axis went.
SpritePtr twoTone(int w = 20, int h = 10) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    return Sprite::make("two-tone", std::move(img));
}

SpritePtr solid(Color c, int w = 16, int h = 16) {
    Image img(w, h);
    Painter(img).fillRect({0, 0, float(w), float(h)}, c);
    return Sprite::make("solid", std::move(img));
}

// Offscreen frames must work with no video driver at all.
class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        dev = GfxDevice::createOffscreen(100, 80);
        ASSERT_NE(dev, nullptr);
        dev->beginFrame(Color(0, 0, 0, 1));
    }
    void TearDown() override { EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u); }
    std::unique_ptr<GfxDevice> dev;
};

TEST_F(Offscreen, ClearsAndReadsBack) {
    EXPECT_FALSE(dev->isWindow());
    EXPECT_EQ(dev->width(), 100);
    dev->beginFrame(Color::bytes(10, 20, 30));
    Image img = dev->readPixels();
    ASSERT_EQ(img.width, 100);
    ASSERT_EQ(img.height, 80);
    EXPECT_TRUE(near(px(img, 0, 0), {10, 20, 30, 255}, 0));
    EXPECT_TRUE(near(px(img, 99, 79), {10, 20, 30, 255}, 0));
    EXPECT_EQ(GfxDevice::createOffscreen(0, 10), nullptr);
}

TEST_F(Offscreen, SpriteUnderQuarterTurn) {
    SpritePtr s = twoTone();
    // 40x20 on screen, turned 90 degrees clockwise about (50, 40): x axis points down.
    Affine2D xf = Affine2D::translation({50, 40}) * Affine2D::rotation(kPi / 2) *
                  Affine2D::scaling({40, 20}) * Affine2D::translation({-0.5f, -0.5f});
    dev->drawSprite(*s, xf);
    Image img = dev->readPixels();
    EXPECT_TRUE(near(px(img, 50, 28), {255, 0, 0, 255}));  // first half of x: above the centre
    EXPECT_TRUE(near(px(img, 50, 52), {0, 0, 255, 255}));
    EXPECT_TRUE(near(px(img, 50, 15), {0, 0, 0, 255}));  // beyond its 40 px length
    EXPECT_TRUE(near(px(img, 62, 40), {0, 0, 0, 255}));  // beyond its 20 px width
    EXPECT_TRUE(near(px(img, 58, 30), {255, 0, 0, 255}));
}

TEST_F(Offscreen, MirroredAndShearedSprites) {
    SpritePtr s = twoTone();
    // Negative x scale mirrors: red ends up on the right.
    dev->drawSprite(*s, Affine2D::translation({60, 10}) * Affine2D::scaling({-40, 20}));
    Image img = dev->readPixels();
    EXPECT_TRUE(near(px(img, 50, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(img, 30, 20), {0, 0, 255, 255}));
    // A shear slants the quad: its bottom edge shifts right by 20.
    dev->beginFrame(Color(0, 0, 0, 1));
    dev->drawSprite(*s, Affine2D{40, 0, 20, 20, 10, 40});
    img = dev->readPixels();
    EXPECT_TRUE(near(px(img, 12, 41), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(img, 12, 58), {0, 0, 0, 255}));
    EXPECT_TRUE(near(px(img, 64, 55), {0, 0, 255, 255}));
    EXPECT_TRUE(near(px(img, 64, 45), {0, 0, 0, 255}));  // right of the slanted edge
}

TEST_F(Offscreen, TintAndAdditiveBlend) {
    SpritePtr white = solid(Color(1, 1, 1, 1));
    dev->beginFrame(Color::bytes(100, 0, 0));
    dev->drawSprite(*white, Rect{0, 0, 20, 20}, Color(0, 1, 0, 0.5f));
    dev->drawSprite(*white, Rect{40, 0, 20, 20}, Color(0, 0, 1, 0.5f), BlendMode::Additive);
    Image img = dev->readPixels();
    EXPECT_TRUE(near(px(img, 10, 10), {50, 128, 0, 255}));
    EXPECT_TRUE(near(px(img, 50, 10), {100, 0, 128, 255}));
}

TEST_F(Offscreen, FilledImagesShowTheirAmount) {
    SpritePtr s = solid(Color(1, 1, 1, 1), 20, 20);
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Vec2 filled, empty;  // offsets inside the 40x40 rect
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.5f, {10, 20}, {30, 20}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {35, 20}, {25, 20}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {20, 30}, {20, 10}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {20, 10}, {20, 30}},
        // Half a turn clockwise from the top covers the right half.
        {FillMethod::Radial360, FillOrigin::Top, 0.5f, {30, 10}, {10, 10}},
        {FillMethod::Radial360, FillOrigin::Top, 0.75f, {10, 30}, {10, 10}},
    };
    for (const Case& c : cases) {
        dev->beginFrame(Color(0, 0, 0, 1));
        dev->drawSpriteFilled(*s, {30, 20, 40, 40}, c.method, c.amount, c.origin);
        Image img = dev->readPixels();
        Vec2 f = c.filled + Vec2{30, 20}, e = c.empty + Vec2{30, 20};
        EXPECT_EQ(px(img, int(f.x), int(f.y))[0], 255) << int(c.method) << " " << c.amount;
        EXPECT_EQ(px(img, int(e.x), int(e.y))[0], 0) << int(c.method) << " " << c.amount;
    }
    // Half-fill covers half the area.
    dev->beginFrame(Color(0, 0, 0, 1));
    dev->drawSpriteFilled(*s, {30, 20, 40, 40}, FillMethod::Radial360, 0.5f, FillOrigin::Left, {},
                          false);
    Image img = dev->readPixels();
    int lit = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 30; x < 70; ++x) lit += px(img, x, y)[0] > 128;
    EXPECT_NEAR(lit, 800, 40);
}

TEST_F(Offscreen, TrianglesInterpolateVertexColours) {
    std::vector<Vertex> v{{{0, 0}, Color(1, 0, 0, 1), {}},
                          {{100, 0}, Color(0, 0, 1, 1), {}},
                          {{100, 80}, Color(0, 0, 1, 1), {}},
                          {{0, 80}, Color(1, 0, 0, 1), {}}};
    dev->drawTriangles(nullptr, v, {0, 1, 2, 0, 2, 3});
    Image img = dev->readPixels();
    EXPECT_TRUE(near(px(img, 2, 40), {250, 0, 5, 255}, 6));
    EXPECT_TRUE(near(px(img, 50, 40), {128, 0, 128, 255}, 4));
    EXPECT_TRUE(near(px(img, 97, 40), {5, 0, 250, 255}, 6));
    // The shared diagonal is drawn once: no brighter seam with half-transparent colour.
    for (Vertex& x : v) x.color = Color(1, 1, 1, 0.5f);
    dev->beginFrame(Color(0, 0, 0, 1));
    dev->drawTriangles(nullptr, v, {0, 1, 2, 0, 2, 3});
    img = dev->readPixels();
    for (int x = 5; x < 95; x += 7) EXPECT_NEAR(px(img, x, x * 80 / 100)[0], 128, 2) << x;
    // Bad indices draw nothing rather than read past the vertices.
    dev->beginFrame(Color(0, 0, 0, 1));
    dev->drawTriangles(nullptr, v, {0, 1, 9});
    EXPECT_EQ(px(dev->readPixels(), 60, 10)[0], 0);
}

TEST_F(Offscreen, TexturedTrianglesSample) {
    SpritePtr s = twoTone();
    std::vector<Vertex> v{{{0, 0}, Color(1, 1, 1, 1), {0, 0}},
                          {{100, 0}, Color(1, 1, 1, 1), {1, 0}},
                          {{100, 80}, Color(1, 1, 1, 1), {1, 1}},
                          {{0, 80}, Color(1, 1, 1, 1), {0, 1}}};
    dev->drawTriangles(s.get(), v, {0, 1, 2, 0, 2, 3});
    Image img = dev->readPixels();
    EXPECT_TRUE(near(px(img, 20, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(img, 80, 40), {0, 0, 255, 255}));
}

TEST_F(Offscreen, ClipRectLimitsDrawing) {
    SpritePtr white = solid(Color(1, 1, 1, 1));
    dev->setClipRect({10, 10, 20, 20});
    dev->drawSprite(*white, Rect{0, 0, 100, 80});
    dev->fillRect({0, 0, 100, 80}, Color(0, 1, 0, 1));
    dev->clearClipRect();
    dev->fillRect({90, 70, 10, 10}, Color(0, 0, 1, 1));
    Image img = dev->readPixels();
    EXPECT_TRUE(near(px(img, 15, 15), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(near(px(img, 35, 15), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(near(px(img, 95, 75), {0, 0, 255, 255}, 0));
}

TEST_F(Offscreen, TextDrawsAndIsCached) {
    TextOptions opt;
    opt.sizePx = 24;
    opt.align = kAlignCenter;
    dev->drawText(parseRichText("<color=#ff0000>分</color>数"), {0, 0, 100, 80}, opt);
    Image img = dev->readPixels();
    int red = 0, white = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            Px p = px(img, x, y);
            red += p[0] > 200 && p[1] < 60;
            white += p[0] > 200 && p[1] > 200;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, 20);
    EXPECT_EQ(dev->textTextureCount(), 2u);
    for (int i = 1; i <= 3; ++i) {
        dev->beginFrame(Color(0, 0, 0, 1));
        dev->drawText("分", {0, 0, 100, 80}, opt, Color(0, 1, 0, 0.3f * float(i)));  // fading
        dev->endFrame();
    }
    EXPECT_EQ(dev->textTextureCount(), 2u);  // one texture serves every colour and alpha
    opt.outlineWidth = 2;
    dev->drawText("分", {0, 0, 100, 80}, opt, Color(0, 1, 0, 1));
    EXPECT_EQ(dev->textTextureCount(), 3u);  // outlined text is its own texture
}

TEST_F(Offscreen, TexturesFollowTheirSprites) {
    SpritePtr a = solid(Color(1, 0, 0, 1));
    SpritePtr b = solid(Color(0, 1, 0, 1));
    dev->drawSprite(*a, Rect{0, 0, 10, 10});
    dev->drawSprite(*b, Rect{0, 0, 10, 10});
    dev->drawSprite(*a, Rect{20, 0, 10, 10});
    EXPECT_EQ(dev->textureCount(), 2u);
    a.reset();  // freed: its texture goes at the next frame
    dev->beginFrame(Color(0, 0, 0, 1));
    EXPECT_EQ(dev->textureCount(), 1u);
    dev->forget(b->id);
    EXPECT_EQ(dev->textureCount(), 0u);
    // Over budget, textures not drawn this frame make way.
    dev->setTextureBudget(16 * 16 * 4 * 2);
    std::vector<SpritePtr> many;
    for (int i = 0; i < 5; ++i) {
        many.push_back(solid(Color(1, 1, 1, 1)));
        dev->beginFrame(Color(0, 0, 0, 1));
        dev->drawSprite(*many.back(), Rect{0, 0, 10, 10});
    }
    EXPECT_LE(dev->textureBytes(), size_t(16 * 16 * 4 * 2));
}

TEST_F(Offscreen, TexturesNotDrawnForAWhileGo) {
    SpritePtr shown = solid(Color(1, 0, 0, 1));
    SpritePtr closed = solid(Color(0, 1, 0, 1));  // still alive, as the art cache keeps it
    dev->drawSprite(*closed, Rect{0, 0, 10, 10});
    for (int i = 0; i < 700; ++i) {
        dev->beginFrame(Color(0, 0, 0, 1));
        dev->drawSprite(*shown, Rect{0, 0, 10, 10});
        if (i == 100) {
            EXPECT_EQ(dev->textureCount(), 2u) << "a second and a half away is not yet a while";
        }
    }
    EXPECT_EQ(dev->textureCount(), 1u);
    dev->drawSprite(*closed, Rect{20, 0, 10, 10});  // shown again: uploaded again
    EXPECT_TRUE(near(px(dev->readPixels(), 25, 5), {0, 255, 0, 255}, 0));
}

// A line not drawn for a few seconds goes, well within the budget: a score counting up
// no longer keeps the cache full. Drawn again, it is the same picture.
TEST_F(Offscreen, TextNotDrawnForAWhileGoes) {
    TextOptions opt;
    opt.sizePx = 24;
    dev->beginFrame(Color(0, 0, 0, 1));
    dev->drawText("12", {0, 0, 100, 40}, opt, Color(1, 1, 1, 1));
    dev->endFrame();
    Image first = dev->readPixels();
    for (int i = 0; i < 400; ++i) {
        dev->beginFrame(Color(0, 0, 0, 1));
        dev->drawText("34", {0, 40, 100, 40}, opt, Color(1, 1, 1, 1));
        dev->endFrame();
        if (i == 100) {
            EXPECT_EQ(dev->textTextureCount(), 2u) << "two seconds away is not yet a while";
        }
    }
    EXPECT_EQ(dev->textTextureCount(), 1u);
    dev->beginFrame(Color(0, 0, 0, 1));
    dev->drawText("12", {0, 0, 100, 40}, opt, Color(1, 1, 1, 1));
    dev->endFrame();
    EXPECT_TRUE(dev->readPixels().pixels == first.pixels);
}

TEST_F(Offscreen, ReadsPartsAndMakesSprites) {
    dev->fillRect({0, 40, 100, 40}, Color(0, 0, 1, 1));
    Image band = dev->readPixels({0, 30.7f, 100.9f, 20.9f});
    ASSERT_EQ(band.width, 100);
    ASSERT_EQ(band.height, 20);
    EXPECT_TRUE(near(px(band, 5, 5), {0, 0, 0, 255}, 0));     // row 35
    EXPECT_TRUE(near(px(band, 5, 15), {0, 0, 255, 255}, 0));  // row 45
    Image outside = dev->readPixels({90, 70, 20, 20});
    EXPECT_TRUE(near(px(outside, 5, 5), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(px(outside, 15, 15), {0, 0, 0, 0}, 0));  // beyond the frame
    EXPECT_TRUE(dev->readPixels({0, 0, 0, 10}).empty());
    SpritePtr shot = dev->readToSprite({0, 0, 100, 80});
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->id, 0u);
    EXPECT_EQ(shot->image.width, 100);
}

TEST_F(Offscreen, ResizeKeepsWorking) {
    SpritePtr s = solid(Color(1, 1, 1, 1));
    dev->drawSprite(*s, Rect{0, 0, 10, 10});
    dev->resize(30, 20);
    EXPECT_EQ(dev->width(), 30);
    EXPECT_EQ(dev->textureCount(), 0u);
    dev->beginFrame(Color(0, 0, 0, 1));
    dev->drawSprite(*s, Rect{0, 0, 10, 10});
    Image img = dev->readPixels();
    EXPECT_EQ(img.width, 30);
    EXPECT_TRUE(near(px(img, 5, 5), {255, 255, 255, 255}, 0));
}

// A frame of every kind of drawing, with translucent colours so any difference in
// blending or channel order shows.
void drawMixedFrame(GfxDevice& dev, const Sprite& sprite) {
    dev.beginFrame(Color(0.1f, 0.2f, 0.3f, 1));
    dev.fillRect({5, 5, 40, 30}, Color(1, 0.5f, 0, 0.6f));
    dev.drawSprite(sprite,
                   Affine2D::translation({50, 20}) * Affine2D::rotation(0.4f) *
                       Affine2D::unitToRect({-20, -10, 40, 20}),
                   Color(1, 1, 1, 0.8f));
    dev.drawTriangles(nullptr,
                      {{{10, 60}, Color(1, 0, 0, 1), {}},
                       {{90, 50}, Color(0, 1, 0, 0.5f), {}},
                       {{50, 75}, Color(0, 0, 1, 1), {}}},
                      {});
    dev.setClipRect({0, 0, 60, 80});
    TextOptions opt;
    opt.sizePx = 20;
    dev.drawText("Ab", {0, 40, 100, 30}, opt, Color(1, 1, 0, 0.9f));
    dev.clearClipRect();
}

// The device keeps a sprite's shaded picture while it is drawn the same way: every frame
// must come out exactly as a fresh device draws it, whatever moved, changed or was cut.
TEST(KeptSprites, DrawLikeFreshOnes) {
    Image glass(48, 40);  // translucent and uneven, so every bilinear mix shows
    for (int y = 0; y < glass.height; ++y)
        for (int x = 0; x < glass.width; ++x) {
            uint8_t* p = glass.at(x, y);
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 6), p[2] = uint8_t((x * y) & 0xFF);
            p[3] = uint8_t(60 + (x + y) % 150);
        }
    SpritePtr a = Sprite::make("glass", glass);
    SpritePtr b = twoTone();
    struct Draw {
        const Sprite* sprite;
        Affine2D xf;
        Color tint = {};
        BlendMode blend = BlendMode::Alpha;
        std::optional<Rect> uv = {};
    };
    struct Step {
        const char* what;
        std::vector<Draw> draws;
        std::optional<Rect> clip = {};
    };
    // Scaled a little over 1:1 (as the trough behind the balls), turned, mirrored, added.
    const Draw big{a.get(), Affine2D::unitToRect({3.3f, 4.6f, 48.5f, 40.4f})};
    const Draw turned{b.get(), Affine2D::translation({60, 40}) * Affine2D::rotation(0.3f) *
                                   Affine2D::unitToRect({-15, -8, 30, 16})};
    const Draw mirrored{a.get(), Affine2D::translation({95, 50}) * Affine2D::scaling({-30, 25})};
    const Draw glow{b.get(), Affine2D::unitToRect({20, 30, 25, 25}), Color(1, 1, 1, 0.55f),
                    BlendMode::Additive};
    auto moved = [](Draw d, Vec2 by) { return d.xf = Affine2D::translation(by) * d.xf, d; };
    auto tinted = [](Draw d, Color c) { return d.tint = c, d; };
    auto part = [](Draw d, Rect uv) { return d.uv = uv, d; };
    // Each state is held for three frames: drawn fresh, then kept, then drawn from what was
    // kept, so every change meets a kept picture.
    const std::vector<Step> states = {
        {"start", {big, turned, mirrored, glow}},
        {"one moved a quarter pixel", {moved(big, {0.25f, 0}), turned, mirrored, glow}},
        {"cut by a clip", {moved(big, {0.25f, 0}), turned, mirrored, glow}, Rect{10, 10, 50, 45}},
        {"clip gone", {moved(big, {0.25f, 0}), turned, mirrored, glow}},
        {"tint and part change",
         {tinted(moved(big, {0.25f, 0}), Color(1, 0.5f, 1, 0.7f)), turned,
          part(mirrored, {0, 0, 0.5f, 1}), glow}},
        {"turned one gone, the glow twice", {big, mirrored, glow, glow}},
        {"all back", {big, turned, mirrored, glow}},
    };
    auto draw = [&](GfxDevice& gfx, const Step& s) {
        gfx.beginFrame({0.3f, 0.5f, 0.2f, 1});
        if (s.clip) gfx.setClipRect(*s.clip);
        for (const Draw& d : s.draws) gfx.drawSprite(*d.sprite, d.xf, d.tint, d.blend, d.uv);
        gfx.endFrame();
        return gfx.readPixels();
    };
    std::unique_ptr<GfxDevice> kept = GfxDevice::createOffscreen(100, 80);
    ASSERT_NE(kept, nullptr);
    for (const Step& s : states)
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(std::string(s.what) + ", frame " + std::to_string(frame));
            std::unique_ptr<GfxDevice> fresh = GfxDevice::createOffscreen(100, 80);
            Image got = draw(*kept, s), want = draw(*fresh, s);
            ASSERT_EQ(got.pixels, want.pixels);
        }
}

// Sprite pictures stay within a frame's worth of bytes (what does not fit is drawn fresh),
// offscreen and in a window alike.
TEST(KeptSprites, StayWithinTheirBudget) {
    std::vector<SpritePtr> sheets;
    for (int i = 0; i < 6; ++i) {
        Image img(30, 30);
        Painter(img).fillRect({0, 0, 30, 30}, Color(0.2f * float(i), 0.5f, 1, 0.5f));
        sheets.push_back(Sprite::make("sheet", std::move(img)));
    }
    auto draw = [&](GfxDevice& gfx) {
        gfx.beginFrame({0, 0, 0, 1});
        Rect half{0, 0, float(gfx.width() / 2), float(gfx.height())};
        for (const SpritePtr& s : sheets) gfx.drawSprite(*s, half);
        return gfx.readPixels();
    };
    // A window keeps them as an offscreen frame does, within the budget it tells.
    std::unique_ptr<GfxDevice> window = GfxDevice::createSoftwareWindowLike(100, 80);
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(draw(*window).pixels, draw(*GfxDevice::createSoftwareWindowLike(100, 80)).pixels);
    EXPECT_GE(window->keptPictureBytes(), size_t(6) * 50 * 80 * 4);
    EXPECT_EQ(window->spritePictureBudget(), size_t(4) << 20);
    EXPECT_EQ(GfxDevice::createSdlDrawnOffscreen(100, 80)->spritePictureBudget(), 0u);
    for (auto [w, h, fit] : {std::tuple{100, 80, 6}, std::tuple{1600, 1200, 1}}) {
        std::unique_ptr<GfxDevice> kept = GfxDevice::createOffscreen(w, h);
        for (int frame = 0; frame < 3; ++frame) {
            Image got = draw(*kept);
            ASSERT_EQ(got.pixels, draw(*GfxDevice::createOffscreen(w, h)).pixels);
        }
        // The budget's floor of 4 MB takes every sheet of the small frame; the large
        // frame's own size takes one half-frame sheet (each picture also lists its rows).
        const size_t sheetBytes = size_t(w / 2) * size_t(h) * 4;
        EXPECT_GE(kept->keptPictureBytes(), size_t(fit) * sheetBytes) << w;
        EXPECT_LE(kept->keptPictureBytes(), size_t(fit) * (sheetBytes + size_t(h) * 32)) << w;
    }
    // Balls have a budget of their own: a backdrop filling the sprites' (all but 8 KB of
    // it) leaves them kept.
    std::unique_ptr<GfxDevice> kept = GfxDevice::createOffscreen(1024, 1024);
    SphereShade ball;
    ball.center = {500, 500}, ball.radius = {40, 40}, ball.color = Color(1, 0.5f, 0, 1);
    for (int frame = 0; frame < 3; ++frame) {
        kept->beginFrame({0, 0, 0, 1});
        kept->drawSprite(*sheets[0], Rect{0, 0, 1024, 1015});
        kept->drawSphere(nullptr, ball);
    }
    EXPECT_GT(kept->keptPictureBytes(), size_t(1024) * 1016 * 4 + 15000);
}

// A window whose renderer is SDL's software one draws exactly what an offscreen frame
// shows, at any size it is resized to.
TEST(SoftwareWindowLike, DrawsTheOffscreenFrameAtEverySize) {
    SpritePtr s = twoTone();
    auto off = GfxDevice::createOffscreen(100, 80);
    auto win = GfxDevice::createSoftwareWindowLike(100, 80);
    ASSERT_NE(off, nullptr);
    ASSERT_NE(win, nullptr);
    for (auto [w, h] : {std::pair{100, 80}, std::pair{64, 90}}) {
        off->resize(w, h);
        win->resize(w, h);
        drawMixedFrame(*off, *s);
        drawMixedFrame(*win, *s);
        Image a = off->readPixels(), b = win->readPixels();
        ASSERT_EQ(b.width, w);
        EXPECT_TRUE(a.pixels == b.pixels) << w << "x" << h;
        win->endFrame();
        EXPECT_TRUE(win->readPixels().pixels == b.pixels) << "presenting keeps the frame";
        EXPECT_EQ(win->textureCount(), 1u);
    }
}

// A scene of a few layers: dots that move, fade and now and then go (what a board with its
// aim dots shows from frame to frame), a ball and triangles that move once, a text that
// changes once, over sprites that stay.
void drawScene(GfxDevice& dev, const Sprite& backdrop, const Sprite& dot, int t) {
    dev.fillRect({0, 0, 400, 300}, Color(0.9f, 0.8f, 0.7f, 1));
    // Each drawn twice alike: the second is drawn afresh every frame (its picture's place
    // is taken), upright and turned, under whatever changes.
    for (int twice = 0; twice < 2; ++twice) {
        dev.drawSprite(backdrop, Rect{3.3f, 2.6f, 370.37f, 283.9f}, Color(1, 1, 1, 0.4f));
        dev.drawSprite(backdrop,
                       Affine2D::translation({45, 40}) * Affine2D::rotation(0.3f) *
                           Affine2D::unitToRect({-40, -30, 80, 60}),
                       Color(1, 1, 1, 0.5f));
    }
    dev.setClipRect({0, 0, 170, 80});
    for (int i = 0; i < 4; ++i)
        if ((i + t) % 5 != 0)  // one dot goes now and then: the list grows and shrinks
            dev.drawSprite(dot, Rect{140.5f, 5.25f + float(i * 15 + t) * 0.75f, 36, 36},
                           Color(1, 1, 1, 0.9f - 0.1f * float(t % 3)));
    dev.clearClipRect();
    SphereShade ball;
    ball.center = {t < 3 ? 20.0f : 21.5f, 55}, ball.radius = {12, 12};
    ball.color = Color(0.3f, 0.6f, 1, 1);
    dev.drawSphere(nullptr, ball);
    dev.drawTriangles(nullptr,
                      {{{60, 60}, Color(1, 0, 0, 1), {}},
                       {{95, t < 7 ? 50.0f : 52.5f}, Color(0, 1, 0, 0.5f), {}},
                       {{80, 78}, Color(0, 0, 1, 1), {}}},
                      {});
    TextOptions opt;
    opt.sizePx = 14;
    dev.drawText(t < 6 ? "12" : "13", {60, 2, 40, 20}, opt, Color(0.2f, 0.1f, 0, 1));
}

// A window frame that shows nothing new is neither drawn nor shown; one that changes in a
// part is drawn again in that part only, and must hold exactly what the whole frame drawn
// afresh holds.
TEST(FramesIfNew, DrawOnlyWhatChangedAndMatchAFreshFrame) {
    // Texels that differ everywhere, so any rounding of where a read falls shows.
    Image uneven(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            uint8_t* p = uneven.at(x, y);
            const int a = 128 + (x * y) % 128;
            p[0] = uint8_t((x * 7 + y * 3) % (a + 1)), p[1] = uint8_t((x * x + y) % (a + 1));
            p[2] = uint8_t((y * 11) % (a + 1)), p[3] = uint8_t(a);
        }
    SpritePtr backdrop = Sprite::make("uneven", std::move(uneven));
    SpritePtr dot = solid(Color(0.1f, 0.7f, 0.2f, 0.8f), 8, 8);
    // The frame is larger than the scene: what changes is small enough to draw alone.
    auto win = GfxDevice::createSoftwareWindowLike(400, 300);
    ASSERT_NE(win, nullptr);
    // Frames 0..9 step everything in turn; each is shown twice (the second time it is the
    // same) and the text changes once (a whole frame).
    for (int t = 0; t < 10; ++t) {
        for (int again = 0; again < 2; ++again) {
            const uint64_t drawn = win->frameCount();
            win->beginFrameIfNew(Color(0, 0, 0, 1));
            drawScene(*win, *backdrop, *dot, t);
            const bool isNew = win->drawFrameIfNew();
            EXPECT_EQ(isNew, again == 0) << t;
            EXPECT_EQ(win->frameCount(), drawn + (isNew ? 1 : 0));
            if (isNew) win->endFrame();
        }
        auto fresh = GfxDevice::createSoftwareWindowLike(400, 300);
        fresh->beginFrame(Color(0, 0, 0, 1));
        drawScene(*fresh, *backdrop, *dot, t);
        ASSERT_TRUE(win->readPixels().pixels == fresh->readPixels().pixels) << "frame " << t;
    }
    // Asked to, the same frame is drawn again; a sprite without an id, which may have
    // changed under the same address, is drawn at once.
    win->redrawNext();
    win->beginFrameIfNew(Color(0, 0, 0, 1));
    drawScene(*win, *backdrop, *dot, 9);
    EXPECT_TRUE(win->drawFrameIfNew());
    win->endFrame();
    Sprite anonymous = *dot;
    anonymous.id = 0;
    const uint64_t before = win->frameCount();
    win->beginFrameIfNew(Color(0, 0, 0, 1));
    drawScene(*win, *backdrop, *dot, 9);
    win->drawSprite(anonymous, Rect{0, 0, 10, 10});
    EXPECT_EQ(win->frameCount(), before + 1) << "begun at the sprite without an id";
    win->fillRect({90, 70, 10, 10}, Color(1, 1, 1, 1));
    EXPECT_TRUE(win->drawFrameIfNew());
    EXPECT_TRUE(near(px(win->readPixels(), 95, 75), {255, 255, 255, 255}, 0));
    win->endFrame();
}

#ifdef __GLIBC__
// Such a window draws right in the window's surface: it holds no frame of its own (a frame
// in memory and the texture it was uploaded to were 8 MB of a 750 x 1334 window).
TEST(SoftwareWindowLike, HoldsNoFrameBesidesTheWindows) {
    auto held = [] {
        struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const size_t frame = size_t(750) * 1334 * 4, before = held();
    auto win = GfxDevice::createSoftwareWindowLike(750, 1334);
    ASSERT_NE(win, nullptr);
    win->beginFrame(Color(0.2f, 0.4f, 0.6f, 1));
    win->endFrame();
    EXPECT_LT(held() - before, frame * 3 / 2);
    EXPECT_TRUE(near(px(win->readPixels(), 5, 5), {51, 102, 153, 255}, 1)) << "shown, and kept";
}
#endif

// Frames drawn through SDL read back through SDL's own conversion; frames drawn in memory
// are converted directly: both give the same bytes, inside the frame and beyond it.
TEST(SdlDrawnOffscreen, ReadsBackTheSameBytesAsOffscreen) {
    auto off = GfxDevice::createOffscreen(100, 80);
    auto sdl = GfxDevice::createSdlDrawnOffscreen(100, 80);
    ASSERT_NE(sdl, nullptr);
    for (GfxDevice* d : {off.get(), sdl.get()}) {
        d->beginFrame(Color(0.1f, 0.2f, 0.3f, 0.5f));
        d->fillRect({5, 5, 60, 30}, Color(1, 0.5f, 0.25f, 0.6f));
        TextOptions opt;
        opt.sizePx = 20;
        d->drawText("Ab", {0, 40, 100, 30}, opt, Color(1, 1, 0, 0.9f));
    }
    for (Rect r : {Rect{0, 0, 100, 80}, Rect{-10, 30, 50, 70}})
        EXPECT_TRUE(off->readPixels(r).pixels == sdl->readPixels(r).pixels);
}

}  // namespace
}  // namespace eng
