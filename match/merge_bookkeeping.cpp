// The controller's side of a merge: removing pieces, the match_.score(), the mission notice, the
// merge effect with the combo count, and the contact vibration.
#include <algorithm>
#include <cmath>

#include "balls/board_piece.h"
#include "balls/double_hit_manage.h"
#include "data/game_data.h"
#include "data/level_table.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/template.h"
#include "match/board_screens.h"
#include "match/game_manage.h"
#include "match/game_manage_internal.h"
#include "match/trough_control.h"
#include "platform/mini_manage.h"

namespace mf {

using namespace match_detail;

namespace {

// Combo counts from which each extra of the merge effect shows.
constexpr int kComboTip = 2;  // coloured child effects and the tip
constexpr int kComboLight = 3;
constexpr int kComboLongVibration = 5;
// The merge effect sits in front of the balls.
constexpr float kEffectZ = -0.5f;
// Frames between two contact vibrations.
constexpr int kVibrateCooldown = 20;

}  // namespace

void gameManage::destoryBall(eng::Object* ball) {
    if (!ball) return;
    auto it = std::find_if(BallList.begin(), BallList.end(),
                           [ball](const eng::Ref<eng::Object>& r) { return r.get() == ball; });
    bool tookWin = it != BallList.end() && carriesPendingWin(ball);
    if (it != BallList.end()) BallList.erase(it);
    eng::destroy(ball);
    if (tookWin) resumeAfterLostWin();
}

bool gameManage::carriesPendingWin(const eng::Object* piece) const {
    if (!(match_.readyWin() || match_.gameState() == 1) || winCarried_) return false;
    const boardPiece* p = boardPiece::of(piece);
    return p && p->isBall() && p->getLayer() == match_.targetBallLayer();
}

void gameManage::resumeAfterLostWin() {
    // A blast took the mission ball while it grew or moved to the win spot: nothing would
    // ever finish the win, so the stage goes on as before the merge.
    eng::logLine("the mission ball was lost before the win; the stage goes on");
    match_.backInPlay();
    if (matchHud* hud = boardScreens::liveHud()) hud->showMyself();
    if (!nowBall && !isInvoking(kCreateNowBallOp)) createNowBall();
    // Another mission ball on the board takes up the win.
    checktargetBall();
}

void gameManage::compositeBall(int ballLayer) {
    const bool mission = match_.merge(ballLayer);
    matchHud* hud = boardScreens::liveHud();
    if (hud) hud->setNowScore();
    if (mission) {
        winCarried_ = false;
        if (hud) hud->hideMyself();
    }
}

bool gameManage::checkWin(int ballLayer) {
    if (!match_.win(ballLayer)) return false;
    cancelInvoke();
    return true;
}

void gameManage::playcomPar(eng::Vec3 pos, int layer, float size, eng::Color color) {
    eng::traceLine("pos" + vecText(pos));
    int n = ++doubleHitNum;
    // About one second of frames at the current rate; a frozen frame keeps the target.
    float dt = eng::engine().time().deltaTime;
    doubleHitTime = dt > 0 ? int(std::floor(1.0f / dt)) : eng::engine().time().targetFrameRate;
    if (!comPar || !models) return;
    eng::Object* fx = comPar->instantiate(models.get());
    for (size_t i = 0; i < fx->childCount(); ++i) {
        eng::Object* child = fx->child(i);
        eng::ParticleEffect* ps = child->get<eng::ParticleEffect>();
        if (!ps) continue;
        if (n < kComboTip)
            child->setActive(false);
        else
            ps->setStartColor(color.withAlpha(1));
    }
    if (n >= kComboTip)
        if (doubleHitManage* tips = doubleHitManage::instance.get()) tips->showTip(n - kComboTip);
    if (n >= kComboLight)
        if (troughControl* t = nowTroughControl()) t->showComLight(colorIndexOf(layer));
    if (n >= kComboLongVibration) miniManage::Vibrate(true, 0);
    fx->setLocalScale({size, size, size});
    fx->setPosition({pos.x, pos.y, kEffectZ});
    if (eng::ParticleEffect* ps = fx->get<eng::ParticleEffect>()) {
        ps->stopAction = eng::ParticleStopAction::Callback;
        ps->play();
    }
}

eng::Vec3 gameManage::getMidBallPos() {
    troughControl* t = nowTroughControl();
    return t && t->midBallPos ? t->midBallPos->position() : eng::Vec3{};
}

eng::Vec3 gameManage::getTargetBallPos() {
    troughControl* t = nowTroughControl();
    return t && t->targetBallPos ? t->targetBallPos->position() : eng::Vec3{};
}

void gameManage::vibrate() {
    if (vibrateCdTime > 0) return;
    vibrateCdTime = kVibrateCooldown;
    miniManage::Vibrate(false, 0);
}

void gameManage::playBoom(eng::Vec3 pos) {
    if (comPar && models) {
        eng::Object* fx = comPar->instantiate(models.get());
        fx->setPosition(pos);
        fx->setLocalScale({1.5f, 1.5f, 1.5f});
        if (eng::ParticleEffect* ps = fx->get<eng::ParticleEffect>()) ps->play();
    }
    // The merge effect's light sparks vanish on the cream board; fire and smoke show it.
    if (boomPar && models) {
        eng::Object* fire = boomPar->instantiate(models.get());
        fire->setPosition(pos);
        if (eng::ParticleEffect* ps = fire->get<eng::ParticleEffect>()) ps->play();
    }
    for (size_t i = BallList.size(); i-- > 0;) {
        eng::Object* piece = BallList[i].get();
        if (!piece) continue;
        if ((piece->position() - pos).length() < 2.0f) destoryBall(piece);
    }
    pruneBallList();
}

}  // namespace mf
