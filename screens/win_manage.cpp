#include "screens/win_manage.h"

#include <algorithm>
#include <string>

#include "data/common_data.h"
#include "data/gold.h"
#include "economy/my_gold_manage.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "platform/mini_manage.h"
#include "platform/share_lp.h"

namespace {
constexpr const char* kShareScene = "shareScene";
}
#include "platform/common_fun.h"
#include "platform/registry.h"

namespace mf {

namespace {

void reportWin(const char* button) {
    miniManage::ReportButtonEvent("win", button, "0", std::to_string(commonData::record().level),
                                  "noraml");
}

void grantGold(int gold) {
    addGold(gold);
    if (myGoldManage* wallet = myGoldManage::instance.get()) wallet->showReward();
}

}  // namespace

winManage::winManage() {
    registerOp("showInterstitial", [this] { showInterstitial(); });
}

int winManage::rewardFor(int levelScore) {
    return std::max(1, levelScore / 10);
}

void winManage::onCreate() {
    instance.reset(this);
}

void winManage::start() {
    miniManage::addBannerPage();
    invoke("showInterstitial", 0.5f);
    miniManage::ReportPageEvent("win", "0", std::to_string(commonData::record().level), "noraml");
    gameManage* g = gameManage::instance.get();
    goldReward = rewardFor(g ? g->match().levelScore() : 0);
    if (eng::UiText* t = goldNum.get()) t->text = "+ " + std::to_string(goldReward);
    const gameData& r = commonData::record();
    const int score = g ? g->match().score() : 0;
    const int best = g && g->match().dragonMode() ? r.maxDragonScore : r.maxScore;
    const bool en = miniManage::IsEnglish();
    if (eng::UiText* t = maxScore.get())
        t->text = (en ? "HIGHEST RECORD:" : "最高得分:") + std::to_string(best);
    if (eng::UiText* t = nowScore.get())
        t->text = (en ? "SCORE:" : "当前得分:") + std::to_string(score);
}

void winManage::showInterstitial() {
    miniManage::showInterstitial();
}

void winManage::onNextClick() {
    // Both buttons leave the screen; only the first press of a frame pays and moves on.
    if (left_) return;
    left_ = true;
    commonFun::soundManage(commonFun::m_audioTypes.button);
    reportWin("win_next");
    grantGold(goldReward);
    if (gameManage* g = gameManage::instance.get()) g->winToRePlay();
    closeMyself();
}

void winManage::onBackClick() {
    if (left_) return;
    left_ = true;
    gameManage* g = gameManage::instance.get();
    if (g) g->backMenu();
    commonFun::soundManage(commonFun::m_audioTypes.button);
    reportWin("win_back");
    grantGold(goldReward);
    if (g) {
        g->match().newStageScore();
        // The win saved the stage score with the board; without this the next match of
        // the raised stage would bring it back and its win would pay for it again. Only
        // a normal stage owns the saved stage score.
        if (!g->match().dragonMode() && commonData::record().levelScore != 0) {
            commonData::change([](gameData& d) { d.levelScore = 0; });
        }
    }
    closeMyself();
}

void winManage::onShareClick() {
    if (left_) return;
    left_ = true;
    commonFun::soundManage(commonFun::m_audioTypes.button);
    // The share screen opens the win screen anew when it closes; the reward waits for
    // that screen, so it is paid once.
    closeMyself();
    mf::commonFun::openScene(kShareScene);
}

void winManage::closeMyself() {
    cancelInvoke();
    if (eng::Scene* s = object()->scene()) commonFun::closeScene(s->name());
    miniManage::deleteBannerPage();
}

}  // namespace mf

namespace mf {
namespace {

const RegisterScreenDump kDump("winManage", []() -> nlohmann::ordered_json {
    winManage* w = winManage::instance.get();
    if (!w) return nullptr;
    nlohmann::ordered_json j;
    j["active"] = w->object()->activeInTree();
    j["goldNum"] = dumpText(w->goldNum);
    j["maxScore"] = dumpText(w->maxScore);
    j["nowScore"] = dumpText(w->nowScore);
    j["goldReward"] = w->reward();
    return j;
});

}  // namespace
}  // namespace mf
