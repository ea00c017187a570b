// Rich text: colour-tagged markup parsed into runs, and their layout in a box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/font_cache.h"
#include "engine/math.h"
#include "engine/rect.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextAlign {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    constexpr bool operator==(const TextAlign&) const = default;
};
inline constexpr TextAlign kAlignTopLeft{HAlign::Left, VAlign::Top};
inline constexpr TextAlign kAlignCenter{HAlign::Center, VAlign::Middle};

// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Parses `<color=#rrggbb>...</color>` and `<color=#rrggbbaa>...</color>`, nested to any
// depth. A tag colour replaces the base colour except for alpha, which multiplies, so
// fading a text fades its tagged parts too. Anything that is not a well-formed, matched
// colour tag (unknown tags, bad hex, an opening tag never closed, a stray closing tag)
// stays in the text literally. Adjacent runs of one colour are merged; empty text gives
// no runs.
std::vector<TextRun> parseRichText(std::string_view markup, Color base = {});

struct TextOptions {
    float sizePx = 24;  // em size in pixels
    TextAlign align;
    bool wrap = false;     // break lines to the box width (spaces, and between CJK characters)
    bool bestFit = false;  // shrink from sizePx down to minSizePx until the text fits the box
    float minSizePx = 8;
    float lineSpacing = 1;   // multiplies the font's line distance
    float outlineWidth = 0;  // pixels around each glyph; drawing only, layout ignores it
    Color outlineColor{0, 0, 0, 1};
    bool operator==(const TextOptions&) const = default;
};

// One piece of one line, ready to draw: `pos` is the top-left of its line box.
struct PlacedRun {
    std::string text;
    Color color;
    Vec2 pos;
    float width = 0;
    int line = 0;
};

struct TextLayout {
    int sizePx = 0;  // the size chosen (differs from the request under best fit)
    int lineCount = 0;
    float lineHeight = 0;  // of one line box
    Rect bounds;           // all line boxes together
    std::vector<PlacedRun> runs;
};

// Lines overflow the box when the text does not fit (and best fit cannot shrink it
// enough); explicit '\n' always breaks. Alignment places the block of lines in the box, so
// a zero-size box at a point anchors the text there.
class RichTextLayout {
public:
    explicit RichTextLayout(FontCache& fonts = FontCache::shared()) : fonts_(fonts) {}
    TextLayout layout(const std::vector<TextRun>& runs, const Rect& box,
                      const TextOptions& opt) const;

private:
    TextLayout layoutAtSize(const std::vector<TextRun>& runs, const Rect& box,
                            const TextOptions& opt, int sizePx, bool* fits) const;
    FontCache& fonts_;
};

}  // namespace eng
