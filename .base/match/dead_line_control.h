// The dead line: a trigger region across the trough below the waiting ball. Dropped balls
// become live when they reach it; live balls resting in it for about a second fail the
// stage and start the gray line's sweep.
#pragma once

#include "engine/component.h"

namespace eng {
class Shape;
}

namespace mf {

class grayLineControl;

class deadLineControl : public eng::Component {
public:
    const char* typeName() const override { return "deadLineControl"; }

    grayLineControl* m_grayLineControl = nullptr;  // set by the scene
    int ballOnDeadLineTime = 0;  // stay reports of live balls since the last reset

    void onSensorEnter(eng::Shape* other) override;
    void onSensorStay(eng::Shape* other) override;
    void onSensorExit(eng::Shape* other) override;
};

}  // namespace mf
