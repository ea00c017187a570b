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
#include "tests/headless_test.h"

namespace mf::board_testing {

class BoardSceneFixture : public mf_test::HeadlessTest {
protected:
    // Once per suite: the engine, the store in a dir of this process, and the scene.
    static void startSuite(const std::string& scene, eng::SceneLoader::Builder build) {
        startEngine();
        dir_ = std::filesystem::temp_directory_path() /
               ("mf_" + scene + "_" + std::to_string(getpid()));
        ASSERT_TRUE(eng::prefs().open(dir_.string()));
        commonData::initData();
        commonData::changeUnsaved().sound = false;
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

    static inline std::filesystem::path dir_;
    static inline std::string scene_;
};

}  // namespace mf::board_testing
