// The context's reward-coin burst, and the distance helper.
#include <cmath>

#include "engine/engine.h"
#include "platform/game_context.h"
#include "platform/gold_icon_manage.h"

namespace mf {

void gameContext::getRewardAni(eng::Vec2 startpos, eng::Vec2 endpos, const eng::Template& obj,
                               eng::Object* parent, int num, EventCallBack onecallfunc,
                               EventCallBack allcallfunc) {
    for (int i = 0; i < num; ++i) {
        eng::Object* coin = obj.instantiate();
        if (!coin) continue;
        coin->setLocalScale({0.7f, 0.7f, 0.7f});
        coin->setParent(parent, true);
        // Set after setParent, so the coin starts at startpos with z 0 whatever parenting did to
        // its position.
        coin->setPosition({startpos.x, startpos.y, 0});
        // The last argument is true only at i == num - 1: with num 5, coins 0 to 3 pass false and
        // coin 4 passes true.
        if (auto* flight = coin->get<goldIconmanage>())
            flight->mvoe(startpos, endpos, coin, onecallfunc, allcallfunc, i == num - 1);
    }
}

// Differences are squared, so the points' order does not matter: (1, 2, 3) and (4, 6, 3) give
// sqrt(9 + 16 + 0) = 5.
float gameContext::get3dDis(eng::Vec3 p0, eng::Vec3 p1) {
    float dx = p0.x - p1.x, dy = p0.y - p1.y, dz = p0.z - p1.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace mf
