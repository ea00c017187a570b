// The gray line: after a fail it sweeps down over the trough in 2 s, greying every live
// number ball it passes, then the stage fails.
#pragma once

#include "engine/component.h"

namespace eng {
class Shape;
}

namespace mf {

class grayLineControl : public eng::Component {
public:
    static constexpr float kStartY = 3.69f;  // local, above the trough's top
    static constexpr float kEndY = -5.0f;    // local, below its floor
    static constexpr float kSweepSeconds = 2.0f;

    const char* typeName() const override { return "grayLineControl"; }

    bool isTurnGray = false;  // the sweep has started; never cleared

    void moveToBottom();

    void onSensorEnter(eng::Shape* other) override;
};

}  // namespace mf
