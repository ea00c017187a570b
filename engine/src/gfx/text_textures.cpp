/*
 * Turns styled lines of text into SDL textures and keeps them for later frames. get() answers from
 * the map or falls back to render(), which uses SDL_ttf for plain text and the layout renderer for
 * outlined text. The map and the recency list hold the same keys, and each map entry keeps an
 * iterator to its list node, so both must change together. get() does not evict, so the owner has
 * to call trim() with the same frame counter to bound memory.
 */
#include "text_textures.h"

#include <SDL_ttf.h>

#include <functional>

#include "engine/text.h"
#include "text_render.h"
#include "texture_upload.h"

namespace eng::gfx {

size_t TextKeyHash::operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](uint64_t v) {
        h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    // The cast to uint32_t keeps a negative outline from sign-extending over the size in the upper
    // half.
    mix(uint64_t(k.size) << 32 | uint32_t(k.outline));
    mix(uint64_t(k.fillRgb) << 32 | k.outlineRgba);
    return h;
}

TextTexture TextTextures::render(const TextKey& key) {
    TextTexture out;
    if (key.outline == 0) {
        TTF_Font* font = fonts_.font(key.size);
        if (!font || key.text.empty()) return out;
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return out;
        out.texture = SDL_CreateTextureFromSurface(renderer_, s);
        out.w = s->w;
        out.h = s->h;
        SDL_FreeSurface(s);
    } else {
        // Picks one byte as 0 to 1: for 0xFF8000, shift 16 gives 1.0 and shift 8 gives 128/255,
        // about 0.5.
        auto unpack = [](uint32_t v, int shift) { return float((v >> shift) & 0xFF) / 255.0f; };
        TextLayout layout;
        layout.sizePx = key.size;
        layout.lineCount = 1;
        PlacedRun run;
        run.text = key.text;
        run.color = {unpack(key.fillRgb, 16), unpack(key.fillRgb, 8), unpack(key.fillRgb, 0), 1};
        layout.runs.push_back(run);
        Color outline{unpack(key.outlineRgba, 24), unpack(key.outlineRgba, 16),
                      unpack(key.outlineRgba, 8), unpack(key.outlineRgba, 0)};
        RenderedText r = renderText(fonts_, layout, key.outline, outline, nullptr);
        if (r.image.empty()) return out;
        out.texture = uploadImage(renderer_, r.image);
        out.w = r.image.width;
        out.h = r.image.height;
        out.offsetX = r.originX;
        out.offsetY = r.originY;
    }
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    }
    return out;
}

TextTexture TextTextures::get(const TextKey& key, uint64_t frame) {
    auto it = map_.find(key);
    if (it != map_.end()) {
        it->second.lastFrame = frame;
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.tex;
    }
    TextTexture t = render(key);
    // Blank results are cached too, so a line of spaces is not re-rendered every frame.
    size_t bytes = size_t(t.w) * t.h * 4;
    // Pushed first, so that lru_.begin() below is this key's own node.
    lru_.push_front(key);
    map_.emplace(key, Entry{t, bytes, frame, lru_.begin()});
    bytes_ += bytes;
    return t;
}

void TextTextures::trim(uint64_t frame) {
    while (!lru_.empty()) {
        auto it = map_.find(lru_.back());
        bool over = bytes_ > budget_ || map_.size() > kMaxEntries;
        // The tail is the oldest entry, so the first one worth keeping ends the loop. With 300
        // idle frames, a line last drawn at frame 100 stays at 400 and goes at 401.
        if (!over && it->second.lastFrame + kIdleFrames >= frame) break;
        if (it->second.lastFrame >= frame) break;  // still on screen this frame
        if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
        bytes_ -= it->second.bytes;
        map_.erase(it);
        lru_.pop_back();
    }
}

void TextTextures::clear() {
    for (auto& [k, e] : map_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    map_.clear();
    lru_.clear();
    bytes_ = 0;
}

}  // namespace eng::gfx
