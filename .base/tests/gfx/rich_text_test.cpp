/*
 * Checks the parser that turns colour markup into runs of text with one colour each. A table pairs
 * markup with the runs it must give, and two further tests cover alpha and garbage input. The rule
 * behind the table is that a valid opening tag disappears only together with its closing tag;
 * anything else stays in the text as typed, in the colour around it.
 */
#include <gtest/gtest.h>

#include "engine/text.h"

namespace eng {
namespace {

constexpr Color kBase{1, 1, 1, 1};

Color hex(int r, int g, int b, int a = 255) {
    return Color::bytes(r, g, b, a);
}

struct ParseCase {
    const char* name;
    const char* markup;
    std::vector<TextRun> want;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, GivesRuns) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(parseRichText(c.markup, kBase), c.want) << c.markup;
}

// The case names become part of the test names, so gtest needs them to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"Plain", "hello 你好", {{"hello 你好", kBase}}}, ParseCase{"Empty", "", {}},
        ParseCase{"OneTag",
                  "a<color=#ff0000>b</color>c",
                  {{"a", kBase}, {"b", hex(255, 0, 0)}, {"c", kBase}}},
        ParseCase{"Nested",
                  "<color=#5275ae>x<color=#335799>y</color>z</color>",
                  {{"x", hex(0x52, 0x75, 0xae)},
                   {"y", hex(0x33, 0x57, 0x99)},
                   {"z", hex(0x52, 0x75, 0xae)}}},
        ParseCase{"WithAlpha", "<color=#00FF0080>g</color>", {{"g", hex(0, 255, 0, 0x80)}}},
        ParseCase{"Unclosed", "<color=#ff0000>red", {{"<color=#ff0000>red", kBase}}},
        ParseCase{"UnclosedOuter",
                  "<color=#ff0000>a<color=#00ff00>b</color>",
                  {{"<color=#ff0000>a", kBase}, {"b", hex(0, 255, 0)}}},
        ParseCase{"BadHex", "<color=#ggg000>x</color>", {{"<color=#ggg000>x</color>", kBase}}},
        ParseCase{"ShortHex", "<color=#fff>x</color>", {{"<color=#fff>x</color>", kBase}}},
        ParseCase{"StrayClose", "a</color>b", {{"a</color>b", kBase}}},
        ParseCase{"UnknownTag", "<b>bold</b> <size=3>", {{"<b>bold</b> <size=3>", kBase}}},
        ParseCase{"EmptyTagged", "<color=#ff0000></color>x", {{"x", kBase}}},
        ParseCase{"TruncatedTag", "x<color=#ff00", {{"x<color=#ff00", kBase}}},
        ParseCase{"SameColourMerges",
                  "<color=#ff0000>a</color><color=#ff0000>b</color>",
                  {{"ab", hex(255, 0, 0)}}}),
    [](const ::testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

TEST(RichText, TagAlphaMultipliesTheBaseAlpha) {
    auto runs = parseRichText("<color=#ff000080>a</color>b", Color(1, 1, 1, 0.5f));
    ASSERT_EQ(runs.size(), 2u);
    // Hex 80 is 128, so the run's alpha is 0.5 * 128 / 255, about 0.25.
    EXPECT_NEAR(runs[0].color.a, 0.5f * 128 / 255.0f, 1e-6);
    EXPECT_EQ(runs[1].color, Color(1, 1, 1, 0.5f));
}

TEST(RichText, ArbitraryBytesNeverCrash) {
    // Deterministic garbage built from tag fragments and invalid UTF-8.
    const char* parts[] = {"<color=#", "ff00ff",   ">", "</color>", "<",
                           "\xff",     "\xe4\xb8", "a", "#"};
    // A fixed seed makes a failing round come back on the next run.
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string s;
        for (int i = 0; i < 12; ++i) {
            // The unsigned product wraps at 32 bits, which the generator relies on. The index is
            // taken from bit 16 upwards because the low bits of such a generator repeat after a
            // few steps.
            state = state * 1664525u + 1013904223u;
            s += parts[(state >> 16) % 9];
        }
        std::string joined;
        for (const TextRun& r : parseRichText(s)) joined += r.text;
        // Only matched tags disappear, so the text never grows.
        EXPECT_LE(joined.size(), s.size());
    }
}

}  // namespace
}  // namespace eng
