// What saving the record costs the game (it saves several times per drop), and how many
// frames and how much time a boot takes from launch to the menu.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/common_data.h"
#include "engine/engine.h"
#include "platform/mini_manage.h"
#include "scenes/game.h"
#include "screens/menu_manage.h"

namespace {

namespace fs = std::filesystem;

class ScratchStore {
public:
    ScratchStore()
        : dir_(fs::temp_directory_path() / ("save_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        eng::setLogQuiet(true);
        eng::prefs().open(dir_.string());
    }
    ~ScratchStore() {
        eng::prefs().close();
        fs::remove_all(dir_);
    }
    std::string dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

// A record with a full board: 60 pieces with non-round coordinates, as a real board has.
mf::gameData recordWithBoard(int pieces) {
    mf::gameData d;
    for (int i = 0; i < pieces; ++i)
        d.BallList.push_back({-2.7f + 0.0913f * float(i % 60), -4.1f + 0.137f * float(i / 6),
                              float(i % 12), float(i % 3)});
    d.goldNum = 123456;
    d.maxScore = 987654;
    return d;
}

void BM_SaveData(benchmark::State& state) {
    ScratchStore store;
    mf::commonData::setRecord(recordWithBoard(int(state.range(0))));
    for (auto _ : state) {
        // A real change every time, as the drop counter is between saves.
        mf::commonData::changeUnsaved().dropBallNums ^= 1;
        mf::commonData::saveData();
    }
    state.counters["bytes"] = double(eng::prefs().getString(mf::commonData::kStoreKey).size());
    mf::commonData::setRecord(std::nullopt);
}
BENCHMARK(BM_SaveData)->Arg(0)->Arg(60);

// The record's text alone for a 60-piece board: printed directly (direct:1), as saving
// does, or through a JSON document (direct:0), the way it used to be and is still checked
// against.
void BM_RecordText(benchmark::State& state) {
    mf::gameData d = recordWithBoard(60);
    bool direct = state.range(0) != 0;
    for (auto _ : state) {
        d.dropBallNums ^= 1;
        benchmark::DoNotOptimize(direct ? d.toJson() : d.toJsonByDocument());
    }
}
BENCHMARK(BM_RecordText)->ArgName("direct")->Arg(0)->Arg(1);

// Launch to the menu in frames (fixed 1/60 s) and in wall time per boot.
void BM_BootToMenu(benchmark::State& state) {
    ScratchStore store;
    eng::EngineConfig cfg;
    cfg.headless = true;
    if (!eng::engine().init(cfg)) {
        state.SkipWithError("no engine");
        return;
    }
    mf::GameOptions options;
    options.host = "record";
    options.dataDir = store.dir();
    int64_t frames = 0;
    for (auto _ : state) {
        mf::installGame(options);
        frames = 0;
        // The menu is up once it has started (counted its banner page) in the start scene.
        while (!(eng::engine().scenes().getScene("startScene") && mf::menuManage::instance &&
                 mf::miniManage::relay().bannerPage > 0) &&
               frames < 1000) {
            eng::engine().runFrame();
            ++frames;
        }
        mf::miniManage::relay().bannerPage = 0;
    }
    state.counters["frames"] = double(frames);
    mf::uninstallGame();
    eng::engine().shutdown();
}
BENCHMARK(BM_BootToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
