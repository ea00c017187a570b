// The gold wallet: shows the balance (gold itself is earned and spent in data/gold.h),
// offers 500 gold for a rewarded video and celebrates each reward with a burst of coins.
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

    // Pays `num` gold into the record (data/gold.h saves it; the balance shown follows)
    // and celebrates it as showReward does, the burst only with showAni.
    void getGold(int num, bool showAni);
    // Spends through the record's gold: false, and nothing changes, past the balance.
    bool costGold(int num);
    // Celebrates gold just paid in: a burst of coins flies to the balance (when `burst`),
    // and a match HUD refreshes its tool badges, as a tool's price may now be covered.
    void showReward(bool burst = true);

    void onVideoClick();
    void onVideoCallback();

    void showMyself();
    void hideMyself();
    // What the scene's arrow buttons call: nothing happens.
    void turnLeft() {}
    void turnRight() {}

    const char* typeName() const override { return "myGoldManage"; }

protected:
    void onCreate() override;
    void start() override { setGoldNum(); }

private:
    void setGoldNum();
    void showGoldRewardAni();
};

}  // namespace mf
