// A hand-made board scene (the controller with its templates and troughs, no screens)
// on a scratch store with the sound off: for the tests of the balls and the trough,
// which place pieces themselves instead of playing through the real game.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "data/common_data.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "match/game_manage.h"

namespace mf::board_testing {

class BoardSceneFixture : public testing::Test {
protected:
    // Once per suite: the engine, the store in a dir of this process, and the scene.
    static void startSuite(const std::string& scene, eng::SceneManager::Builder build) {
        eng::setLogQuiet(true);
        eng::EngineConfig cfg;
        cfg.headless = true;
        ASSERT_TRUE(eng::engine().init(cfg));
        dir_ = std::filesystem::temp_directory_path() /
               ("mf_" + scene + "_" + std::to_string(getpid()));
        ASSERT_TRUE(eng::prefs().open(dir_.string()));
        commonData::initData();
        commonData::m_gameData->sound = false;
        scene_ = scene;
        eng::engine().scenes().registerScene(scene, std::move(build));
    }
    static void TearDownTestSuite() {
        eng::prefs().close();
        std::filesystem::remove_all(dir_);
    }
    // A fresh copy of the scene for every test.
    void SetUp() override {
        eng::engine().setTimeScale(1);
        eng::engine().scenes().loadScene(scene_);
        run(1);
        ASSERT_NE(gameManage::instance.get(), nullptr);
    }

    static gameManage& gm() { return *gameManage::instance.get(); }
    static void run(int frames) {
        for (int i = 0; i < frames; ++i) eng::engine().runFrame();
    }
    static void runSeconds(double s) { run(int(std::lround(s * 60))); }
    static bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            eng::engine().runFrame();
        }
        return done();
    }

    static inline std::filesystem::path dir_;
    static inline std::string scene_;
};

}  // namespace mf::board_testing
