// Static helpers shared by the screens, the match and the economy: opening and closing
// screen scenes, screen sound effects, the reward-coin burst and a 3D distance.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "platform/audio_manage.h"
#include "platform/mini_manage.h"

namespace eng {
class Object;
}

namespace mf {

class commonFun {
public:
    // Starts an additive load and returns at once; the scene appears in a later frame.
    static void openScene(const std::string& sceneName);
    // Unloads the named scene at the end of the frame.
    static void closeScene(const std::string& sceneName);

    // Plays the named effect ("button", "win", "fail", "comBall", "down"; exact case)
    // unless sound is switched off in the saved record.
    static void soundManage(const std::string& audioType);

    // Bursts `num` copies of `obj` out of `startpos` under `parent` and flies them to
    // `endpos` (world units of the parent's canvas). `onecallfunc` runs as each coin
    // lands; `allcallfunc` when the coin created last lands.
    static void getRewardAni(eng::Vec2 startpos, eng::Vec2 endpos, const eng::Template& obj,
                             eng::Object* parent, int num, EventCallBack onecallfunc,
                             EventCallBack allcallfunc);
    static float get3dDis(eng::Vec3 p0, eng::Vec3 p1);

    static inline const audioTypes m_audioTypes{};
};

}  // namespace mf
