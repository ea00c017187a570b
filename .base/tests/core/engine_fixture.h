// A headless engine with an empty scene for each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool started = [] {
            eng::EngineConfig cfg;
            cfg.headless = true;
            eng::setLogQuiet(true);
            return eng::engine().init(cfg);
        }();
        ASSERT_TRUE(started);
        eng::engine().setTimeScale(1);
        auto& scenes = eng::engine().scenes();
        scenes.registerScene("test", [](eng::Scene&) {});
        scenes.loadScene("test");  // single: whatever the last test left is gone
        frames(1);                 // free it
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::engine().runFrame();
    }
};
