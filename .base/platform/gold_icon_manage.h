// One flying reward coin: bursts out to a random offset for 12 frames, then homes in on
// the wallet's coin icon in equal steps and removes itself on arrival.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui_rect.h"
#include "platform/mini_manage.h"

namespace eng {
class Object;
}

namespace mf {

class goldIconmanage : public eng::Component {
public:
    static constexpr int32_t kBurstFrames = 12;
    static constexpr float kBurstRange = 300;        // offset per axis in [-150, 150]
    static constexpr float kStepsPerDistance = 15;   // homing steps per ...
    static constexpr float kDistanceUnit = 1000000;  // ... million squared units
    static constexpr float kArrivalDistanceSq = 50;  // within about 7.07 units: landed

    eng::Vec2 m_endpos{0, 0};
    eng::Ref<eng::UiRect> uiRect;  // set by the template; read for a log line
    int32_t moveState = -1;        // -1 idle or done, 0 bursting out, 1 flying home
    float midx = 0, midy = 0;
    float secx = 0, secy = 0;
    float dis = 0;
    int32_t sceMoveTime = 0;
    int32_t midMoveTime = 0;
    EventCallBack m_onecallfunc;
    EventCallBack m_allcallfunc;
    bool m_islastone = false;

    // Arms the coin. (The name is the one every caller knows.)
    void mvoe(eng::Vec2 startpos, eng::Vec2 endpos, eng::Object* transform,
              EventCallBack onecallfunc, EventCallBack allcallfunc, bool islastone);

    // Homing steps for a squared length: never fewer than one, so a coin whose end lies
    // close to its burst offset still gets home instead of dividing by zero.
    static int32_t homingSteps(float squaredLength);

    void update() override;
    const char* typeName() const override { return "goldIconmanage"; }

private:
    void arrive();
};

}  // namespace mf
