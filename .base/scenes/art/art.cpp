/*
 * Maps picture names to paint functions and keeps the sprite each one produced. define only stores
 * the function; the first get runs it, and later ones return the same sprite until clearCache or a
 * new define drops it. paint is the helper such functions can use to turn drawing code into a
 * sprite.
 */
#include "scenes/art/art.h"

#include <map>
#include <set>

#include "engine/log.h"

namespace mf::art {
namespace {

struct Entry {
    PaintFn paint;
    eng::SpritePtr sprite;
};

// Function-local: definitions arrive from static initialisers in any order.
std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> m;
    return m;
}

}  // namespace

void define(const std::string& name, PaintFn paint) {
    Entry& e = entries()[name];
    e.paint = std::move(paint);
    e.sprite.reset();
}

bool defined(const std::string& name) {
    return entries().count(name) != 0;
}

eng::SpritePtr get(const std::string& name) {
    auto it = entries().find(name);
    if (it == entries().end()) {
        // Remembers the names already logged, so asking for a missing picture every frame writes
        // one line.
        static std::set<std::string> reported;
        if (reported.insert(name).second) eng::logLine("art: no picture named \"" + name + "\"");
        return nullptr;
    }
    Entry& e = it->second;
    if (!e.sprite && e.paint) e.sprite = e.paint();
    return e.sprite;
}

void clearCache() {
    for (auto& [name, e] : entries()) e.sprite.reset();
}

CacheFigures cacheFigures() {
    CacheFigures f;
    for (const auto& [name, e] : entries()) {
        if (!e.sprite) continue;
        ++f.sprites;
        f.bytes += e.sprite->image.pixels.size();
    }
    return f;
}

eng::SpritePtr paint(const std::string& name, int w, int h,
                     const std::function<void(eng::Painter&)>& fn, float density) {
    eng::Image img(w, h);
    {
        // The inner scope ends the Painter before the image it draws into is moved away.
        eng::Painter p(img);
        fn(p);
    }
    return eng::Sprite::make(name, std::move(img), 100.0f * density);
}

}  // namespace mf::art
