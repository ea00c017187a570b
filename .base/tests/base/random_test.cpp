/*
 * Holds the random generator to exact outputs and to the limits of its ranges. Raw draws are
 * checked apart from the mappings to ints and floats, so a failure shows which layer changed. Each
 * generator carries its own state and each draw moves it on, so the pinned values depend on the
 * order of calls.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

namespace eng {
namespace {

// The published PCG32 demo vector (seed 42, stream 54): proves the generator itself.
TEST(Random, MatchesReferencePcg32) {
    Random r(42, 54);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t e : expected) EXPECT_EQ(r.next(), e);
}

// Pinned outputs of the mappings: a change here changes every seeded game.
TEST(Random, SeedOneGivesPinnedSequence) {
    Random r(1);
    const int ints[] = {93, 69, 96, 64, 30, 76};
    for (int e : ints) EXPECT_EQ(r.range(0, 100), e);
    // Continues after the six ints above, so a draw added or removed there shifts all later
    // values. Nine digits identify a float exactly, hence EXPECT_EQ.
    EXPECT_EQ(r.value(), 0.129148617f);
    EXPECT_EQ(r.value(), 0.512724519f);
    EXPECT_EQ(r.value(), 0.177394941f);
    EXPECT_EQ(r.range(-5.0f, 5.0f), -4.80797768f);
    EXPECT_EQ(r.range(-5.0f, 5.0f), -1.3968358f);

    // This span is 3000000000, more than a signed 32-bit int can hold.
    Random wide(12345);
    const int wides[] = {572542171, 1189857988, 1472183817, 1159817492};
    for (int e : wides) EXPECT_EQ(wide.range(-1000000000, 2000000000), e);
}

TEST(Random, SeedRestartsAndStreamsDiffer) {
    Random a(7);
    uint32_t first[4];
    for (uint32_t& v : first) v = a.next();
    a.seed(7);
    for (uint32_t v : first) EXPECT_EQ(a.next(), v);

    Random other(7, 99);
    int same = 0;
    // Two streams may agree on a draw by chance, so only a match on all four fails.
    for (uint32_t v : first) same += other.next() == v;
    EXPECT_LT(same, 4);
}

TEST(Random, GlobalStartsWithSeedOne) {
    // Holds only while nothing in the process has drawn from rng() before this test.
    Random expected(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rng().next(), expected.next());
}

TEST(Random, IntRangeStaysInBounds) {
    struct Case {
        int a, b;
    };
    // The end is exclusive. From INT_MIN to INT_MAX the width overflows an int, and the last case
    // leaves just two possible results right below the limit.
    const Case cases[] = {{0, 1},
                          {0, 6},
                          {-3, 3},
                          {-100, -90},
                          {0, 1 << 30},
                          {INT_MIN, 0},
                          {INT_MIN, INT_MAX},
                          {INT_MAX - 2, INT_MAX}};
    Random r(3);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LT(v, c.b) << c.a << ".." << c.b;
        }
    }
}

TEST(Random, EmptyIntRangeGivesStart) {
    Random r(3);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, SmallIntRangeReachesEveryValue) {
    Random r(11);
    std::set<int> seen;
    // With six possible values, missing one in 1000 draws is next to impossible, and the fixed
    // seed makes the outcome repeatable.
    for (int i = 0; i < 1000; ++i) seen.insert(r.range(-2, 4));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));
}

TEST(Random, FloatsStayInClosedRange) {
    Random r(5);
    // Each starts at the opposite end of the range so that the draws can pull it into place.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);

    struct Case {
        float a, b;
    };
    // Float ranges include both ends and may be given in reverse, unlike int ranges. The wide one
    // would show rounding past an end, and equal ends must return that very value.
    const Case cases[] = {{-5, 5}, {2, 3}, {3, 2}, {1e-8f, 1e8f}, {-0.1f, -0.1f}};
    for (const Case& c : cases) {
        float mn = std::min(c.a, c.b), mx = std::max(c.a, c.b);
        for (int i = 0; i < 5000; ++i) {
            float v = r.range(c.a, c.b);
            ASSERT_GE(v, mn) << c.a << ".." << c.b;
            ASSERT_LE(v, mx) << c.a << ".." << c.b;
        }
    }
}

}  // namespace
}  // namespace eng
