// A UI region that reports raw presses, drags and releases (e.g. the play area).
#pragma once

#include <functional>

#include "engine/pointer_receiver.h"

namespace eng {

// Positions are screen pixels (y down). Like every receiver it is reached through a
// graphic with takesPointer on it or below it (a transparent image will do). Once
// pressed it gets every move and the release, wherever the pointer goes.
class PointerArea final : public PointerReceiver {
public:
    std::function<void(Vec2)> onDown;
    std::function<void(Vec2)> onMove;
    std::function<void(Vec2)> onUp;

    bool held() const { return held_; }

    void pointerDown(Vec2 px) override;
    void pointerMove(Vec2 px, bool over) override;
    void pointerUp(Vec2 px, bool over) override;
    void pointerCancel() override { held_ = false; }
    const char* typeName() const override { return "PointerArea"; }

private:
    bool held_ = false;
};

}  // namespace eng
