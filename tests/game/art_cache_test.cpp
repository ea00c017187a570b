#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scenes/art/art.h"
#include "scenes/art/screens_art.h"

namespace mf {
namespace {

constexpr size_t kSide = 64, kBytes = kSide * kSide * 4;  // each test picture: 16 kB

// Pictures that count their paintings, in a cache keeping two unused ones.
class ArtCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        art::setKeptBudget(2 * kBytes);
        for (const char* name : {"test/a", "test/b", "test/c", "test/d"})
            art::define(name, [this, name] {
                ++painted[name];
                return art::paint(name, int(kSide), int(kSide), [](eng::Painter&) {});
            });
    }
    void TearDown() override { art::setKeptBudget(art::kDefaultKeptBudget); }

    std::map<std::string, int> painted;
};

TEST_F(ArtCacheTest, UnusedPicturesBeyondTheBudgetGoLeastRecentlyAskedFirst) {
    for (const char* name : {"test/a", "test/b", "test/c"}) art::get(name);
    art::get("test/d");  // painting a fourth makes room: "a" was asked for longest ago
    for (const char* name : {"test/b", "test/c", "test/d"}) art::get(name);
    for (const char* name : {"test/b", "test/c", "test/d"}) EXPECT_EQ(painted[name], 1) << name;
    art::get("test/a");
    EXPECT_EQ(painted["test/a"], 2) << "painted again when asked for again";
}

TEST_F(ArtCacheTest, PicturesInUseStayWhateverTheBudget) {
    eng::SpritePtr a = art::get("test/a"), b = art::get("test/b");
    art::setKeptBudget(0);
    art::get("test/c");  // unused once returned
    art::get("test/d");  // so painting this lets it go
    EXPECT_EQ(art::get("test/a"), a);
    EXPECT_EQ(art::get("test/b"), b);
    EXPECT_EQ(painted["test/a"], 1);
    EXPECT_EQ(painted["test/b"], 1);
    art::get("test/c");
    EXPECT_EQ(painted["test/c"], 2);
}

// A picture let go and asked for again is painted again the same, pixel for pixel.
TEST_F(ArtCacheTest, APanelPaintedAgainIsTheSame) {
    eng::SpritePtr first = screens_art::levelUpPanel(1);
    ASSERT_TRUE(first);
    const eng::Image before = first->image;
    const uint64_t firstId = first->id;
    first.reset();
    art::setKeptBudget(0);
    eng::SpritePtr again = screens_art::levelUpPanel(1);
    ASSERT_TRUE(again);
    EXPECT_NE(again->id, firstId) << "the panel was let go";
    EXPECT_EQ(again->image.width, before.width);
    EXPECT_TRUE(again->image.pixels == before.pixels);
}

}  // namespace
}  // namespace mf
