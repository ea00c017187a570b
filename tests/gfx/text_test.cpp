#include "engine/text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/painter.h"

namespace eng {
namespace {

int opaqueCount(const Image& img) {
    int n = 0;
    for (size_t i = 3; i < img.pixels.size(); i += 4) n += img.pixels[i] > 128;
    return n;
}

// The text of each line, in order.
std::vector<std::string> lines(const TextLayout& l) {
    std::vector<std::string> out(size_t(l.lineCount));
    for (const PlacedRun& r : l.runs) out[size_t(r.line)] += r.text;
    return out;
}

TextLayout lay(const std::string& text, Rect box, TextOptions opt) {
    return RichTextLayout().layout({{text, Color{}}}, box, opt);
}

TEST(TextRender, ChineseTextDrawsGlyphs) {
    Image img(200, 60);
    Rect drawn = drawText(img, "合并数字 2048", 28, {100, 30}, Color(1, 1, 1, 1), kAlignCenter);
    EXPECT_GT(opaqueCount(img), 300);
    EXPECT_FALSE(drawn.empty());
    // Centred on the anchor.
    EXPECT_NEAR(drawn.center().x, 100, 3);
    EXPECT_NEAR(drawn.center().y, 30, 3);
}

TEST(TextRender, OutlineAndShadowReachFurther) {
    Image plain(200, 80), outlined(200, 80);
    drawText(plain, "最高分数", 30, {100, 40}, Color(1, 1, 1, 1), kAlignCenter);
    drawText(outlined, "最高分数", 30, {100, 40}, Color(1, 1, 1, 1), kAlignCenter, 3,
             Color(0, 0, 0, 1));
    EXPECT_GT(opaqueCount(outlined), opaqueCount(plain) * 3 / 2);
    // The fill stays on top of the outline.
    Image shadowed(200, 80);
    Painter p(shadowed);
    TextStyle s;
    s.sizePx = 30;
    s.align = kAlignCenter;
    s.shadowColor = Color(0, 0, 0, 1);
    s.shadowOffset = {0, 10};
    p.drawText("一", {100, 40}, s);
    int whiteRow = -1, darkRow = -1;
    for (int y = 0; y < 80; ++y) {
        const uint8_t* c = shadowed.at(100, y);
        if (c[3] > 200 && c[0] > 200 && whiteRow < 0) whiteRow = y;
        if (c[3] > 200 && c[0] < 60) darkRow = y;
    }
    ASSERT_GE(whiteRow, 0);
    EXPECT_GT(darkRow, whiteRow + 5);  // the shadow falls below the glyph
}

TEST(TextMeasure, GrowsWithTextAndLines) {
    Vec2 one = measureText("2048", 32);
    Vec2 two = measureText("20482048", 32);
    EXPECT_GT(one.x, 30);
    EXPECT_NEAR(two.x, 2 * one.x, 4);
    EXPECT_GT(measureText("a\nb", 32).y, one.y * 1.8f);
    EXPECT_EQ(measureText("", 32), Vec2(0, 0));
    EXPECT_GT(measureText("大", 64).x, measureText("大", 32).x * 1.8f);
}

TEST(TextLayout, AlignsLinesInTheBox) {
    TextOptions opt;
    opt.sizePx = 20;
    Rect box{10, 20, 300, 100};
    struct Case {
        TextAlign align;
        float wantLeft;  // of the line, given its width w: -1 = centred, -2 = right
        VAlign v;
    };
    float w = measureText("Score", 20).x;
    float h = lay("Score", box, opt).bounds.h;
    for (HAlign ha : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        for (VAlign va : {VAlign::Top, VAlign::Middle, VAlign::Bottom}) {
            opt.align = {ha, va};
            TextLayout l = lay("Score", box, opt);
            ASSERT_EQ(l.runs.size(), 1u);
            float x = ha == HAlign::Left ? 10 : ha == HAlign::Center ? 10 + (300 - w) / 2 : 310 - w;
            float y = va == VAlign::Top ? 20 : va == VAlign::Middle ? 20 + (100 - h) / 2 : 120 - h;
            EXPECT_NEAR(l.runs[0].pos.x, x, 0.5f);
            EXPECT_NEAR(l.runs[0].pos.y, y, 0.5f);
        }
    }
}

TEST(TextLayout, WrapsAtSpacesAndBetweenChineseCharacters) {
    TextOptions opt;
    opt.sizePx = 20;
    opt.wrap = true;
    float limit = measureText("merge the", 20).x + 2;
    TextLayout latin = lay("merge the balls now", {0, 0, limit, 200}, opt);
    EXPECT_EQ(lines(latin), (std::vector<std::string>{"merge the", "balls now"}));
    for (const PlacedRun& r : latin.runs) EXPECT_LE(r.pos.x + r.width, limit + 0.5f);

    float cjk = measureText("合并相同", 20).x + 1;
    TextLayout zh = lay("合并相同数字的球", {0, 0, cjk, 200}, opt);
    EXPECT_EQ(lines(zh), (std::vector<std::string>{"合并相同", "数字的球"}));

    // A full stop never starts a line: the character before it moves down too.
    TextLayout punct = lay("合并相同。好", {0, 0, cjk, 200}, opt);
    EXPECT_EQ(lines(punct), (std::vector<std::string>{"合并相", "同。好"}));

    // A word longer than the line is cut between letters.
    TextLayout cut = lay("abcdefghijklmnop", {0, 0, measureText("abcde", 20).x + 1, 200}, opt);
    ASSERT_GE(cut.lineCount, 3);
    EXPECT_EQ(lines(cut)[0], "abcde");

    // Explicit newlines always break, wrapping or not.
    opt.wrap = false;
    EXPECT_EQ(lines(lay("a\n\nb", {}, opt)), (std::vector<std::string>{"a", "", "b"}));
}

// A paragraph never ends in a line of one word (or one Chinese character) under a
// longer line: the word before it comes down too.
TEST(TextLayout, NoWordIsLeftAloneOnTheLastLine) {
    TextOptions opt;
    opt.sizePx = 20;
    opt.wrap = true;
    const struct {
        const char* text;
        const char* firstLineFits;  // the greedy first line, which would leave an orphan
        std::vector<std::string> want;
    } cases[] = {
        {"Press, move to aim, release to drop",
         "Press, move to aim, release to",
         {"Press, move to aim, release", "to drop"}},
        {"合并相同数字的球", "合并相同数字的", {"合并相同数字", "的球"}},
        {"merge the balls", "merge the", {"merge", "the balls"}},
    };
    for (const auto& c : cases) {
        const float limit = measureText(c.firstLineFits, 20).x + 2;
        EXPECT_EQ(lines(lay(c.text, {0, 0, limit, 200}, opt)), c.want) << c.text;
    }
}

TEST(TextLayout, RunsKeepTheirColoursAcrossLines) {
    TextOptions opt;
    opt.sizePx = 20;
    opt.wrap = true;
    auto runs = parseRichText("<color=#ff0000>red words</color> blue", Color(0, 0, 1, 1));
    float limit = measureText("red words", 20).x + 1;
    TextLayout l = RichTextLayout().layout(runs, {0, 0, limit, 100}, opt);
    ASSERT_EQ(l.lineCount, 2);
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_EQ(l.runs[0].text, "red words");
    EXPECT_EQ(l.runs[0].color, Color::bytes(255, 0, 0));
    EXPECT_EQ(l.runs[1].text, "blue");
    EXPECT_EQ(l.runs[1].line, 1);
}

TEST(TextLayout, BestFitShrinksUntilItFits) {
    TextOptions opt;
    opt.sizePx = 60;
    opt.bestFit = true;
    opt.minSizePx = 10;
    Rect box{0, 0, 120, 40};
    TextLayout l = lay("HIGHEST RECORD", box, opt);
    EXPECT_LT(l.sizePx, 60);
    EXPECT_GE(l.sizePx, 10);
    EXPECT_LE(l.bounds.w, box.w + 0.5f);
    EXPECT_LE(l.bounds.h, box.h + 0.5f);
    // One size bigger would not fit.
    opt.bestFit = false;
    opt.sizePx = float(l.sizePx + 1);
    TextLayout bigger = lay("HIGHEST RECORD", box, opt);
    EXPECT_TRUE(bigger.bounds.w > box.w + 0.5f || bigger.bounds.h > box.h + 0.5f);
    // Text that fits keeps the requested size.
    opt.bestFit = true;
    opt.sizePx = 20;
    EXPECT_EQ(lay("ok", box, opt).sizePx, 20);
}

TEST(FontCacheTest, MissingFontDrawsNothingAndSaysSoOnce) {
    LogCapture log;
    FontCache missing("/nonexistent/font.ttf");
    EXPECT_EQ(missing.font(20), nullptr);
    EXPECT_EQ(missing.font(30), nullptr);
    EXPECT_EQ(missing.measureWidth("abc", 20), 0);
    Image img(50, 50);
    Painter p(img, missing);
    EXPECT_TRUE(p.drawText("abc", {10, 10}, TextStyle{}).empty());
    EXPECT_EQ(opaqueCount(img), 0);
    int mentions = 0;
    for (const std::string& line : log.lines())
        mentions += line.find("cannot open font") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

TEST(FontCacheTest, KeepsAFewFacesAndRetunesTheOldest) {
    FontCache fonts;
    auto* a = fonts.font(20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(fonts.font(20), a);
    EXPECT_NE(fonts.font(20, 2), a);  // an outline takes a face of its own
    for (int s = 1; s <= int(FontCache::kMaxFaces) + 10; ++s) fonts.font(s);
    EXPECT_EQ(fonts.openCount(), FontCache::kMaxFaces);
    EXPECT_EQ(fonts.opens(), FontCache::kMaxFaces);
    EXPECT_NE(fonts.font(100000), nullptr);  // sizes clamp instead of failing
}

// What one text looks like through `fonts`: its pixels, line metrics, a width, and where a
// best-fit layout of it lands.
struct Drawn {
    std::vector<uint8_t> pixels;
    FontMetrics metrics;
    float width;
    int fitSize;
    std::vector<float> fitRuns;  // x, y and width of each placed run
};
Drawn drawWith(FontCache& fonts, int size, float outline) {
    Image img(260, 120);
    Painter p(img, fonts);
    TextStyle s;
    s.sizePx = float(size);
    s.align = kAlignCenter;
    s.outlineWidth = outline;
    s.outlineColor = Color(0.1f, 0.2f, 0.6f, 1);
    s.maxWidth = 200;
    p.drawText("Level 升级啦 2048", {130, 60}, s);
    TextOptions opt;
    opt.sizePx = float(size);
    opt.wrap = opt.bestFit = true;
    TextLayout fit =
        RichTextLayout(fonts).layout({{"最高纪录 HIGHEST RECORD", Color{}}}, {0, 0, 150, 60}, opt);
    Drawn d{img.pixels, fonts.metrics(size), fonts.measureWidth("Wg 合并", size), fit.sizePx, {}};
    for (const PlacedRun& r : fit.runs)
        d.fitRuns.insert(d.fitRuns.end(), {r.pos.x, r.pos.y, r.width});
    return d;
}

// A face retuned from size to size (and outline to outline) draws and measures exactly as
// a face opened at that size, also when one text needs more faces than are kept.
TEST(FontCacheTest, ARetunedFaceDrawsAsAFreshOne) {
    const std::pair<int, float> cases[] = {{24, 0}, {24, 2}, {60, 4},  {13, 0}, {60, 0}, {90, 6},
                                           {31, 0}, {24, 2}, {118, 8}, {7, 1},  {24, 0}, {42, 3}};
    FontCache retuned;
    for (auto [size, outline] : cases) {
        SCOPED_TRACE(testing::Message() << "size " << size << " outline " << outline);
        Drawn got = drawWith(retuned, size, outline);
        FontCache fresh;
        Drawn want = drawWith(fresh, size, outline);
        Image shown(260, 120);
        shown.pixels = got.pixels;
        EXPECT_GT(opaqueCount(shown), 100);
        EXPECT_TRUE(got.pixels == want.pixels);
        EXPECT_EQ(got.metrics.height, want.metrics.height);
        EXPECT_EQ(got.metrics.ascent, want.metrics.ascent);
        EXPECT_EQ(got.metrics.lineSkip, want.metrics.lineSkip);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.fitSize, want.fitSize);
        EXPECT_EQ(got.fitRuns, want.fitRuns);
        EXPECT_LE(retuned.openCount(), FontCache::kMaxFaces);
    }
    EXPECT_GT(retuned.retunes(), 0u);
}

}  // namespace
}  // namespace eng
