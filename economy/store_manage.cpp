#include "economy/store_manage.h"

#include <string>

#include "balls/ball_control.h"
#include "data/common_data.h"
#include "data/gold.h"
#include "economy/my_gold_manage.h"
#include "economy/store_item.h"
#include "engine/engine.h"
#include "match/game_manage.h"
#include "platform/common_fun.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "platform/registry.h"
#include "screens/main_manage.h"
#include "screens/menu_manage.h"

namespace mf {
namespace {

const gameData* saved() {
    return commonData::loaded();
}

std::string levelText() {
    return saved() ? std::to_string(saved()->level) : "0";
}

// The saved ownership of a skin id: 1 owned, 0 not; ids without a slot are not owned.
int ownership(int skinId) {
    const gameData* r = saved();
    if (!r || skinId < 0 || size_t(skinId) >= r->skinData.size()) return 0;
    return r->skinData[size_t(skinId)];
}

void buttonSound() {
    commonFun::soundManage(commonFun::m_audioTypes.button);
}

void reportButton(const std::string& button, const char* type) {
    miniManage::ReportButtonEvent("store", button, type, levelText(), "noraml");
}

// The language is asked at the moment of the toast.
void toast(const char* english, const char* chinese) {
    miniManage::showToast(miniManage::IsEnglish() ? english : chinese);
}

void reskinBoard() {
    if (gameManage* game = gameManage::instance.get()) game->chengeBallSkin();
}

}  // namespace

// --- opening ---------------------------------------------------------------------------

void storeManage::start() {
    // Provisional: the item showing the skin in use takes it over below.
    chooseId = saved() ? saved()->usingSkinId : 0;
    initSkinList();
    setBallLayer();
    miniManage::addBannerPage();
    miniManage::ReportPageEvent("store", "1", levelText(), "noraml");
}

void storeManage::initSkinList() {
    const int inUse = chooseId;
    bool matched = false;
    for (int i = 0; i < kItemCount; ++i) {
        eng::Object* obj = SkinItem.build ? SkinItem.instantiate(skinListBg.get()) : nullptr;
        skinItemManage* it = obj ? obj->get<skinItemManage>() : nullptr;
        // Kept even when empty, so list positions stay item indices.
        skinItemList.emplace_back(it);
        if (!it) continue;
        obj->setLocalScale({1, 1, 1});
        it->initItem(skinData[size_t(i)], i);
        if (skinData[size_t(i)] == inUse) {
            chooseId = i;
            matched = true;
            it->onChooseed();
        }
    }
    // A skin in use that the store does not sell (a record from a later version) leaves
    // no item chosen, rather than an item index that points past the list.
    if (!matched) chooseId = -1;
}

skinItemManage* storeManage::item(int itemId) const {
    if (itemId < 0 || size_t(itemId) >= skinItemList.size()) return nullptr;
    return skinItemList[size_t(itemId)].get();
}

// --- choosing and buying -------------------------------------------------------------

void storeManage::onItemChoose(int itemId) {
    buttonSound();
    if (itemId == chooseId || itemId < 0 || itemId >= kItemCount) return;
    if (skinItemManage* old = item(chooseId)) old->offChooseed();
    chooseId = itemId;
    if (skinItemManage* now = item(chooseId)) now->onChooseed();
    const int s = skinData[size_t(chooseId)];
    if (ownership(s) == 1) {
        // Not saved here: the choice reaches storage with the next save of the record.
        commonData::changeUnsaved().usingSkinId = s;
        reskinBoard();
        reportButton("store_use_" + std::to_string(s), "0");
    }
    setBallLayer();  // a locked skin is previewed too
}

void storeManage::onUnlockClick() {
    buttonSound();
    const gameData* r = saved();
    if (!r || chooseId < 0 || chooseId >= kItemCount) return;  // nothing chosen to buy
    const int s = skinData[size_t(chooseId)];
    if (ownership(s) == 1) {
        toast("Unlocked!", "当前皮肤已解锁!");
        return;
    }
    if (!enoughGold(kSkinPrice) || !spendGold(kSkinPrice)) {
        toast("Not enough coin!", "金币不足!");
        return;
    }
    commonData::change([s](gameData& d) {
        if (s >= 0 && size_t(s) < d.skinData.size()) d.skinData[size_t(s)] = 1;
        d.usingSkinId = s;
    });
    if (skinItemManage* it = item(chooseId)) it->checkLocked();
    reskinBoard();
    toast("Congratulations!", "恭喜解锁新皮肤!");
    reportButton("store_buy_" + std::to_string(s), "0");
}

// --- gold for a video ----------------------------------------------------------------

void storeManage::onVideoClick() {
    buttonSound();
    reportButton("store_gold_video", "1");
    NativeBridge::Instance()->postFlurry("video", "store_addGold_start", "1");
    // The facade keeps the callback after the store is gone: it must not reach a dead store.
    eng::Ref<storeManage> self(this);
    miniManage::showVideo(
        [self] {
            if (storeManage* store = self.get()) store->onVideoSuccessCallback();
        },
        nullptr, nullptr);
}

void storeManage::onVideoSuccessCallback() {
    NativeBridge::Instance()->postFlurry("video", "store_addGold_success", "2");
    reportButton("store_gold_video_success", "5");
    addGold(kVideoGold);
    if (myGoldManage* wallet = myGoldManage::instance.get()) wallet->showReward();
}

// --- closing ---------------------------------------------------------------------------

void storeManage::onBackClick() {
    buttonSound();
    reportButton("store_close", "0");
    closeMyself();
}

void storeManage::closeMyself() {
    if (mainManage* hud = mainManage::instance.get())
        hud->showModel();
    else if (menuManage* menu = menuManage::instance.get())
        menu->showMyself();
    miniManage::deleteBannerPage();
    if (eng::Scene* s = object()->scene()) commonFun::closeScene(s->name());
}

// --- carousel --------------------------------------------------------------------------

void storeManage::setBallLayer() {
    // With no item chosen the preview shows the default skin.
    const int skin = (chooseId >= 0 && chooseId < kItemCount) ? skinData[size_t(chooseId)] : 0;
    for (int i = -1; i <= 1; ++i) {
        eng::Object* obj = balls[size_t((i + midBallId + 3) % 3)].get();
        ballControl* ball = obj ? obj->get<ballControl>() : nullptr;
        if (ball) ball->initBall((i + midBallLayer + kBallLevels) % kBallLevels, kBallSize, skin);
    }
}

void storeManage::moveBalls(float dx) {
    for (auto& ref : balls) {
        eng::Object* ball = ref.get();
        if (!ball) continue;
        eng::Vec3 p = ball->localPosition();
        float x = p.x + dx;
        // A loop, not a single step: one long jump (a wide screen's full swipe) may carry a
        // ball past more than one wrap, and each wrap moves the middle by one level.
        while (x < -kWrapX) {
            midBallId = (midBallId + 1) % 3;
            midBallLayer = (midBallLayer + 1) % kBallLevels;
            setBallLayer();
            x += kWrapBy;
        }
        while (x > kWrapX) {
            midBallId = (midBallId + 2) % 3;
            midBallLayer = (midBallLayer + kBallLevels - 1) % kBallLevels;
            setBallLayer();
            x -= kWrapBy;
        }
        ball->setLocalPosition({x, p.y, p.z});
    }
}

float storeManage::pointerX() const {
    eng::Camera* cam = m_camera.get();
    if (!cam) cam = eng::Camera::main();
    if (!cam) return 0;
    eng::Vec3 world = cam->screenToWorld(eng::engine().input().pointerPosition());
    // The carousel may be scaled to fit the screen: measured in its own frame, a swipe
    // moves the balls as far as the finger went.
    for (const auto& ref : balls)
        if (eng::Object* ball = ref.get(); ball && ball->parent())
            return ball->parent()->worldToLocal().transformPoint(world).x;
    return world.x;
}

void storeManage::onScrollDown() {
    autoMoveTime = 0;
    tick = eng::engine().time().wallClockMs();
    lastClickX = pointerX();
}

void storeManage::onScrollDrag() {
    float x = pointerX();
    float dx = x - lastClickX;
    lastClickX = x;
    moveBalls(dx);
}

void storeManage::onScrollUp() {
    if (eng::engine().time().wallClockMs() - tick >= kQuickSwipeMs) return;  // slow: no coasting
    float x = pointerX();
    dir = x < lastClickX ? -1 : 1;
    autoMoveTime = int((x - lastClickX) * float(dir) * kCoastFramesPerUnit);
    eng::traceLine("onScrollUp" + std::to_string(autoMoveTime));
}

void storeManage::update() {
    if (autoMoveTime < 1) return;
    autoMoveTime -= 1;
    moveBalls(float(dir) * float(autoMoveTime) / kCoastDivisor);
}

// --- driver dump -------------------------------------------------------------------------

static RegisterScreenDump dump("storeManage", []() -> nlohmann::ordered_json {
    storeManage* s = storeManage::instance.get();
    if (!s) return nullptr;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& ref : s->skinItemList) {
        skinItemManage* it = ref.get();
        if (!it) continue;
        items.push_back({{"itemId", it->m_itemId},
                         {"skinId", it->m_skinId},
                         {"locked", it->locked()},
                         {"chosen", it->chosen()}});
    }
    nlohmann::ordered_json balls = nlohmann::ordered_json::array();
    for (const auto& ref : s->balls) {
        eng::Object* obj = ref.get();
        ballControl* b = obj ? obj->get<ballControl>() : nullptr;
        if (!b) continue;
        balls.push_back({{"layer", b->getLayer()}, {"x", obj->localPosition().x}});
    }
    return {{"active", s->object()->activeInTree()},
            {"chooseId", s->chooseId},
            {"midBallId", s->midBallId},
            {"midBallLayer", s->midBallLayer},
            {"autoMoveTime", s->autoMoveTime},
            {"items", std::move(items)},
            {"balls", std::move(balls)}};
});

}  // namespace mf
