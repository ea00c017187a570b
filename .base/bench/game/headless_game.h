// Boots the real game headless for a benchmark: a quiet log, the engine, a scratch data
// dir named after the benchmark and this process, and the game's installers (which load
// the first scene). `beforeInstall` runs once the store is open, to seed a saved record
// or swap the audio device before the game starts. Returns the data dir, "" when the
// engine did not start.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "scenes/game.h"

namespace bench_game {

inline std::string bootHeadlessGame(const std::string& name, const std::string& host,
                                    const std::function<void()>& beforeInstall = {}) {
    eng::setLogQuiet(true);
    eng::EngineConfig cfg;
    cfg.headless = true;
    if (!eng::engine().init(cfg)) return {};
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mf_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    eng::prefs().open(dir.string());
    if (beforeInstall) beforeInstall();
    mf::GameOptions o;
    o.host = host;
    o.dataDir = dir.string();
    mf::installGame(o);
    return dir.string();
}

}  // namespace bench_game
