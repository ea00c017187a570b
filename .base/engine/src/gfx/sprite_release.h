// Tells texture caches which sprites were freed, so their textures can go too. Sprites
// may be freed on any thread; caches drain their queue on the render thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace eng::gfx {

class SpriteReleaseQueue {
public:
    SpriteReleaseQueue();  // registers itself
    ~SpriteReleaseQueue();
    SpriteReleaseQueue(const SpriteReleaseQueue&) = delete;
    SpriteReleaseQueue& operator=(const SpriteReleaseQueue&) = delete;

    std::vector<uint64_t> take();

private:
    friend void notifySpriteReleased(uint64_t id);
    std::mutex mutex_;
    std::vector<uint64_t> ids_;
};

void notifySpriteReleased(uint64_t id);

}  // namespace eng::gfx
