#include "draw_threads.h"

#include <algorithm>
#include <chrono>

namespace eng::gfx {
namespace {

// A frame's large draws come a few microseconds apart: helpers look for the next one a
// little while before they sleep, which would cost a wake-up of tens of microseconds.
constexpr int kSpins = 256;

int64_t nanosNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}

}  // namespace

DrawThreads& DrawThreads::shared() {
#ifdef __EMSCRIPTEN__
    // The page has no threads: every band is drawn by the caller.
    static DrawThreads threads(1);
#else
    static DrawThreads threads(
        std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads));
#endif
    return threads;
}

DrawThreads::DrawThreads(int threads) {
    for (int i = 1; i < threads; ++i) helpers_.emplace_back([this] { help(); });
}

DrawThreads::~DrawThreads() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

DrawThreads::Spent DrawThreads::takeSpent() {
    return {double(wallNanos_.exchange(0)) * 1e-9, double(workNanos_.exchange(0)) * 1e-9};
}

void DrawThreads::runJob(int y0, int y1, void* fn, Call call) {
    const int64_t start = nanosNow();
    struct Timed {
        std::atomic<int64_t>& sum;
        int64_t start;
        ~Timed() { sum.fetch_add(nanosNow() - start, std::memory_order_relaxed); }
    } timed{wallNanos_, start};
    uint64_t id;
    {
        std::lock_guard lock(mutex_);
        // A few bands a thread, so one slow band (the dense middle of a ball) does not
        // leave the others waiting.
        const int bands = std::min(y1 - y0, 4 * threads());
        id = job_.id + 1;
        job_ = {id, fn, call, y0, y1, (y1 - y0 + bands - 1) / bands};
        unfinished_.store((y1 - y0 + job_.step - 1) / job_.step, std::memory_order_relaxed);
        posted_.store(id, std::memory_order_release);
    }
    wake_.notify_all();
    while (drawBand(id)) {
    }
    // The helpers' last bands are usually a moment from done: sleeping would cost more.
    auto done = [&] { return unfinished_.load(std::memory_order_acquire) == 0; };
    for (int i = 0; i < kSpins && !done(); ++i) relax();
    if (done()) return;
    std::unique_lock lock(mutex_);
    done_.wait(lock, done);
}

bool DrawThreads::drawBand(uint64_t id) {
    int a, b;
    void* fn;
    Call call;
    {
        std::lock_guard lock(mutex_);
        if (job_.id != id || job_.next >= job_.end) return false;
        a = job_.next;
        b = std::min(a + job_.step, job_.end);
        job_.next = b;
        fn = job_.fn;
        call = job_.call;
    }
    // The caller waits for every band it handed out, so `fn` outlives this call.
    const int64_t start = nanosNow();
    call(fn, a, b);
    workNanos_.fetch_add(nanosNow() - start, std::memory_order_relaxed);
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // Under the lock, so a caller about to wait sees the count or hears this.
        std::lock_guard lock(mutex_);
        done_.notify_all();
    }
    return true;
}

void DrawThreads::help() {
    uint64_t seen = 0;
    for (;;) {
        for (int i = 0; i < kSpins && posted_.load(std::memory_order_acquire) == seen; ++i) relax();
        uint64_t id;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || job_.id != seen; });
            if (stop_) return;
            id = seen = job_.id;
        }
        while (drawBand(id)) {
        }
    }
}

}  // namespace eng::gfx
