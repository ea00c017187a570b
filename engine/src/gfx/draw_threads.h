// Threads that share a large CPU draw by rows. Every draw computes each row from its own
// coordinates alone, so a frame comes out the same to the bit however its rows are shared.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace eng::gfx {

class DrawThreads {
public:
    // The threads a process draws with: as many as the machine has cores, at most
    // kMaxThreads (a portrait frame gains little beyond), the caller's own among them.
    static DrawThreads& shared();
    static constexpr int kMaxThreads = 4;

    explicit DrawThreads(int threads);
    ~DrawThreads();
    DrawThreads(const DrawThreads&) = delete;
    DrawThreads& operator=(const DrawThreads&) = delete;

    int threads() const { return int(helpers_.size()) + 1; }

    // Seconds spent in shared draws since the last take: `wall` waiting on them, `work`
    // drawing their bands, every thread's summed (about what one thread alone would take).
    struct Spent {
        double wall = 0, work = 0;
    };
    Spent takeSpent();

    // Calls `band(a, b)` once for each of a set of bands [a, b) that together cover rows
    // [y0, y1), on the calling thread and the helpers; returns when every call has.
    template <class Band>
    void run(int y0, int y1, Band&& band) {
        if (y1 <= y0) return;
        if (helpers_.empty() || y1 - y0 < 2) {
            band(y0, y1);
            return;
        }
        using Fn = std::remove_reference_t<Band>;
        runJob(y0, y1, const_cast<void*>(static_cast<const void*>(&band)),
               [](void* f, int a, int b) { (*static_cast<Fn*>(f))(a, b); });
    }

private:
    using Call = void (*)(void*, int, int);
    struct Job {
        uint64_t id = 0;
        void* fn = nullptr;
        Call call = nullptr;
        int next = 0, end = 0, step = 1;
    };

    void runJob(int y0, int y1, void* fn, Call call);
    // Takes a band of job `id` and draws it; false once none is left.
    bool drawBand(uint64_t id);
    void help();

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Job job_;
    std::atomic<uint64_t> posted_{0};  // the last job's id, read while spinning
    std::atomic<int> unfinished_{0};   // the job's bands taken or left, not yet drawn
    std::atomic<int64_t> wallNanos_{0}, workNanos_{0};
    bool stop_ = false;
};

}  // namespace eng::gfx
