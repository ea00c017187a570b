// The level-up screen: freezes the match, shows the new player level and, in normal
// mode, offers the ball one layer below the mission for a rewarded video.
#pragma once

#include <array>
#include <functional>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui_image.h"
#include "engine/ui_text.h"

namespace mf {

class ballControl;

class levelUpManage : public eng::Component {
public:
    static inline eng::Ref<levelUpManage> instance;
    static constexpr int kInterstitialFrames = 30;
    static constexpr float kRewardBallSize = 2.7f;

    // Set by the scene.
    eng::Ref<eng::UiImage> table;   // the title plate
    eng::Ref<eng::Object> levelBg;  // hidden on the reward page
    eng::Ref<eng::UiText> levelNum;
    eng::Ref<eng::Button> queren;  // confirm (level-up page)
    eng::Ref<eng::Button> close;   // reward page; inactive at first
    eng::Ref<eng::Button> video;   // reward page; inactive at first
    // 0 level-up plate zh, 1 reward plate zh, 2 level-up plate en, 3 reward plate en.
    std::array<eng::SpritePtr, 4> tableSprites;
    // Paints plate `index` for an entry still null: most players see one language's.
    std::function<eng::SpritePtr(int index)> paintTable;
    eng::Ref<ballControl> m_ball;  // the reward ball; inactive at first

    levelUpManage();
    const char* typeName() const override { return "levelUpManage"; }
    void onCreate() override;
    void start() override;
    void update() override;

    void onQuerenClick();
    void onCloseClick();
    void onVideoClick();
    void onVideoSuccessCallback();
    void closeMySelf();

    bool onRewardPage() const { return rewardPage_; }
    int rewardLayer() const { return rewardBallLayer; }

private:
    void setLevelNum();
    void setrewardBallLayer();
    void showInterstitial();
    void showTable(int index);

    int rewardBallLayer = 0;
    int showInsertTIme = kInterstitialFrames;  // frames left before the interstitial
    bool rewardPage_ = false;
    bool closed_ = false;
};

}  // namespace mf
