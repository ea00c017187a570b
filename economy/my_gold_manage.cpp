/*
 * Shows the gold balance and turns a watched video into gold. Changes of gold go through the
 * functions of data/gold.h, whose listener, set in onCreate, rewrites the balance text, so the
 * paying methods here never redraw it themselves. A video reward runs from onVideoClick through
 * the callback to onVideoCallback, then getGold and the coin burst.
 */
#include "economy/my_gold_manage.h"

#include <string>

#include "data/common_data.h"
#include "data/gold.h"
#include "engine/engine.h"
#include "platform/common_fun.h"
#include "platform/gold_icon_manage.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "platform/registry.h"
#include "screens/main_manage.h"

namespace mf {
namespace {

std::string levelText() {
    return commonData::loaded() ? std::to_string(commonData::loaded()->level) : "0";
}

}  // namespace

void myGoldManage::onCreate() {
    instance.reset(this);
    // Captures nothing and asks for the instance on each call, since gold may change after this
    // wallet is gone. A wallet created later replaces the listener.
    setGoldListener([] {
        if (myGoldManage* wallet = instance.get()) wallet->setGoldNum();
    });
}

void myGoldManage::getGold(int num, bool showAni) {
    // Paid in before the celebration, so the balance text and the HUD's tool badges already work
    // from the new total while the coins fly.
    addGold(num);
    showReward(showAni);
}

bool myGoldManage::costGold(int num) {
    return spendGold(num);
}

void myGoldManage::showReward(bool burst) {
    if (burst) showGoldRewardAni();
    if (mainManage* hud = mainManage::instance.get()) hud->setTool();
}

void myGoldManage::onVideoClick() {
    eng::traceLine("onVideoClick!!!");
    miniManage::ReportButtonEvent("menu", "menu_gold_video", "1", levelText(), "noraml");
    commonFun::soundManage(commonFun::m_audioTypes.button);
    // The video may end after the wallet has gone; the reference then gives null, and the callback
    // neither reports nor pays.
    eng::Ref<myGoldManage> self(this);
    miniManage::showVideo(
        [self] {
            if (myGoldManage* wallet = self.get()) wallet->onVideoCallback();
        },
        nullptr, nullptr);
    NativeBridge::Instance()->postFlurry("video", "topGold_start", "1");
}

void myGoldManage::onVideoCallback() {
    NativeBridge::Instance()->postFlurry("video", "topGold_success", "2");
    miniManage::ReportButtonEvent("menu", "menu_gold_video_success", "5", levelText(), "noraml");
    getGold(kVideoGold, true);
}

void myGoldManage::showMyself() {
    object()->setActive(true);
}
void myGoldManage::hideMyself() {
    object()->setActive(false);
}

// Runs at start and after each gold change; without a loaded record it shows 0.
void myGoldManage::setGoldNum() {
    if (eng::UiText* text = goldNum.get())
        text->text = commonData::loaded() ? std::to_string(commonData::loaded()->goldNum) : "0";
}

void myGoldManage::showGoldRewardAni() {
    eng::UiImage* icon = goldIcon.get();
    if (!icon) return;
    eng::Vec3 from = object()->position();
    eng::Vec3 to = icon->object()->position();
    commonFun::getRewardAni(from.xy(), to.xy(), goldPrefab, object(), kBurstCoins, {}, {});
}

static RegisterScreenDump dump("myGoldManage", []() -> nlohmann::ordered_json {
    myGoldManage* m = myGoldManage::instance.get();
    if (!m) return nullptr;
    eng::UiText* text = m->goldNum.get();
    // Coins in flight are found by their component in the tree under the wallet.
    std::vector<goldIconmanage*> coins;
    m->object()->collectInTree(coins, true);
    // A missing text gives JSON null, which can be told apart from a balance of "0".
    return {{"goldNum", text ? nlohmann::ordered_json(text->text) : nlohmann::ordered_json()},
            {"active", m->object()->activeInTree()},
            {"coinsFlying", coins.size()}};
});

}  // namespace mf
