// Frame time. Durations the game uses are scaled seconds; a time scale of 0 freezes
// physics, timers, scaled tweens and the scaled clock.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0;          // scaled; inside physics callbacks it is the fixed step
    float unscaledDeltaTime = 0;  // real (or, headless, fixed) frame duration
    float timeScale = 1;
    double time = 0;          // scaled game time since start
    double unscaledTime = 0;  // unscaled time since start
    int64_t frameCount = 0;   // frames completed since start
    double heldTime = 0;      // seconds the game was held (see Engine::holdGame)
    int targetFrameRate = 60;
    float fixedDeltaTime = 0.02f;  // physics step, in scaled seconds

    // Wall clock in milliseconds. Headless runs advance it with the frames from a fixed
    // epoch, so runs are reproducible.
    int64_t wallClockMs() const;
};

// A clock tests and headless runs drive: each frame lasts exactly `step` seconds.
struct ManualClock {
    double framesPerSecond = 60;
    double step = 1.0 / 60.0;
    int64_t epochMs = 1767225600000;  // 2026-01-01T00:00:00Z, headless wall-clock origin
};

}  // namespace eng
