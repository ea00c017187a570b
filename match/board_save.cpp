// The half-played normal board in the saved record: written at every new current ball,
// tool, win and pause-back, read back when a normal match starts.
#include <cmath>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/free_ball_control.h"
#include "data/common_data.h"
#include "engine/engine.h"
#include "engine/template.h"
#include "match/game_manage.h"
#include "match/game_manage_internal.h"

namespace mf {

using namespace match_detail;

namespace {

// Kind codes of the saved board's fourth component.
constexpr float kCodeBall = 0;
constexpr float kCodeFreeBall = 1;
constexpr float kCodeBoom = 2;
// Saved places lie within a few units of the first trough; this is far beyond any.
constexpr float kFarOutside = 50;

}  // namespace

void gameManage::saveGameMsg() {
    if (modelName == "dragon") return;
    gameData& r = record();
    r.BallList.clear();
    // Saved as if in trough 0, where the restore puts every piece back.
    float shift = troughLength * float(troughLayer);
    for (auto& ref : BallList) {
        eng::Object* piece = ref.get();
        if (!piece) continue;
        eng::Vec3 p = piece->localPosition();
        if (ballControl* b = piece->get<ballControl>())
            r.BallList.push_back({p.x, p.y + shift, float(b->getLayer()), kCodeBall});
        else if (piece->get<freeBallControl>())
            r.BallList.push_back({p.x, p.y + shift, 0, kCodeFreeBall});
        else if (piece->get<boomControl>())
            r.BallList.push_back({p.x, p.y + shift, 0, kCodeBoom});
    }
    r.nowScore = score;
    r.levelScore = levelScore;
    commonData::saveData();
}

void gameManage::loadBall() {
    BallList.clear();
    int pairs = 0;
    const gameData& r = record();
    eng::Object* parent = models.get();
    for (const Vector4& e : r.BallList) {
        const eng::Template* tmpl = e.w == kCodeBall       ? Ball
                                    : e.w == kCodeFreeBall ? FreeBall
                                    : e.w == kCodeBoom     ? Boom
                                                           : nullptr;
        if (!tmpl || !parent) continue;  // a kind this game never writes
        // Far outside the first trough the restore would remove it anyway; physics must
        // not meet such numbers first.
        if (std::fabs(e.x) > kFarOutside || std::fabs(e.y) > kFarOutside) continue;
        int layer = 0;
        if (e.w == kCodeBall) {
            if (!(e.z >= 0 && e.z < float(maxLayer + 1))) continue;  // no ball layer
            layer = carryLayer(int(std::trunc(e.z)), pairs);
            if (layer < 0) continue;
        }
        eng::Object* piece = tmpl->instantiate(parent, {e.x, e.y, 0});
        if (ballControl* b = piece->get<ballControl>()) {
            b->initBall(layer, ballScaleOf(layer), -1);
            b->dropNowBall(false);
            b->ballState = 0;  // live at once, without passing the dead line
        } else if (freeBallControl* f = piece->get<freeBallControl>()) {
            f->dropNowBall();
        } else if (boomControl* m = piece->get<boomControl>()) {
            m->dropNowBall();
        }
        BallList.emplace_back(piece);
    }
    score = r.nowScore;
    levelScore = r.levelScore;
}

}  // namespace mf
