#include "screens/fail_manage.h"

#include <string>

#include "data/common_data.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "platform/registry.h"

namespace mf {

namespace {

std::string levelText() {
    return std::to_string(commonData::record().level);
}

// "revive_start_" / "revive_success_" + mission label + "_level_" + player level.
std::string revivePage(const char* prefix) {
    gameManage* g = gameManage::instance.get();
    return prefix + (g ? g->getMissionBall() : std::string()) + "_level_" +
           std::to_string(commonData::record().playerLevel);
}

}  // namespace

failManage::failManage() {
    registerOp("setCountNum", [this] { setCountNum(); });
    registerOp("showInterstitial", [this] { showInterstitial(); });
}

void failManage::onCreate() {
    instance.reset(this);
}

void failManage::start() {
    miniManage::addBannerPage();
    invoke("showInterstitial", 0.5f);
    miniManage::ReportPageEvent("fail", "1", levelText(), "noraml");
    if (eng::UiText* t = countNum.get()) t->text = std::to_string(m_count);
    gameManage* g = gameManage::instance.get();
    const gameData& r = commonData::record();
    const int score = g ? g->match().score() : 0;
    const int best = g && g->match().dragonMode() ? r.maxDragonScore : r.maxScore;
    const bool en = miniManage::IsEnglish();
    if (eng::UiText* t = maxScore.get())
        t->text = (en ? "HIGHEST RECORD:" : "最高得分:") + std::to_string(best);
    if (eng::UiText* t = nowScore.get())
        t->text = (en ? "SCORE:" : "当前得分:") + std::to_string(score);
    invoke("setCountNum", 1);
}

void failManage::setCountNum() {
    m_count -= 1;
    if (eng::UiText* t = countNum.get()) t->text = std::to_string(m_count);
    if (m_count <= 0) {
        onBackClick();
        return;
    }
    invoke("setCountNum", 1);
}

void failManage::showInterstitial() {
    miniManage::showInterstitial();
}

void failManage::closeMyself() {
    if (eng::Scene* s = object()->scene()) commonFun::closeScene(s->name());
    miniManage::deleteBannerPage();
}

void failManage::onBackClick() {
    // A second press in the frame the screen closes would leave the match twice.
    if (closed_) return;
    closed_ = true;
    cancelInvoke();
    closeMyself();
    miniManage::ReportButtonEvent("fail", "fail_back", "0", levelText(), "noraml");
    commonFun::soundManage(commonFun::m_audioTypes.button);
    gameManage* g = gameManage::instance.get();
    if (!g) return;
    g->backMenu();
    // Saved with the board below (in normal mode: dragon mode saves no board).
    gameData& r = commonData::changeUnsaved();
    // The normal-mode best, whichever mode the match was.
    if (g->match().score() > r.maxScore) r.maxScore = g->match().score();
    g->match().backToMenu();
    g->saveGameMsg();
}

void failManage::onReviveClick() {
    if (closed_) return;
    cancelInvoke();
    commonFun::soundManage(commonFun::m_audioTypes.button);
    miniManage::ReportButtonEvent("fail", "fail_revive_video", "1", levelText(), "noraml");
    NativeBridge::Instance()->postFlurry("video", revivePage("revive_start_"), "1");
    waitingVideo_ = true;
    // The outcome may arrive after the screen has gone (or was left meanwhile): then it
    // must neither revive a match that is over nor restart a countdown.
    eng::Ref<failManage> self(this);
    miniManage::showVideo(
        [self] {
            if (failManage* f = self.get()) f->onReviveVideoCallback();
        },
        [self] {
            if (failManage* f = self.get()) f->onReviveVideoFailCallback();
        },
        [self] {
            if (failManage* f = self.get()) f->onReviveVideoFailCallback();
        });
}

void failManage::onReviveVideoCallback() {
    if (closed_) return;
    waitingVideo_ = false;
    closed_ = true;
    NativeBridge::Instance()->postFlurry("video", revivePage("revive_success_"), "2");
    closeMyself();
    miniManage::ReportButtonEvent("fail", "fail_revive_video_success", "5", levelText(), "noraml");
    if (gameManage* g = gameManage::instance.get()) g->revive();
}

void failManage::onReviveVideoFailCallback() {
    // Only a countdown that was stopped for the video resumes: never a second one.
    if (closed_ || !waitingVideo_) return;
    waitingVideo_ = false;
    invoke("setCountNum", 1);
}

}  // namespace mf

namespace mf {
namespace {

const RegisterScreenDump kDump("failManage", []() -> nlohmann::ordered_json {
    failManage* f = failManage::instance.get();
    if (!f) return nullptr;
    nlohmann::ordered_json j;
    j["active"] = f->object()->activeInTree();
    j["countNum"] = dumpText(f->countNum);
    j["maxScore"] = dumpText(f->maxScore);
    j["nowScore"] = dumpText(f->nowScore);
    j["count"] = f->count();
    j["state"] = f->closed() ? "closed" : f->waitingVideo() ? "waiting" : "counting";
    return j;
});

}  // namespace
}  // namespace mf
