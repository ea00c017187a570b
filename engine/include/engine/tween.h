// Tweens of positions, rotations, scales, colours and floats, with sequences.
#pragma once

#include <memory>

namespace eng {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    // Advances every running tween; scaled tweens by `scaledDt`, others by `unscaledDt`.
    void update(float scaledDt, float unscaledDt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
