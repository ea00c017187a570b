// The current ball waiting at the top of the trough, the two tools that replace it, and
// the mission display beside the trough.
#include <algorithm>
#include <string>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/free_ball_control.h"
#include "data/common_data.h"
#include "data/level_table.h"
#include "dragon/dragon_ball_control.h"
#include "engine/engine.h"
#include "engine/template.h"
#include "match/aim_line_control.h"
#include "match/board_screens.h"
#include "match/game_manage.h"
#include "match/game_manage_internal.h"
#include "match/trough_control.h"

namespace mf {

using namespace match_detail;

namespace {

// How far the current ball may move from the trough's middle.
constexpr float kNowBallRange = 2.3f;
// Delay from a drop to the next current ball, scaled seconds.
constexpr float kNextBallDelay = 1.0f;
// The mission display's fixed size.
constexpr float kTargetBallSize = 1.5f;
// Skin argument meaning "the skin in use".
constexpr int kSkinInUse = -1;

}  // namespace

void gameManage::createNowBall() {
    int t = match_.targetBallLayer();
    int a = std::max(0, t - 8);
    int b = std::max(4, t - 3);
    int k = eng::rng().range(a, b);
    if (match_.dragonMode()) {
        int m = std::min(match_.maxDragon(), k);
        k = m > 0 ? eng::rng().range(0, m) : 0;
    } else if (const gameData& r = commonData::record(); r.nextNowBall >= 0) {
        // The level-up reward ball takes the place of a random one, once.
        k = r.nextNowBall;
        commonData::change([](gameData& d) { d.nextNowBall = -1; });
    }
    setNowBall(k);
}

void gameManage::setNowBall(int ballType) {
    if (eng::Object* old = nowBall.get()) eng::destroy(old);
    nowBall.reset();
    if (!match_.dragonMode()) {
        if (!Ball || !models) return;
        eng::Object* obj = Ball->instantiate(models.get());
        nowBall.reset(obj);
        if (ballControl* b = numberBall(obj)) {
            b->initBall(ballType, ballScaleOf(ballType), kSkinInUse);
            b->jump_jump();
        }
        obj->setPosition(getNowBallPos());
        showAimLine(ballType);
        saveGameMsg();
    } else if (match_.dragonMode()) {
        eng::Object* holder = DragonModels.get();
        eng::Object* tmpl = holder ? holder->find(std::to_string(ballType)) : nullptr;
        if (!tmpl || !models) return;
        eng::Object* obj = eng::instantiateCopy(*tmpl, models.get());
        if (!obj) return;
        obj->setActive(true);
        obj->setPosition(getNowBallPos());
        nowBall.reset(obj);
        showAimLine(ballType);
    }
}

void gameManage::showAimLine(int layer) {
    if (troughControl* t = nowTroughControl()) t->showAimLine(colorIndexOf(layer));
}

eng::Vec3 gameManage::getNowBallPos() {
    troughControl* t = nowTroughControl();
    return t && t->nowBallPos ? t->nowBallPos->position() : eng::Vec3{};
}

void gameManage::moveNowBall(float posx) {
    eng::Object* ball = nowBall.get();
    if (!ball || match_.gameState() != 0) return;
    float x = std::clamp(posx, -kNowBallRange, kNowBallRange);
    eng::Vec3 p = ball->localPosition();
    ball->setLocalPosition({x, p.y, p.z});
    if (troughControl* t = nowTroughControl()) t->setAimLineX(x);
}

void gameManage::dropNowBall() {
    eng::Object* ball = nowBall.get();
    if (match_.gameState() != 0 || !ball) return;
    if (troughControl* t = nowTroughControl()) t->hideAimLine();
    // The model counts the drop and decides whether it raises the player level.
    const bool levelUp = matchModel::drop();
    matchHud* hud = boardScreens::liveHud();
    if (hud) {
        if (levelUp) hud->levelUp();
        hud->setBar();
    }
    BallList.emplace_back(ball);
    if (boardPiece* piece = boardPiece::of(ball)) {
        piece->dropNowBall(false);
        // A tool dropped is a tool used.
        if (hud && piece->kind() == pieceKind::freeBall) hud->costColorTool();
        if (hud && piece->kind() == pieceKind::boom) hud->costBoomTool();
    }
    nowBall.reset();
    invoke(kCreateNowBallOp, kNextBallDelay);
}

void gameManage::changeToolBall(const eng::Template* tool) {
    cancelInvoke(kCreateNowBallOp);
    if (eng::Object* old = nowBall.get()) eng::destroy(old);
    nowBall.reset();
    if (!tool || !models) return;
    eng::Object* obj = tool->instantiate(models.get());
    obj->setPosition(getNowBallPos());
    nowBall.reset(obj);
    // The line keeps showing where it was; only its dots take the tool's colour.
    if (troughControl* t = nowTroughControl())
        t->setAimLineColor(tool == FreeBall ? aimLineControl::kColorBallDots
                                            : aimLineControl::kBombDots);
    saveGameMsg();
}

void gameManage::changeFreeBall() {
    changeToolBall(FreeBall);
}

void gameManage::changeBoom() {
    changeToolBall(Boom);
}

void gameManage::settargetBall(int ballType) {
    if (eng::Object* old = targetBall.get()) eng::destroy(old);
    targetBall.reset();
    if (!Ball || !models) return;
    eng::Object* obj = Ball->instantiate(models.get());
    targetBall.reset(obj);
    if (ballControl* b = numberBall(obj)) b->initBall(ballType, kTargetBallSize, kSkinInUse);
    obj->setPosition(getTargetBallPos());
}

void gameManage::checktargetBall() {
    for (auto& piece : BallList) {
        ballControl* b = numberBall(piece.get());
        if (!b || b->getLayer() != match_.targetBallLayer()) continue;
        if (match_.gameState() == 0) {
            cancelInvoke();
            match_.win();
            winCarried_ = false;
            if (matchHud* hud = boardScreens::liveHud()) hud->hideMyself();
            b->moveToMid();
        }
        return;
    }
}

std::string gameManage::getMissionBall() {
    int layer = std::clamp(commonData::record().level + 5, 0, match_.maxLayer());
    return missionBall[size_t(layer)];
}

}  // namespace mf
