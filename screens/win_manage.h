// The win screen: the stage's gold reward, then the next stage or back to the menu.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui_text.h"

namespace mf {

class winManage : public eng::Component {
public:
    static inline eng::Ref<winManage> instance;

    // Set by the scene.
    eng::Ref<eng::UiText> goldNum;
    eng::Ref<eng::UiText> maxScore;
    eng::Ref<eng::UiText> nowScore;

    winManage();
    const char* typeName() const override { return "winManage"; }
    void onCreate() override;
    void start() override;

    void onNextClick();
    void onBackClick();
    void onShareClick();  // a look at the result on the share screen
    void showInterstitial();
    void closeMyself();

    int reward() const { return goldReward; }
    // Gold for a stage score: max(1, levelScore / 10), integer division.
    static int rewardFor(int levelScore);

private:
    int goldReward = 0;  // computed on first activation, granted when leaving
    bool left_ = false;  // a leaving button already ran
};

}  // namespace mf
