// The game's one seeded random generator. PCG32 (XSH-RR) with our own integer and float
// mappings, so a seed gives the same sequence on every platform and compiler.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    // Stream selector used when none is given; any value gives an independent sequence.
    static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

    explicit Random(uint64_t seed, uint64_t stream = kDefaultStream) { this->seed(seed, stream); }
    void seed(uint64_t seed, uint64_t stream = kDefaultStream);

    // Next raw 32 bits.
    uint32_t next();
    // Uniform in [a, b); a when b <= a. Unbiased over the whole int range.
    int range(int a, int b);
    // Uniform in [0, 1], both ends included (2^24 evenly spaced values).
    float value();
    // Uniform between a and b, both included (either order).
    float range(float a, float b);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

// The generator the game uses; the app seeds it from --seed (default 1).
Random& rng();

}  // namespace eng
