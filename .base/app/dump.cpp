/*
 * Gathers engine values and the game's own state into one JSON object and writes it to a file,
 * replacing what was there.
 */
#include "app/dump.h"

#include <fstream>

#include "engine/audio.h"
#include "engine/engine.h"
#include "scenes/game.h"

namespace app {

nlohmann::ordered_json makeDump() {
    eng::Engine& e = eng::engine();
    nlohmann::ordered_json d;
    d["frame"] = e.time().frameCount;
    d["time"] = e.time().time;
    d["timeScale"] = e.time().timeScale;
    d["screen"] = {e.screenWidth(), e.screenHeight()};
    d["scenes"] = e.scenes().loadedSceneNames();
    d["activeScene"] = e.scenes().activeSceneName();
    // Game keys are present from the start; subsystems not built yet leave them null.
    for (const char* k : {"stored", "gameData", "gameManage", "nowBall", "BallList", "bannerPage",
                          "hostCalls", "screens"})
        d[k] = nullptr;
    // Has to come after the loop above, which would otherwise reset the filled keys to null.
    mf::fillDump(d);
    d["sounds"] = e.audio().takePlayed();
    d["log"] = eng::takeLogLines();
    return d;
}

bool writeDump(const std::string& path, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = "dump: cannot write \"" + path + "\"";
        return false;
    }
    out << makeDump().dump(2) << "\n";
    // Flushing before returning brings out write errors, such as a full disk, that buffering would
    // hide until the stream closes.
    if (!out.flush()) {
        *error = "dump: cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace app
