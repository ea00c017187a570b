#include "engine/random.h"

// The float mappings must round identically everywhere, so no fused multiply-add.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace eng {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;

}  // namespace

// The reference PCG32 seeding (pcg32_srandom_r), so published test vectors apply.
void Random::seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // b - a is at most 2^32 - 1, so it fits the unsigned span.
    uint32_t span = uint32_t(int64_t(b) - int64_t(a));
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    uint64_t m = uint64_t(next()) * span;
    if (uint32_t(m) < span) {
        uint32_t threshold = (0u - span) % span;
        while (uint32_t(m) < threshold) m = uint64_t(next()) * span;
    }
    return int(int64_t(a) + int64_t(m >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches 1 exactly.
    return float(next() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
    float t = value();
    float offset = (b - a) * t;
    float v = a + offset;
    // Rounding may step just past an end; keep the promise that both ends bound it.
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

Random& rng() {
    static Random r(1);
    return r;
}

}  // namespace eng
