// Tweens of one value through a getter and a setter: what every shortcut is made of.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/tween.h"

namespace eng {

inline float addValues(float a, float b) {
    return a + b;
}
inline Vec3 addValues(Vec3 a, Vec3 b) {
    return a + b;
}
inline Color addValues(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// Turn from `from` to `to` degrees the shorter way; exactly half a turn keeps its sign.
inline float shorterTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// How the end value follows from what the caller gave.
enum class ValuePath {
    Straight,       // to the given value
    ShorterAngles,  // Euler angles, each axis the shorter way; reads back as given
};

template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration,
               ValuePath path = ValuePath::Straight)
        : get_(std::move(get)), set_(std::move(set)), given_(end), path_(path) {
        duration_ = std::max(0.0f, duration);
    }

private:
    void begin() override {
        start_ = get_();
        end_ = final_ = relative_ ? addValues(start_, given_) : given_;
        if (!relative_ && path_ == ValuePath::ShorterAngles) end_ = shorter(start_, given_);
    }

    void render(double pos) override {
        float e = easedProgress(pos);
        // Exact ends: no rounding of start + (end - start) * 1.
        set_(e == 1 ? final_ : e == 0 ? start_ : lerp(start_, end_, e));
    }

    void release() override {
        get_ = nullptr;
        set_ = nullptr;
        Tween::release();
    }

    static T shorter(T from, T to) {
        if constexpr (std::is_same_v<T, Vec3>) {
            return {from.x + shorterTurn(from.x, to.x), from.y + shorterTurn(from.y, to.y),
                    from.z + shorterTurn(from.z, to.z)};
        } else if constexpr (std::is_same_v<T, float>) {
            return from + shorterTurn(from, to);
        } else {
            return to;
        }
    }

    std::function<T()> get_;
    std::function<void(T)> set_;
    T given_;
    ValuePath path_;
    T start_{}, end_{}, final_{};
};

}  // namespace eng
