// Penner's easing equations, with the usual Back overshoot of 1.70158.
#include <cmath>

#include "engine/tween.h"

namespace eng {

namespace {

constexpr float kBack = 1.70158f;
// inOut() halves its curve, which would halve the overshoot too, so InOutBack uses a larger
// constant.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal curvature, the later three with their low points at 0.75, 0.9375 and
// 0.984375. The first reaches 1 at t = 1/2.75, and the last ends at 0.015625 + 0.984375 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plays the curve at half size, then its mirror image. For inQuad, 0.25 gives 0.125 and 0.75 gives
// 0.875; the halves meet at 0.5 because each "in" curve reaches 1 at 1.
float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float inBack(float t) {
    // Dips below zero before rising, about -0.088 at t = 0.5, so callers of evaluate() must accept
    // results outside 0 to 1.
    return t * t * ((kBack + 1) * t - kBack);
}
float inBackInOut(float t) {
    return t * t * ((kBackInOut + 1) * t - kBackInOut);
}
float inSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}

// The mirror image of an "in" curve.
float out(float t, float (*in)(float)) {
    return 1 - in(1 - t);
}

}  // namespace

float evaluate(Ease ease, float t) {
    // Exact ends: a tween's final value must be exactly the one asked for.
    if (!(t > 0)) return 0;
    // Together with the test above, this keeps the curves' inputs within 0 to 1, where the square
    // root in inCirc() is defined. The negated test above also turns NaN into 0.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return inQuad(t);
        case Ease::OutQuad:
            return out(t, inQuad);
        case Ease::InOutQuad:
            return inOut(t, inQuad);
        case Ease::InCubic:
            return inCubic(t);
        case Ease::OutCubic:
            return out(t, inCubic);
        case Ease::InOutCubic:
            return inOut(t, inCubic);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return out(t, inCirc);
        case Ease::InOutCirc:
            return inOut(t, inCirc);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return out(t, inBack);
        case Ease::InOutBack:
            return inOut(t, inBackInOut);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InSine:
            return inSine(t);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
    }
    // An ease value with no case falls back to linear.
    return t;
}

}  // namespace eng
