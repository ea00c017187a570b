// The gold wallet: shows the balance, is the one way gold is earned or spent, offers
// 500 gold for a rewarded video and celebrates each reward with a burst of coins.
#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace mf {

class myGoldManage : public eng::Component {
public:
    static inline eng::Ref<myGoldManage> instance;

    static constexpr int kVideoGold = 500;
    static constexpr int kBurstCoins = 10;

    // Set by the scene.
    eng::Ref<eng::UiImage> goldIcon;  // where the coins fly to
    eng::Ref<eng::Button> videoButton;
    eng::Ref<eng::UiText> goldNum;
    eng::Template goldPrefab;  // one flying coin, carrying a goldIconmanage

    // Adds gold, saves, refreshes, optionally bursts coins, and refreshes the HUD's tool
    // badges when a match HUD is alive.
    void getGold(int num, bool showAni);
    // Spends gold and saves. Never spends more than the balance: such a request changes
    // nothing and returns false.
    bool costGold(int num);

    void onVideoClick();
    void onVideoCallback();

    void showMyself();
    void hideMyself();
    // What the scene's arrow buttons call: nothing happens.
    void turnLeft() {}
    void turnRight() {}

    const char* typeName() const override { return "myGoldManage"; }

protected:
    void awake() override { instance.reset(this); }
    void start() override { setGoldNum(); }

private:
    void setGoldNum();
    void showGoldRewardAni();
};

}  // namespace mf
