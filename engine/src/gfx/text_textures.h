// Rendered lines of text kept as textures while drawn now and then, least recently used
// out first.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/font_cache.h"

namespace eng::gfx {

// Plain text renders white and takes its colour from the texture's colour mod, so one
// texture serves every colour and a fading text does not make a texture per frame.
// Outlined text bakes both colours in (alpha still comes from the mod).
struct TextKey {
    std::string text;
    int size = 0;
    int outline = 0;
    uint32_t fillRgb = 0;      // outlined only
    uint32_t outlineRgba = 0;  // outlined only
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const;
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int offsetX = 0, offsetY = 0;  // from the run's position to the texture's top-left
};

class TextTextures {
public:
    // A screen shows well under 1 MB of text; a score counting up makes a line per value,
    // so lines not drawn for a few seconds go too, rather than the cache staying full.
    static constexpr size_t kDefaultBudget = size_t(4) << 20;
    static constexpr size_t kMaxEntries = 512;
    static constexpr uint64_t kIdleFrames = 300;

    TextTextures(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextTextures() { clear(); }
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // A texture with nothing in it (no font, blank text) comes back with a null texture.
    TextTexture get(const TextKey& key, uint64_t frame);
    void trim(uint64_t frame);
    void clear();
    void setBudget(size_t bytes) { budget_ = bytes; }
    size_t count() const { return map_.size(); }

private:
    struct Entry {
        TextTexture tex;
        size_t bytes;
        uint64_t lastFrame;
        std::list<TextKey>::iterator lru;
    };

    TextTexture render(const TextKey& key);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::unordered_map<TextKey, Entry, TextKeyHash> map_;
    std::list<TextKey> lru_;  // most recently used first
    size_t bytes_ = 0;
    size_t budget_ = kDefaultBudget;
};

}  // namespace eng::gfx
