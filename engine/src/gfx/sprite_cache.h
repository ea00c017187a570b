// Per-sprite derived data (textures, mip chains) keyed by Sprite::id, counted by what they
// hold. Entries go when their sprite is freed (noticed at beginFrame), when not drawn for
// `idleFrames` frames (the art cache keeps sprites of screens long closed), on forget(), or
// least recently used first once over the byte budget, never while drawn in the current
// frame.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "sprite_release.h"

namespace eng::gfx {

template <class T>
class SpriteCache {
public:
    using Make = std::function<std::unique_ptr<T>(const Image&)>;

    SpriteCache(Make make, size_t budget, uint64_t idleFrames)
        : make_(std::move(make)), budget_(budget), idleFrames_(idleFrames) {}
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Null when the sprite has no pixels or making the entry failed.
    T* get(const Sprite& sprite, uint64_t frame) {
        if (sprite.id != 0) {
            auto it = map_.find(sprite.id);
            if (it != map_.end()) {
                it->second.lastFrame = frame;
                lru_.splice(lru_.begin(), lru_, it->second.lru);
                return it->second.value.get();
            }
        }
        const Image& img = sprite.image;
        if (img.empty() || img.pixels.size() < size_t(img.width) * img.height * 4) return nullptr;
        std::unique_ptr<T> value = make_(img);
        if (!value) {
            logLine("gfx: cannot prepare sprite '" + sprite.name + "' for drawing");
            return nullptr;
        }
        T* raw = value.get();
        if (sprite.id == 0) {
            // Not made by Sprite::make, so nothing says when it dies: prepared per frame.
            if (!warnedNoId_) {
                logLine("gfx: sprite '" + sprite.name + "' has no id; it is uploaded every frame");
                warnedNoId_ = true;
            }
            oneOffs_.push_back(std::move(value));
            return raw;
        }
        size_t bytes = img.pixels.size();
        if constexpr (requires { raw->bytes(); }) bytes = raw->bytes();  // a mip chain: 4/3 of it
        lru_.push_front(sprite.id);
        map_[sprite.id] = Entry{std::move(value), bytes, frame, lru_.begin()};
        bytes_ += bytes;
        while (bytes_ > budget_ && !lru_.empty()) {
            auto old = map_.find(lru_.back());
            if (old->second.lastFrame >= frame) break;  // on screen this frame
            forget(old->first);
        }
        return raw;
    }

    void beginFrame(uint64_t frame) {
        for (uint64_t id : released_.take()) forget(id);
        oneOffs_.clear();
        while (!lru_.empty()) {
            auto old = map_.find(lru_.back());
            if (old->second.lastFrame + idleFrames_ >= frame) break;
            forget(old->first);
        }
    }

    void forget(uint64_t id) {
        auto it = map_.find(id);
        if (it == map_.end()) return;
        bytes_ -= it->second.bytes;
        lru_.erase(it->second.lru);
        map_.erase(it);
    }

    void clear() {
        map_.clear();
        lru_.clear();
        oneOffs_.clear();
        bytes_ = 0;
    }

    void setBudget(size_t bytes) { budget_ = bytes; }
    size_t count() const { return map_.size(); }
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::unique_ptr<T> value;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        std::list<uint64_t>::iterator lru;
    };

    Make make_;
    std::unordered_map<uint64_t, Entry> map_;
    std::list<uint64_t> lru_;  // most recently used first
    std::vector<std::unique_ptr<T>> oneOffs_;
    size_t bytes_ = 0;
    size_t budget_;
    uint64_t idleFrames_;
    SpriteReleaseQueue released_;
    bool warnedNoId_ = false;
};

}  // namespace eng::gfx
