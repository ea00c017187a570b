/*
 * Checks that a written PNG holds the right size and pixels, by loading it with SDL_image instead
 * of the engine, and that sprites get rising ids and a world size. A failed write returns false
 * and fills the error string, if the caller passed one.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/image.h"

namespace eng {
namespace {

TEST(WritePng, RoundTripsSizeAndPixels) {
    Image img(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(x * 30), p[1] = uint8_t(y * 50), p[2] = 200,
            p[3] = uint8_t(255 - x * 20);
        }
    std::string path = (std::filesystem::temp_directory_path() / "mf_gfx_roundtrip.png").string();
    std::string err;
    ASSERT_TRUE(writePng(img, path, &err)) << err;
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 7);
    EXPECT_EQ(s->h, 5);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Pixel (4, 3), found through pitch because a surface row may be longer than its pixels. It
    // was written as 4 * 30 = 120, 3 * 50 = 150 and 255 - 4 * 20 = 175.
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 3 * rgba->pitch + 4 * 4;
    EXPECT_EQ(p[0], 120);
    EXPECT_EQ(p[1], 150);
    EXPECT_EQ(p[3], 175);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::remove(path.c_str());
}

TEST(WritePng, ReportsFailures) {
    std::string err;
    EXPECT_FALSE(writePng(Image(), "/tmp/never.png", &err));
    EXPECT_FALSE(err.empty());
    err.clear();
    EXPECT_FALSE(writePng(Image(2, 2), "/nonexistent-dir/x.png", &err));
    EXPECT_FALSE(err.empty());
    Image lying(4, 4);
    lying.pixels.resize(8);  // fewer pixels than the size claims
    // The size calls for 64 bytes and only 8 are there.
    EXPECT_FALSE(writePng(lying, "/tmp/never.png", nullptr));
}

TEST(SpriteMake, IdsAreUniqueAndIncreasing) {
    auto a = Sprite::make("a", Image(1, 1));
    auto b = Sprite::make("b", Image(2, 2), 50);
    EXPECT_NE(a->id, 0u);
    EXPECT_GT(b->id, a->id);
    EXPECT_EQ(b->name, "b");
    // 2 pixels at 50 per unit are 0.04 units.
    EXPECT_EQ(b->worldSize(), Vec2(0.04f, 0.04f));
    // A non-positive scale would make world sizes infinite; it falls back to 100.
    EXPECT_EQ(Sprite::make("z", Image(1, 1), 0)->pixelsPerUnit, 100.0f);
}

}  // namespace
}  // namespace eng
