// Base of the tests that run the game's code on the headless engine of the process:
// the engine started once per suite, and frames run on it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/log.h"

namespace mf_test {

class HeadlessTest : public testing::Test {
public:
    static void SetUpTestSuite() { startEngine(); }
    // Starts the engine headless and quiet; later calls keep the running one.
    static void startEngine() {
        eng::setLogQuiet(true);
        eng::EngineConfig cfg;
        cfg.headless = true;
        ASSERT_TRUE(eng::engine().init(cfg));
    }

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
};

}  // namespace mf_test
