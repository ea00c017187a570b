// How a stage ends and what follows: the win zoom and win screen, the stage change into
// the next trough with its carry-over, the fail, revive, restart and the way back to the
// menu.
#include <algorithm>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "data/level_table.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/tween.h"
#include "match/board_screens.h"
#include "match/game_manage.h"
#include "match/game_manage_internal.h"
#include "match/trough_control.h"
#include "platform/common_fun.h"
#include "platform/native_bridge.h"

namespace mf {

using namespace match_detail;

namespace {

// Added to the camera's halfHeight, so a won stage shows more of the scene.
constexpr float kWinZoom = 0.5f;  // camera size above cameraView while the stage is won
constexpr float kZoomSeconds = 0.8f;
constexpr float kCameraMoveSeconds = 1.5f;
constexpr float kCloseTopDelay = 1.0f;
constexpr float kCameraOffsetY = -0.23f;
// Kept when a trough is prepared: inside the walls, between the mission display's
// height + 1 and the current ball's waiting height.
constexpr float kKeepHalfWidth = 3.0f;
constexpr float kKeepAboveTarget = 1.0f;

// The tween works through a Ref, so a camera destroyed on the way reads as 0 and is no longer
// written.
eng::TweenPtr tweenCameraSize(eng::Camera* cam, float to, float seconds) {
    eng::Ref<eng::Camera> ref(cam);
    return eng::tw::to([ref] { return ref ? ref->halfHeight : 0.0f; },
                       [ref](float v) {
                           if (ref) ref->halfHeight = v;
                       },
                       to, seconds, eng::TweenTarget(cam));
}

void playEffectAt(eng::ParticleEffect* fx, eng::Vec3 pos) {
    if (!fx) return;
    fx->object()->setPosition(pos);
    fx->object()->setActive(true);
    fx->play();
}

}  // namespace

// From here carriesPendingWin answers false, so removing a mission ball no longer puts the stage
// back in play. The callback holds references because the controller or the ball may be gone when
// the zoom ends; without a camera it runs at once.
void gameManage::cameraWinAct(eng::Object* winball, eng::Vec3 pos) {
    winCarried_ = true;
    eng::Ref<eng::Object> ball(winball);
    eng::Ref<gameManage> self(this);
    auto done = [self, ball, pos] {
        if (!self) return;
        self->gameWin(ball.get());
        self->playwinEffect1(pos);
    };
    eng::Camera* cam = m_camera.get();
    if (!cam) {
        done();
        return;
    }
    tweenCameraSize(cam, cameraView + kWinZoom, kZoomSeconds)->onComplete(done);
}

void gameManage::gameWin(eng::Object* winball) {
    commonFun::soundManage(commonFun::m_audioTypes.win);
    reportLevel("level_win");
    // Saved with the board below.
    gameData& r = commonData::changeUnsaved();
    r.level = addWithin(r.level, 1, 1, kMaxCount);
    postPlayEvent("unlock_" + getMissionBall() + "_level" + std::to_string(r.playerLevel));
    // The winning ball leaves the board list but stays on screen until the stage change.
    auto it =
        std::find_if(BallList.begin(), BallList.end(),
                     [winball](const eng::Ref<eng::Object>& p) { return p.get() == winball; });
    // The null test matters: with no winning ball, the search could match an emptied slot.
    if (winball && it != BallList.end()) BallList.erase(it);
    saveGameMsg();
    winBall.reset(winball);
    gameOver(true);
}

void gameManage::gameOver(bool iswin) {
    commonFun::openScene(iswin ? "winScene" : "failScene");
}

void gameManage::playwinEffect1(eng::Vec3 pos) {
    playEffectAt(winRffect1.get(), pos);
}

void gameManage::playwinEffect2(eng::Vec3 pos) {
    playEffectAt(winRffect2.get(), pos);
}

// gameWin has already raised the saved level, so setBase works out the next stage's base here. A
// normal match continues through the ball's flight to openDoor; a dragon match clears the board
// and starts again in the same trough.
void gameManage::winToRePlay() {
    match_.setBase(commonData::record().level);
    postPlayEvent("enter_" + getMissionBall());
    match_.newStageScore();
    reportLevel("level_enter");
    if (eng::ParticleEffect* fx = winRffect1.get()) fx->object()->setActive(false);
    if (!match_.dragonMode()) {
        // The winning ball flies to the mission display and opens the door from there.
        if (ballControl* b = numberBall(winBall.get())) {
            b->moveToTargetBall();
        } else {
            // Without it nothing would ever open the door; go on from here instead.
            eng::logLine("winToRePlay: no winning ball, opening the door directly");
            openDoor();
        }
        return;
    }
    match_.dragonReplay();
    cancelInvoke();
    matchHud* hud = boardScreens::liveHud();
    // Destroys directly instead of through destoryBall, which erases from BallList and would break
    // this loop.
    for (auto& piece : BallList)
        if (eng::Object* p = piece.get()) eng::destroy(p);
    if (hud) hud->showMyself();
    BallList.clear();
    // gameWin took this piece out of BallList, so the loop above did not reach it.
    if (eng::Object* w = winBall.get()) eng::destroy(w);
    winBall.reset();
    if (hud) hud->showMyself();
    match_.backInPlay();
    if (hud) hud->setNowScore();
    createNowBall();
}

void gameManage::openDoor() {
    if (eng::Object* t = targetBall.get()) eng::destroy(t);
    targetBall.reset();
    if (troughControl* t = nowTroughControl()) t->openDoor();
    for (size_t i = BallList.size(); i-- > 0;)
        if (ballControl* b = numberBall(BallList[i].get())) b->showTrail();
    goNextLayer();
}

// Carries the number balls into the next trough. The walk runs backwards because destoryBall
// erases the current entry, and only entries already visited shift. Tools are left as they are.
void gameManage::goNextLayer() {
    match_.nextStage();
    int pairs = 0;
    for (size_t i = BallList.size(); i-- > 0;) {
        eng::Object* piece = BallList[i].get();
        ballControl* b = numberBall(piece);
        if (!b) continue;
        // Out of play until it passes the next trough's dead line.
        b->ballState = ballStage::dropped;
        // A negative layer means that the ball is not carried over.
        int layer = carryLayer(b->getLayer(), pairs);
        if (layer < 0) {
            destoryBall(piece);
            continue;
        }
        b->initBall(layer, ballScaleOf(layer), -1);
    }
    eng::Object* cam = cameraTrans.get();
    if (!cam) {
        // With no camera there is no tween to finish, so closeTop is scheduled directly; otherwise
        // the stage change would stop here.
        invoke(kCloseTopOp, kCloseTopDelay);
        return;
    }
    // Computed from the stage number, already raised above, rather than added to the present
    // height, so errors cannot build up. Stage 2 lies two trough lengths below the start.
    float y = kCameraOffsetY - troughLength * float(match_.troughLayer());
    eng::Ref<gameManage> self(this);
    eng::tw::moveY(cam, y, kCameraMoveSeconds)->setEase(eng::Ease::InOutCirc)->onComplete([self] {
        if (!self) return;
        if (eng::Camera* c = self->m_camera.get())
            tweenCameraSize(c, self->cameraView, kZoomSeconds);
        // The zoom back starts at the same moment and takes 0.8 s, so it is over before closeTop
        // runs after 1 s.
        self->invoke(kCloseTopOp, kCloseTopDelay);
    });
}

// The old trough must go before nowTrough is overwritten, its last use here. From then on
// nowTroughControl finds the new trough, which is the one to be closed and marked.
void gameManage::closeTop() {
    if (eng::Object* old = nowTrough.get()) eng::destroy(old);
    nowTrough = nextTrough;
    nextTrough.reset();
    for (size_t i = BallList.size(); i-- > 0;)
        if (ballControl* b = numberBall(BallList[i].get())) b->hideTrail();
    if (troughControl* t = nowTroughControl()) {
        t->closeTop();
        t->isNowThrough = true;
    }
    if (matchHud* hud = boardScreens::liveHud()) hud->showMyself();
    reSetScene();
}

// Both heights come from the current trough, so nowTrough must already be the one being prepared.
// With the mission display at y -6 the lower bound is -5: a piece at -5.2 goes, one exactly on a
// bound stays.
void gameManage::clearOutBall() {
    float top = getNowBallPos().y;
    float bottom = getTargetBallPos().y + kKeepAboveTarget;
    for (size_t i = BallList.size(); i-- > 0;) {
        eng::Object* piece = BallList[i].get();
        if (!piece) continue;
        eng::Vec3 p = piece->position();
        if (p.x > kKeepHalfWidth || p.x < -kKeepHalfWidth || p.y > top || p.y < bottom)
            destoryBall(piece);
    }
    pruneBallList();
}

// Pending calls are cancelled only once the model accepts the failure; a refused one, as while a
// win is pending, leaves the next ball's creation scheduled.
bool gameManage::checkFail() {
    if (!match_.fail()) return false;
    cancelInvoke();
    return true;
}

void gameManage::gameFail() {
    commonFun::soundManage(commonFun::m_audioTypes.fail);
    reportLevel("level_fail");
    gameOver(false);
}

// Score and stage score survive, as match_.revive() resets only maxDragon. The phase returns to
// play before the new current ball is made.
void gameManage::revive() {
    reportLevel("level_enter");
    destroyBoardPieces();
    match_.revive();
    matchHud* hud = boardScreens::liveHud();
    if (hud) hud->showMyself();
    match_.backInPlay();
    if (hud) hud->setNowScore();
    createNowBall();
}

void gameManage::reStart() {
    reportLevel("level_rePlay");
    postPlayEvent("enter_" + getMissionBall());
    cancelInvoke();
    for (auto& piece : BallList)
        if (eng::Object* p = piece.get()) eng::destroy(p);
    matchHud* hud = boardScreens::liveHud();
    if (hud) hud->showMyself();
    BallList.clear();
    // Not saved here: the best goes to the store with the next save of the record.
    gameData& r = commonData::changeUnsaved();
    // Has to come before match_.restart(), which sets the score to 0.
    if (r.maxScore < match_.score()) r.maxScore = match_.score();
    match_.restart();
    if (hud) {
        hud->setNowScore();
        hud->setMaxScore();
    }
    createNowBall();
}

// The save runs while the board still stands, because backMenu begins with clearModels. Cancelling
// first keeps a scheduled ball from appearing behind the menu.
void gameManage::pauseBack() {
    reportLevel("level_back");
    cancelInvoke();
    saveGameMsg();
    backMenu();
}

void gameManage::backMenu() {
    clearModels();
    if (matchHud* hud = boardScreens::liveHud()) hud->closeMyself();
    if (matchMenu* menu = boardScreens::liveMenu()) menu->showMyself();
}

}  // namespace mf
