// The sprite cache: pictures are painted by code on first use and kept by name, so every
// scene that shows "ui/coin" shares one sprite (and, unused, within a budget).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/image.h"
#include "engine/painter.h"

namespace mf::art {

using PaintFn = std::function<eng::SpritePtr()>;

// Registers how to paint `name`. A second definition of a name replaces the first and
// drops its cached sprite.
void define(const std::string& name, PaintFn paint);
bool defined(const std::string& name);
// The sprite, painted on first use. An unknown name is logged once and gives null.
eng::SpritePtr get(const std::string& name);
// Forgets every painted sprite (they are painted again when next asked for).
void clearCache();
// Painted sprites held by nothing but the cache are kept within this many pixel bytes,
// the most recently asked for first; the others are painted again when next asked for.
constexpr size_t kDefaultKeptBudget = size_t(6) << 20;
void setKeptBudget(size_t bytes);

// What the cache holds now: painted sprites and their pixel bytes.
struct CacheFigures {
    size_t sprites = 0;
    size_t bytes = 0;
};
CacheFigures cacheFigures();

// Registers from a static initialiser: `static art::RegisterArt a("ui/coin", paintCoin);`
struct RegisterArt {
    RegisterArt(const char* name, PaintFn paint) { define(name, std::move(paint)); }
};

// A w × h sprite painted by `fn`. UI art is painted at `density` pixels per canvas unit
// (2 keeps it sharp on large phones); the sprite's pixelsPerUnit carries that density,
// so sliced borders stay in canvas units.
eng::SpritePtr paint(const std::string& name, int w, int h,
                     const std::function<void(eng::Painter&)>& fn, float density = 1);

}  // namespace mf::art
