/*
 * Keeps open SDL_ttf fonts in a list ordered by last use, keyed by size and outline, and measures
 * text with them. The library starts on the first font request, and the cache owns every font it
 * hands out. Callers must not close one, nor hold it across later requests, which may evict it.
 */
#include "engine/font_cache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/log.h"

namespace eng {

FontCache::FontCache() : FontCache(MF_FONT_PATH) {}

FontCache::FontCache(std::string path, int faceIndex)
    : path_(std::move(path)), faceIndex_(faceIndex) {}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    clear();
    if (ttfStarted_) TTF_Quit();
}

FontCache& FontCache::shared() {
    // Never destroyed, so statics that draw text while the program exits still find it.
    static FontCache* cache = new FontCache();
    return *cache;
}

void FontCache::clear() {
    for (Entry& e : fonts_) TTF_CloseFont(e.font);
    fonts_.clear();
}

TTF_Font* FontCache::font(int sizePx, int outlinePx) {
    // Clamped before the lookup, so out of range requests share the entry of the nearest limit.
    int size = std::clamp(sizePx, kMinSize, kMaxSize);
    int outline = std::clamp(outlinePx, 0, 64);
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->size == size && it->outline == outline) {
            // Splicing relinks the node in place, leaving the most recently used font at the
            // front.
            if (it != fonts_.begin()) fonts_.splice(fonts_.begin(), fonts_, it);
            return fonts_.front().font;
        }
    }
    // One failure is final for new fonts, which avoids retrying and logging on every draw; fonts
    // already open are still found above.
    if (failed_) return nullptr;
    if (!ttfStarted_) {
        // TTF_Init counts its callers, so each cache starting it once is safe.
        if (TTF_Init() != 0) {
            logLine(std::string("gfx: cannot start SDL_ttf: ") + TTF_GetError());
            failed_ = true;
            return nullptr;
        }
        ttfStarted_ = true;
    }
    TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), size, faceIndex_);
    if (!f) {
        logLine("gfx: cannot open font " + path_ + ": " + TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    // Light hinting keeps glyph shapes true at every size while still snapping baselines.
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_.push_front({size, outline, f});
    if (fonts_.size() > kMaxOpenFonts) {
        // The back is the font unused for longest; its pointer is invalid from here on.
        TTF_CloseFont(fonts_.back().font);
        fonts_.pop_back();
    }
    return f;
}

bool FontCache::available() {
    return font(16) != nullptr;
}

FontMetrics FontCache::metrics(int sizePx) {
    TTF_Font* f = font(sizePx);
    if (!f) return {};
    return {TTF_FontHeight(f), TTF_FontAscent(f), TTF_FontLineSkip(f)};
}

float FontCache::measureWidth(std::string_view text, int sizePx) {
    if (text.empty()) return 0;
    TTF_Font* f = font(sizePx);
    if (!f) return 0;
    // A string_view need not end in a zero byte, which SDL_ttf requires.
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

}  // namespace eng
