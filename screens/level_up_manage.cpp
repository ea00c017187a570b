#include "screens/level_up_manage.h"

#include <string>

#include "balls/ball_control.h"
#include "balls/double_hit_manage.h"
#include "data/common_data.h"
#include "economy/my_gold_manage.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "platform/registry.h"
#include "screens/main_manage.h"

namespace mf {

namespace {

void reportLevelUp(const char* button, const char* type) {
    miniManage::ReportButtonEvent("levelUp", button, type,
                                  std::to_string(commonData::record().level), "noraml");
}

void showButton(const eng::Ref<eng::Button>& b, bool on) {
    if (eng::Button* button = b.get()) button->object()->setActive(on);
}

}  // namespace

levelUpManage::levelUpManage() = default;

void levelUpManage::onCreate() {
    instance.reset(this);
}

void levelUpManage::start() {
    commonFun::soundManage(commonFun::m_audioTypes.win);
    setLevelNum();
    setrewardBallLayer();
    miniManage::addBannerPage();
    eng::engine().setTimeScale(0);
    miniManage::ReportPageEvent("levelUp", "0", std::to_string(commonData::record().level),
                                "noraml");
    if (myGoldManage* wallet = myGoldManage::instance.get()) wallet->hideMyself();
    showTable(miniManage::IsEnglish() ? 2 : 0);
    if (doubleHitManage* tips = doubleHitManage::instance.get()) tips->hideAll();
}

// Counted in frames, so it runs on although the match is frozen.
void levelUpManage::update() {
    showInsertTIme -= 1;
    if (showInsertTIme == 0) showInterstitial();
}

void levelUpManage::showTable(int index) {
    eng::SpritePtr& plate = tableSprites[size_t(index)];
    if (!plate && paintTable) plate = paintTable(index);
    if (eng::UiImage* t = table.get()) t->sprite = plate;
}

void levelUpManage::setLevelNum() {
    if (eng::UiText* t = levelNum.get()) t->text = std::to_string(commonData::record().playerLevel);
}

void levelUpManage::setrewardBallLayer() {
    gameManage* g = gameManage::instance.get();
    rewardBallLayer = (g ? g->match().targetBallLayer() : 1) - 1;
    if (ballControl* ball = m_ball.get()) ball->initBall(rewardBallLayer, kRewardBallSize, -1);
}

void levelUpManage::showInterstitial() {
    eng::traceLine(
        "??????????????"
        "=>showInterstitial");  // split: "??=" reads as a trigraph
    miniManage::showInterstitial();
}

void levelUpManage::onQuerenClick() {
    if (closed_) return;
    commonFun::soundManage(commonFun::m_audioTypes.button);
    gameManage* g = gameManage::instance.get();
    if (!g || g->match().dragonMode()) {
        closeMySelf();
        return;
    }
    rewardPage_ = true;
    showTable(miniManage::IsEnglish() ? 3 : 1);
    if (eng::Object* bg = levelBg.get()) bg->setActive(false);
    showButton(queren, false);
    showButton(video, true);
    showButton(close, true);
    if (ballControl* ball = m_ball.get()) ball->object()->setActive(true);
}

void levelUpManage::onCloseClick() {
    if (closed_) return;
    commonFun::soundManage(commonFun::m_audioTypes.button);
    reportLevelUp("levelUp_close", "0");
    closeMySelf();
}

void levelUpManage::onVideoClick() {
    if (closed_) return;
    commonFun::soundManage(commonFun::m_audioTypes.button);
    reportLevelUp("levelUp_video", "1");
    NativeBridge::Instance()->postFlurry("video", "levelUp_getReward_start", "1");
    // A late outcome after the screen closed grants nothing.
    eng::Ref<levelUpManage> self(this);
    miniManage::showVideo(
        [self] {
            if (levelUpManage* s = self.get()) s->onVideoSuccessCallback();
        },
        nullptr, nullptr);
}

void levelUpManage::onVideoSuccessCallback() {
    if (closed_) return;
    NativeBridge::Instance()->postFlurry("video", "levelUp_getReward_success", "2");
    reportLevelUp("levelUp_video_success", "5");
    // Taken by the next current ball the controller makes (which saves the record).
    commonData::changeUnsaved().nextNowBall = rewardBallLayer;
    closeMySelf();
}

void levelUpManage::closeMySelf() {
    // Two closing presses in one frame would unfreeze and count the banner out twice.
    if (closed_) return;
    closed_ = true;
    if (eng::Scene* s = object()->scene()) commonFun::closeScene(s->name());
    if (myGoldManage* wallet = myGoldManage::instance.get()) wallet->showMyself();
    // The HUD comes back only to a stage still in play: a win or fail that began in the
    // frames before the freeze keeps it hidden.
    gameManage* g = gameManage::instance.get();
    if (mainManage* hud = mainManage::instance.get(); hud && (!g || g->match().gameState() == 0))
        hud->showMyself();
    eng::engine().setTimeScale(1);
    miniManage::deleteBannerPage();
    const gameData& r = commonData::record();
    if (!r.showRate && r.playerLevel >= 2) {
        commonData::change([](gameData& d) { d.showRate = true; });
        NativeBridge::Instance()->rateApp();
    }
}

}  // namespace mf

namespace mf {
namespace {

const RegisterScreenDump kDump("levelUpManage", []() -> nlohmann::ordered_json {
    levelUpManage* l = levelUpManage::instance.get();
    if (!l) return nullptr;
    nlohmann::ordered_json j;
    j["active"] = l->object()->activeInTree();
    j["levelNum"] = l->levelNum ? l->levelNum->text : std::string();
    j["page"] = l->onRewardPage() ? "reward" : "levelUp";
    j["rewardBallLayer"] = l->rewardLayer();
    j["rewardBallShown"] = l->m_ball && l->m_ball->object()->activeInTree();
    return j;
});

// The combo tip lives in the HUD scene; its display is the board's, its dump is here.
const RegisterScreenDump kTipDump("doubleHitManage", []() -> nlohmann::ordered_json {
    doubleHitManage* d = doubleHitManage::instance.get();
    if (!d) return nullptr;
    nlohmann::ordered_json j;
    j["active"] = d->object()->activeInTree();
    j["shown"] = d->tip && d->tip->object()->activeInTree();
    j["tip"] = d->tip && d->tip->sprite ? d->tip->sprite->name : std::string();
    j["tipY"] = d->tipY();
    return j;
});

}  // namespace
}  // namespace mf
