// What a save costs the caller: setString only touches memory (the writer thread does
// the disk work); flush() is the full atomic write, for reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/store.h"

namespace {

namespace fs = std::filesystem;

// A scratch data dir with a few small keys next to the big one, like a real record.
class StoreDir {
public:
    StoreDir() : dir_(fs::temp_directory_path() / ("store_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        eng::setLogQuiet(true);
        prefs_.open(dir_.string());
        for (int i = 0; i < 20; ++i) prefs_.setString("key" + std::to_string(i), "value");
    }
    ~StoreDir() {
        prefs_.close();
        fs::remove_all(dir_);
    }
    eng::Prefs& prefs() { return prefs_; }

private:
    fs::path dir_;
    eng::Prefs prefs_;
};

// Two alternating values so every call is a real change.
void BM_SetString4K(benchmark::State& state) {
    StoreDir store;
    const std::string values[2] = {std::string(4096, 'a'), std::string(4096, 'b')};
    size_t i = 0;
    for (auto _ : state) {
        store.prefs().setString("record", values[i++ & 1]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 4096);
}
BENCHMARK(BM_SetString4K);

void BM_SetString4KThenFlush(benchmark::State& state) {
    StoreDir store;
    const std::string values[2] = {std::string(4096, 'a'), std::string(4096, 'b')};
    size_t i = 0;
    for (auto _ : state) {
        store.prefs().setString("record", values[i++ & 1]);
        if (!store.prefs().flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_SetString4KThenFlush)->Unit(benchmark::kMillisecond);

}  // namespace
