#include "scenes/art/art.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/log.h"

namespace mf::art {
namespace {

struct Entry {
    PaintFn paint;
    eng::SpritePtr sprite;
    uint64_t asked = 0;  // when last asked for, on the cache's own count
};

// Function-local: definitions arrive from static initialisers in any order.
std::map<std::string, Entry>& entries() {
    static std::map<std::string, Entry> m;
    return m;
}

uint64_t gAsks = 0;
size_t gKeptBudget = kDefaultKeptBudget;

// Sprites nothing but the cache holds (their screen closed, their ball merged away) stay
// within the budget, those asked for last first; the rest go and are painted again when
// next asked for. Sprites in use always stay. 6 MB keeps a screen that comes back often
// and is slow to paint (the level-up panel, 25 ms): over 80 000 frames of autoplay it was
// painted once (12 times within 4 MB), and 14 pictures more than the 119 needed.
void dropUnused() {
    std::vector<Entry*> unused;
    for (auto& [name, e] : entries())
        if (e.sprite && e.sprite.use_count() == 1) unused.push_back(&e);
    std::sort(unused.begin(), unused.end(),
              [](const Entry* a, const Entry* b) { return a->asked > b->asked; });
    size_t kept = 0;
    for (Entry* e : unused) {
        kept += e->sprite->image.pixels.size();
        if (kept > gKeptBudget) e->sprite.reset();
    }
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
        static std::set<std::string> reported;
        if (reported.insert(name).second) eng::logLine("art: no picture named \"" + name + "\"");
        return nullptr;
    }
    Entry& e = it->second;
    e.asked = ++gAsks;
    if (!e.sprite && e.paint) {
        dropUnused();  // the cache grows only here
        e.sprite = e.paint();
    }
    return e.sprite;
}

void clearCache() {
    for (auto& [name, e] : entries()) e.sprite.reset();
}

void setKeptBudget(size_t bytes) {
    gKeptBudget = bytes;
    dropUnused();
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
        eng::Painter p(img);
        fn(p);
    }
    return eng::Sprite::make(name, std::move(img), 100.0f * density);
}

}  // namespace mf::art
