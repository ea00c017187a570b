/*
 * Creates sprites and reports their destruction to the registered release queues. Sprite::make
 * gives each one an id from a shared counter, and the shared_ptr's deleter passes that id to the
 * queues, whose owners collect it with take().
 */
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "sprite_release.h"

namespace eng {
namespace gfx {
namespace {

// The mutex is held throughout a notification, so a queue cannot finish unregistering while an id
// is being added to it.
struct Registry {
    std::mutex mutex;
    std::vector<SpriteReleaseQueue*> queues;
};

// Never destroyed: sprites held in statics may be freed after other statics are gone.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

SpriteReleaseQueue::SpriteReleaseQueue() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.queues.push_back(this);
}

SpriteReleaseQueue::~SpriteReleaseQueue() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.queues.erase(std::remove(r.queues.begin(), r.queues.end(), this), r.queues.end());
}

std::vector<uint64_t> SpriteReleaseQueue::take() {
    std::lock_guard lock(mutex_);
    std::vector<uint64_t> out;
    // Swapping empties the queue under the lock, so each queued id is handed out once.
    out.swap(ids_);
    return out;
}

void notifySpriteReleased(uint64_t id) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (SpriteReleaseQueue* q : r.queues) {
        // Lock order is registry first, then queue.
        std::lock_guard qlock(q->mutex_);
        q->ids_.push_back(id);
    }
}

}  // namespace gfx

std::shared_ptr<Sprite> Sprite::make(std::string name, Image img, float ppu) {
    static std::atomic<uint64_t> nextId{1};
    if (!(ppu > 0)) {
        // A zero or negative scale would make world sizes infinite or inverted.
        logLine("gfx: sprite '" + name + "' has pixelsPerUnit <= 0, using 100");
        ppu = 100.0f;
    }
    auto* s = new Sprite;
    s->name = std::move(name);
    s->image = std::move(img);
    s->pixelsPerUnit = ppu;
    // Relaxed order is enough, since the counter only has to give distinct values.
    s->id = nextId.fetch_add(1, std::memory_order_relaxed);
    return std::shared_ptr<Sprite>(s, [](Sprite* p) {
        gfx::notifySpriteReleased(p->id);
        delete p;
    });
}

}  // namespace eng
