/*
 * Opens one font face at the requested pixel sizes and outline widths and keeps the handles in a
 * list, most recently used first. Measuring and the availability check go through the same lookup,
 * so they can open a font too. A failed start or open is remembered, and later requests for a size
 * not in the list return null at once. The list owns the handles, so a returned pointer is good
 * only until its entry is evicted or the cache is cleared.
 */
#include "engine/font_cache.h"

#include <SDL_ttf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/log.h"

namespace eng {

// List order is priority; with no readable regular file the result is empty.
std::string firstReadableFile(const std::vector<std::string>& candidates) {
    struct stat st;
    for (const std::string& c : candidates)
        if (!c.empty() && stat(c.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(c.c_str(), R_OK) == 0)
            return c;
    return {};
}

std::string gameFontPath() {
#ifdef __ANDROID__
    return "fonts/wqy-microhei.ttc";
#else
    const char* file = "wqy-microhei.ttc";
    std::string exeDir;
    char buf[4096];
    // readlink adds no terminator, so the string is built from the returned length.
    if (ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1); n > 0) {
        exeDir.assign(buf, size_t(n));
        // Keeps the trailing slash; if there is no slash, npos + 1 wraps to 0 and the string
        // becomes empty.
        exeDir.resize(exeDir.rfind('/') + 1);
    }
    std::vector<std::string> candidates = {MF_FONT_PATH};
    if (!exeDir.empty()) {
        candidates.push_back(exeDir + "fonts/" + file);
        candidates.push_back(exeDir + "../share/mergefall/fonts/" + file);
    }
    candidates.push_back("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
    candidates.push_back("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    std::string found = firstReadableFile(candidates);
    return found.empty() ? MF_FONT_PATH : found;
#endif
}

FontCache::FontCache() : FontCache(gameFontPath()) {}

FontCache::FontCache(std::string path, int faceIndex)
    : path_(std::move(path)), faceIndex_(faceIndex) {}

FontCache::~FontCache() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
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
    // The clamped values are the lookup key, so out-of-range requests share the entry at the
    // limit.
    int size = std::clamp(sizePx, kMinSize, kMaxSize);
    int outline = std::clamp(outlinePx, 0, 64);
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->size == size && it->outline == outline) {
            if (it != fonts_.begin()) fonts_.splice(fonts_.begin(), fonts_, it);
            return fonts_.front().font;
        }
    }
    // Tested after the search, so fonts opened before a failure can still be returned.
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
    // The back of the list is the least recently used font, and closing it invalidates pointers
    // still held to it.
    if (fonts_.size() > kMaxOpenFonts) {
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
    // SDL_ttf needs a terminated string, which a view does not promise.
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

}  // namespace eng
