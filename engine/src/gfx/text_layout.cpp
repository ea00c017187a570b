/*
 * Turns runs of UTF-8 text into positioned pieces, each a stretch of one line taken from a single
 * run. layoutAtSize decodes the runs into one flat array of characters, so breaking and measuring
 * work on indices across run borders; it then splits the array at newlines, wraps the paragraphs
 * and places the lines by alignment. Lines are half-open index ranges into that array, which the
 * measurer only borrows, so it must outlive both. layout calls layoutAtSize once, or repeatedly
 * when it searches for the best fitting size.
 */
#include <algorithm>
#include <cmath>

#include "engine/text.h"
#include "utf8.h"

namespace eng {
namespace {

// Keeps the way back to the source: the bytes begin..end of runs[run].text are copied out again
// for measuring and output, with no re-encoding.
struct Char {
    char32_t cp;
    uint32_t run;
    uint32_t begin, end;  // bytes within the run's text
};

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line, and that must not end one.
bool noBreakBefore(char32_t c) {
    static constexpr char32_t kList[] = {
        ',',    '.',    '!',    '?',    ';',    ':',    ')',    ']',    '}',    '%',
        0xFF0C, 0x3002, 0xFF01, 0xFF1F, 0x3001, 0xFF1B, 0xFF1A, 0xFF09, 0x300D, 0x300F,
        0x3011, 0x3009, 0x300B, 0x201D, 0x2019, 0x2026, 0x00B7, 0xFF5E, 0x30FC};
    return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}
bool noBreakAfter(char32_t c) {
    static constexpr char32_t kList[] = {'(',    '[',    '{',    0xFF08, 0x300C, 0x300E,
                                         0x3010, 0x3008, 0x300A, 0x201C, 0x2018};
    return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

// A space before i allows a break ahead of the punctuation lists, so "a )" may break before the
// bracket; the lists only restrict breaks next to CJK characters. lineStart itself is refused, so
// a line cannot break into nothing.
bool canBreakBefore(const std::vector<Char>& chars, size_t i, size_t lineStart) {
    if (i <= lineStart) return false;
    char32_t prev = chars[i - 1].cp, cur = chars[i].cp;
    if (cur == ' ') return false;  // spaces hang at the end of the line before
    if (prev == ' ') return true;
    return (isCjk(prev) || isCjk(cur)) && !noBreakBefore(cur) && !noBreakAfter(prev);
}

class Measurer {
public:
    Measurer(FontCache& fonts, const std::vector<TextRun>& runs, const std::vector<Char>& chars,
             int size)
        : fonts_(fonts), runs_(runs), chars_(chars), size_(size) {}

    std::string text(size_t a, size_t b) const {
        std::string s;
        for (size_t i = a; i < b; ++i) {
            const Char& c = chars_[i];
            s.append(runs_[c.run].text, c.begin, c.end - c.begin);
        }
        return s;
    }
    // Measures the range as one string, even where it crosses runs; an empty range is 0 without
    // asking the font.
    float width(size_t a, size_t b) const {
        return b > a ? fonts_.measureWidth(text(a, b), size_) : 0;
    }

private:
    FontCache& fonts_;
    const std::vector<TextRun>& runs_;
    const std::vector<Char>& chars_;
    int size_;
};

struct LineRange {
    size_t begin, end;  // chars, trailing spaces excluded
};

size_t trimSpaces(const std::vector<Char>& chars, size_t a, size_t b) {
    while (b > a && chars[b - 1].cp == ' ') --b;
    return b;
}

// The last place inside [a, b) where a line may break, or a when there is none.
size_t lastBreak(const std::vector<Char>& chars, size_t a, size_t b) {
    // i is compared before it is decremented, so the candidates are b - 1 down to a + 1, and a
    // range of fewer than two characters has none.
    for (size_t i = b; i-- > a + 1;)
        if (canBreakBefore(chars, i, a)) return i;
    return a;
}

// A paragraph's last line of one word (or one character of Chinese) under a line of
// several reads as a stray: it takes the word before it along, when the two fit.
void avoidOrphan(const std::vector<Char>& chars, float maxW, const Measurer& m,
                 std::vector<LineRange>& lines, size_t first) {
    // Lines before first belong to earlier paragraphs and must stay as they are, so this paragraph
    // needs two lines of its own.
    if (lines.size() < first + 2) return;
    LineRange& prev = lines[lines.size() - 2];
    LineRange& last = lines.back();
    if (lastBreak(chars, last.begin, last.end) != last.begin) return;  // more than one word
    const size_t cut = lastBreak(chars, prev.begin, prev.end);
    if (cut == prev.begin) return;  // the line before is one word too
    // The spaces dropped at the old break count again here. With "aaa bbb" over "c", the ranges
    // are [0,7) and [8,9) and cut is 4; if "bbb c" fits, they become [0,3) and [4,9).
    if (m.width(cut, last.end) > maxW) return;
    size_t start = cut;
    while (start < last.end && chars[start].cp == ' ') ++start;
    prev.end = trimSpaces(chars, prev.begin, cut);
    last.begin = start;
}

// Greedy breaking of one paragraph: each line takes as many break units as fit.
void wrapParagraph(const std::vector<Char>& chars, size_t a, size_t b, float maxW,
                   const Measurer& m, std::vector<LineRange>& lines) {
    const size_t first = lines.size();
    size_t lineStart = a;
    while (lineStart < b) {
        size_t fitEnd = lineStart;  // end of the last unit known to fit
        size_t i = lineStart;
        while (i < b) {
            size_t unitEnd = i + 1;
            while (unitEnd < b && !canBreakBefore(chars, unitEnd, lineStart)) ++unitEnd;
            // A unit includes the spaces after it, as no break is allowed before a space. They are
            // left out of the width, so a word still fits when only its trailing space would not.
            size_t visibleEnd = trimSpaces(chars, lineStart, unitEnd);
            if (fitEnd > lineStart && m.width(lineStart, visibleEnd) > maxW) break;
            // With characters 10 wide and maxW 35, cut stops at 3, since a fourth would make 40.
            // It starts at one character even if that is too wide, so lineStart still advances and
            // the outer loop ends.
            if (fitEnd == lineStart && m.width(lineStart, visibleEnd) > maxW) {
                // A unit wider than the line on its own is cut between characters.
                size_t cut = lineStart + 1;
                while (cut < visibleEnd && m.width(lineStart, cut + 1) <= maxW) ++cut;
                fitEnd = cut;
                break;
            }
            fitEnd = unitEnd;
            i = unitEnd;
        }
        lines.push_back({lineStart, trimSpaces(chars, lineStart, fitEnd)});
        lineStart = fitEnd;
        while (lineStart < b && chars[lineStart].cp == ' ')
            ++lineStart;  // spaces at a break vanish
    }
    avoidOrphan(chars, maxW, m, lines, first);
}

}  // namespace

TextLayout RichTextLayout::layout(const std::vector<TextRun>& runs, const Rect& box,
                                  const TextOptions& opt) const {
    int size = std::clamp(int(std::lround(opt.sizePx)), FontCache::kMinSize, FontCache::kMaxSize);
    if (!opt.bestFit) return layoutAtSize(runs, box, opt, size, nullptr);
    int lo = std::clamp(int(std::lround(opt.minSizePx)), FontCache::kMinSize, size);
    bool fits = false;
    TextLayout best = layoutAtSize(runs, box, opt, size, &fits);
    if (fits || lo == size) return best;
    TextLayout smallest = layoutAtSize(runs, box, opt, lo, &fits);
    // Even the smallest size overflows: its layout is returned anyway.
    if (!fits) return smallest;
    // lo fits and size does not: find the largest size that fits.
    int hi = size;
    // From here best is the layout at lo, which fits, and hi does not fit. From 10 and 20 with 13
    // the largest that fits, mid goes 15, 12, 13, 14 and lo ends at 13.
    best = std::move(smallest);
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        TextLayout t = layoutAtSize(runs, box, opt, mid, &fits);
        if (fits) {
            lo = mid;
            best = std::move(t);
        } else {
            hi = mid;
        }
    }
    return best;
}

TextLayout RichTextLayout::layoutAtSize(const std::vector<TextRun>& runs, const Rect& box,
                                        const TextOptions& opt, int size, bool* fits) const {
    TextLayout out;
    out.sizePx = size;
    std::vector<Char> chars;
    for (uint32_t r = 0; r < runs.size(); ++r) {
        std::string_view t = runs[r].text;
        for (size_t i = 0; i < t.size();) {
            size_t at = i;
            char32_t cp = gfx::decodeUtf8(t, i);
            // Dropped here, so "\r\n" counts as one newline and the byte reaches neither widths
            // nor output.
            if (cp == '\r') continue;
            chars.push_back({cp, r, uint32_t(at), uint32_t(i)});
        }
    }
    FontMetrics fm = fonts_.metrics(size);
    Measurer m(fonts_, runs, chars, size);

    std::vector<LineRange> lines;
    size_t paraStart = 0;
    // The extra step at chars.size() closes the last paragraph, so "a\n" gives two lines, the
    // second empty. Empty text gives none.
    for (size_t i = 0; i <= chars.size() && !chars.empty(); ++i) {
        if (i < chars.size() && chars[i].cp != '\n') continue;
        // wrapParagraph adds no line for an empty range, so blank lines take the other branch to
        // keep their height.
        if (opt.wrap && box.w > 0 && i > paraStart)
            wrapParagraph(chars, paraStart, i, box.w, m, lines);
        else
            lines.push_back({paraStart, trimSpaces(chars, paraStart, i)});
        paraStart = i + 1;
    }

    out.lineCount = int(lines.size());
    out.lineHeight = float(fm.height);
    float step = float(fm.lineSkip) * opt.lineSpacing;
    // Spacing applies between lines, not below the last: three lines with step 30 and height 18
    // make 78.
    float blockH = lines.empty() ? 0 : float(lines.size() - 1) * step + float(fm.height);
    float y0 = box.y;
    if (opt.align.v == VAlign::Middle) y0 = box.y + (box.h - blockH) * 0.5f;
    if (opt.align.v == VAlign::Bottom) y0 = box.y + box.h - blockH;

    float maxW = 0, left = box.x, right = box.x;
    for (size_t li = 0; li < lines.size(); ++li) {
        const LineRange& L = lines[li];
        float lineW = m.width(L.begin, L.end);
        float x0 = box.x;
        if (opt.align.h == HAlign::Center) x0 = box.x + (box.w - lineW) * 0.5f;
        if (opt.align.h == HAlign::Right) x0 = box.x + box.w - lineW;
        // The first line sets both edges; starting from box.x would stretch the bounds of centred
        // or right-aligned text.
        left = li == 0 ? x0 : std::min(left, x0);
        right = li == 0 ? x0 + lineW : std::max(right, x0 + lineW);
        maxW = std::max(maxW, lineW);
        float y = y0 + float(li) * step;
        for (size_t a = L.begin; a < L.end;) {
            size_t b = a + 1;
            while (b < L.end && chars[b].run == chars[a].run) ++b;
            PlacedRun pr;
            pr.text = m.text(a, b);
            pr.color = runs[chars[a].run].color;
            // The offset is measured over the whole line up to a, not summed from the widths of
            // earlier pieces.
            pr.pos = {x0 + m.width(L.begin, a), y};
            pr.width = m.width(a, b);
            pr.line = int(li);
            out.runs.push_back(std::move(pr));
            a = b;
        }
    }
    out.bounds = {left, y0, right - left, blockH};
    // Half a pixel of overflow is tolerated. A word cut between characters does not fail this by
    // itself, so best fit can settle on a size that cuts words.
    if (fits) *fits = blockH <= box.h + 0.5f && maxW <= box.w + 0.5f;
    return out;
}

}  // namespace eng
