// Open TrueType fonts, one per pixel size (and outline width), shared by every text user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's opaque type, its own name

namespace eng {

struct FontMetrics {
    int height = 0;    // ascent + descent: the height of one line of rendered text
    int ascent = 0;    // baseline below the top of the line
    int lineSkip = 0;  // distance between baselines of consecutive lines
};

// The game's font, looked up for the platform: on Android the font packed in the app's
// assets (SDL reads asset paths); on the desktop the first of these that exists: the
// configured path (MF_FONT_PATH, the installed CJK font), the font bundled beside the
// program (fonts/ next to it, or ../share/mergefall/fonts/), other CJK fonts Debian ships.
// The configured path when none exists, so the log names what was missing.
std::string gameFontPath();
// The first of `candidates` that is a readable file; empty when none is.
std::string firstReadableFile(const std::vector<std::string>& candidates);

// A few faces of the font stay open, each set to one pixel size and outline width; asking
// for another size retunes the least recently used face instead of opening one more.
// Each open face costs about half a megabyte (FreeType copies the CJK font's tables per
// face), while retuning one costs about as much as drawing its glyphs afresh. A returned
// pointer therefore keeps its size only until kMaxFaces other sizes are asked for: fetch
// the font again right before each use.
// A font that cannot be opened is reported once in the log; text then draws nothing.
// Not thread-safe: use one cache from one thread (SDL_ttf fonts are not shareable anyway).
class FontCache {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;
    // A text with an outline needs two faces while it is drawn; best fit measures a few
    // sizes before that.
    static constexpr size_t kMaxFaces = 4;

    FontCache();  // the game's font, gameFontPath()
    explicit FontCache(std::string path, int faceIndex = 0);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The process-wide cache of the game's font.
    static FontCache& shared();

    // Sizes clamp to kMinSize..kMaxSize; null when the file cannot be opened.
    _TTF_Font* font(int sizePx, int outlinePx = 0);
    bool available();
    FontMetrics metrics(int sizePx);
    // Advance width of a single line of UTF-8 text, trailing spaces included.
    float measureWidth(std::string_view text, int sizePx);

    const std::string& path() const { return path_; }
    size_t openCount() const { return faces_.size(); }
    // How often a face was opened, and how often one was retuned to another size.
    size_t opens() const { return opens_; }
    size_t retunes() const { return retunes_; }
    void clear();

private:
    struct Face {
        int size;
        int outline;
        _TTF_Font* font;
    };
    _TTF_Font* open(int size);

    std::string path_;
    int faceIndex_ = 0;
    bool ttfStarted_ = false;
    bool failed_ = false;
    size_t opens_ = 0;
    size_t retunes_ = 0;
    std::list<Face> faces_;  // most recently used first
};

}  // namespace eng
