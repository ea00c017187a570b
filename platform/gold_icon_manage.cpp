/*
 * Flies one reward coin in two legs: a random burst away from its start, then a straight run to
 * the target. mvoe works out both legs once, update moves the object one step per call, and arrive
 * runs the callbacks and destroys the coin. Both legs are relative moves, so the coin must already
 * stand at startpos when mvoe is called.
 */
#include "platform/gold_icon_manage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"

namespace mf {
namespace {

// to_string writes six decimals; trailing zeros go first, then a bare point, so 12.5 gives "12.5"
// and 3 gives "3".
std::string num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
std::string vec(eng::Vec2 v) {
    return "(" + num(v.x) + ", " + num(v.y) + ")";
}
std::string vec(eng::Vec3 v) {
    return "(" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + ")";
}

}  // namespace

int32_t goldIconmanage::homingSteps(float squaredLength) {
    float steps = std::floor(squaredLength * kStepsPerDistance / kDistanceUnit);
    if (!(steps >= 1)) return 1;  // also catches NaN
    // float(INT32_MAX) rounds up to 2147483648, so every float below it converts without overflow.
    return steps >= float(INT32_MAX) ? INT32_MAX : int32_t(steps);
}

void goldIconmanage::mvoe(eng::Vec2 startpos, eng::Vec2 endpos, eng::Object* transform,
                          EventCallBack onecallfunc, EventCallBack allcallfunc, bool islastone) {
    m_endpos = endpos;
    m_onecallfunc = std::move(onecallfunc);
    m_allcallfunc = std::move(allcallfunc);
    m_islastone = islastone;
    midx = eng::rng().value() * kBurstRange - kBurstRange / 2;
    midy = eng::rng().value() * kBurstRange - kBurstRange / 2;
    // The way left after the burst: from x 0 to 100 with midx 20, secx is 80.
    secx = endpos.x - midx - startpos.x;
    secy = endpos.y - midy - startpos.y;
    // The offset itself, not the point the burst reaches, sets the pace home.
    dis = (midx - endpos.x) * (midx - endpos.x) + (midy - endpos.y) * (midy - endpos.y);
    sceMoveTime = homingSteps(dis);
    moveState = 0;
    if (!islastone) return;
    eng::traceLine("midx:" + num(midx));
    eng::traceLine("midy:" + num(midy));
    if (eng::UiRect* rt = uiRect.get())
        eng::traceLine("anchoredPosition:" + vec(rt->anchoredPosition()));
    if (transform) {
        eng::traceLine("position:" + vec(transform->position()));
        eng::traceLine("localPosition:" + vec(transform->localPosition()));
    }
}

void goldIconmanage::update() {
    eng::Object* self = object();
    if (moveState == 0) {
        eng::Vec3 p = self->position();
        self->setPosition({p.x + midx / kBurstFrames, p.y + midy / kBurstFrames, p.z});
        midMoveTime += 1;
        if (midMoveTime >= kBurstFrames) moveState = 1;
    } else if (moveState == 1) {
        eng::Vec3 p = self->position();
        float steps = float(std::max<int32_t>(1, sceMoveTime));
        eng::Vec2 next{p.x + secx / steps, p.y + secy / steps};
        float dx = next.x - m_endpos.x, dy = next.y - m_endpos.y;
        // Tests the next position, not the present one, so the last step is replaced by an exact
        // landing on the target.
        if (dx * dx + dy * dy >= kArrivalDistanceSq) {
            self->setPosition({next.x, next.y, p.z});
            return;
        }
        self->setPosition({m_endpos.x, m_endpos.y, p.z});
        arrive();
    }
}

void goldIconmanage::arrive() {
    // update has no branch for -1, so a further call cannot run the callbacks twice.
    moveState = -1;
    // Callbacks may outlive this coin's memory only through copies.
    EventCallBack one = m_onecallfunc;
    EventCallBack all = m_islastone ? m_allcallfunc : EventCallBack{};
    if (one) one();
    if (all) all();
    eng::destroy(object());
}

}  // namespace mf
