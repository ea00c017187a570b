// The controller's start-up, match start, per-frame step, camera fit, board clearing,
// music and skin refresh.
#include "match/game_manage.h"

#include <algorithm>
#include <cstdio>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/free_ball_control.h"
#include "data/common_data.h"
#include "data/level_table.h"
#include "dragon/dragon_ball_control.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/template.h"
#include "match/board_screens.h"
#include "match/game_manage_internal.h"
#include "match/trough_control.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"

namespace mf {

using namespace match_detail;

namespace {

// Width / height of the 750 x 1334 screen the scenes were laid out for.
constexpr float kReferenceAspect = 0.5622189f;
// Camera size that fits the trough on the reference screen.
constexpr float kReferenceCameraSize = 6.6f;
// Camera height above trough k, and its depth.
constexpr float kCameraOffsetY = -0.23f;
constexpr float kCameraZ = -70.0f;
// How far one key press moves the current ball on the desktop.
constexpr float kKeyStep = 0.25f;

}  // namespace

namespace match_detail {

ballControl* numberBall(const eng::Object* obj) {
    return obj ? obj->get<ballControl>() : nullptr;
}

troughControl* troughOf(const eng::Ref<eng::Object>& trough) {
    eng::Object* t = trough.get();
    return t ? t->get<troughControl>() : nullptr;
}

std::string vecText(eng::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return buf;
}

}  // namespace match_detail

gameManage::gameManage() {
    for (int i = 0; i < kLayerCount; ++i) missionBall[size_t(i)] = kMissionBall[size_t(i)];
    std::copy(kControllerBallSize.begin(), kControllerBallSize.end(), ballSize.begin());
    registerOp(kCreateNowBallOp, [this] { createNowBall(); });
    registerOp(kCloseTopOp, [this] { closeTop(); });
}

void gameManage::onCreate() {
    instance.reset(this);
    pieceMatch::current = []() -> pieceMatch* { return gameManage::instance.get(); };
}

void gameManage::start() {
    match_.setBase(commonData::record().level);
    troughLength = 2 * dViewY + 11.95f;
    if (commonData::record().sound) turnOnMusic();
}

void gameManage::update() {
    if (doubleHitTime > 0) {
        --doubleHitTime;
        if (doubleHitTime == 0) doubleHitNum = 0;
    }
    if (vibrateCdTime > 0) --vibrateCdTime;
    readKeys();
}

void gameManage::readKeys() {
    if (match_.gameState() != 0) return;
    // The keys stand in for the HUD's play area, so they work only while it is shown:
    // the pause, level-up and store screens hide it while the stage is still in play.
    matchHud* hud = boardScreens::liveHud();
    if (!hud || !hud->shown()) return;
    // Escape (and the phone's back key) goes through the game's back handler.
    const eng::Input& in = eng::engine().input();
    if (eng::Object* ball = nowBall.get()) {
        float x = ball->localPosition().x;
        if (in.keyPressed("left")) moveNowBall(x - kKeyStep);
        if (in.keyPressed("right")) moveNowBall(x + kKeyStep);
    }
    if (in.keyPressed("space")) dropNowBall();
}

void gameManage::beforeDraw() {
    float w = float(eng::engine().screenWidth());
    float h = float(eng::engine().screenHeight());
    if (w == lastwidth && h == lastheight) return;
    lastwidth = w;
    lastheight = h;
    eng::traceLine("Resolution :" + std::to_string(eng::engine().screenWidth()) + " X" +
                   std::to_string(eng::engine().screenHeight()));
    MainCameraAdjust();
}

void gameManage::MainCameraAdjust() {
    eng::Camera* cam = m_camera.get();
    if (!cam || lastwidth <= 0 || lastheight <= 0) return;
    float f = kReferenceAspect / (lastwidth / lastheight);
    if (f == bases) return;
    bases = f;
    // Narrower screens widen the view so the trough still fits; wider ones keep the
    // scene's size.
    if (f >= 1) cam->halfHeight = f * kReferenceCameraSize;
    cameraView = cam->halfHeight;
}

void gameManage::postPlayEvent(const std::string& page) {
    NativeBridge::Instance()->postFlurry("normal", page, "0");
}

void gameManage::reportLevel(const std::string& levelType) {
    miniManage::ReportLevelEvent(levelType, std::to_string(commonData::record().level), "noraml");
}

void gameManage::startGame(const std::string& m_modelName) {
    postPlayEvent("enter_" + getMissionBall());
    match_.enter(m_modelName == "dragon" ? matchMode::dragon : matchMode::normal);
    if (eng::Camera* cam = m_camera.get(); cam && cameraView > 0) cam->halfHeight = cameraView;
    reportLevel(match_.modelName() + "_level_enter");
    if (match_.dragonMode())
        initDragonScene();
    else
        initScene();
    commonFun::openScene("mainScene");
}

void gameManage::initScene() {
    match_.firstStage();
    if (Trough && models) {
        nowTrough.reset(Trough->instantiate(models.get(), {0, -dViewY, 0}));
        if (troughControl* t = troughOf(nowTrough)) t->isNowThrough = true;
    }
    if (eng::Object* cam = cameraTrans.get()) cam->setLocalPosition({0, kCameraOffsetY, kCameraZ});
    loadBall();
    reSetScene();
}

void gameManage::reSetScene() {
    match_.newStage(commonData::record().level);
    if (Trough && models) {
        float y = -dViewY - float(match_.troughLayer() + 1) * troughLength;
        nextTrough.reset(Trough->instantiate(models.get(), {0, y, 0}));
        if (troughControl* t = troughOf(nextTrough)) t->openTop();
    }
    createNowBall();
    settargetBall(match_.targetBallLayer());
    clearOutBall();
    checktargetBall();
    const gameData& r = commonData::record();
    if (!r.showRate && r.playerLevel >= 2) {
        commonData::change([](gameData& d) { d.showRate = true; });
        NativeBridge::Instance()->rateApp();
    }
}

void gameManage::turnOnMusic() {
    if (eng::AudioSource* a = bgmAudio.get()) a->play();
}

void gameManage::turnOffMusic() {
    if (eng::AudioSource* a = bgmAudio.get()) a->stop();
}

void gameManage::clearModels() {
    if (eng::Object* m = models.get()) {
        // Destroying detaches a child at once, so take the list first.
        std::vector<eng::Object*> children;
        for (size_t i = 0; i < m->childCount(); ++i) children.push_back(m->child(i));
        for (eng::Object* c : children) eng::destroy(c);
    }
    BallList.clear();
    nowBall.reset();
    targetBall.reset();
    if (eng::ParticleEffect* e = winRffect1.get()) e->object()->setActive(false);
    if (eng::Object* d = dragonTrough.get()) d->setActive(false);
    match_.clearBoard();
}

void gameManage::showModels() {
    if (eng::Object* m = models.get()) m->setActive(true);
}

void gameManage::chengeBallSkin() {
    if (ballControl* b = numberBall(nowBall.get())) b->changeSKin();
    if (ballControl* b = numberBall(targetBall.get())) b->changeSKin();
    for (auto& piece : BallList)
        if (ballControl* b = numberBall(piece.get())) b->changeSKin();
}

pieceKind gameManage::kindOf(const eng::Object* obj) {
    const boardPiece* p = boardPiece::of(obj);
    return p ? p->kind() : pieceKind::none;
}

float gameManage::ballScaleOf(int layer) const {
    // The index can leave the table when match_.baseLayer() lags behind the stage (a match
    // started from the menu after a win); the nearest entry is used then.
    return controllerBallScale(sizeIndexOf(layer, match_.baseLayer()));
}

troughControl* gameManage::nowTroughControl() const {
    return troughOf(nowTrough);
}

void gameManage::pruneBallList() {
    std::erase_if(BallList, [](const eng::Ref<eng::Object>& r) { return !r; });
}

void gameManage::destroyBoardPieces() {
    for (auto& piece : BallList)
        if (eng::Object* p = piece.get()) eng::destroy(p);
    BallList.clear();
}

int gameManage::carryLayer(int layer, int& pairCount) const {
    int b = match_.baseLayer();
    if (layer < b - 1 || layer > b + 10) return -1;
    if (layer == b - 1) {
        ++pairCount;
        if (pairCount < 2) return -1;
        pairCount = 0;
        return b;
    }
    return layer;
}

}  // namespace mf
