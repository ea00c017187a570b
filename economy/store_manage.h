// The skin store ("storeScene"): lists the skins, previews the chosen one on a carousel of
// three sample balls that swipes through every ball level, uses an owned skin at once,
// sells the others for gold and gives gold for a rewarded video.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/template.h"

namespace mf {

class skinItemManage;

class storeManage : public eng::Component {
public:
    static inline eng::Ref<storeManage> instance;

    static constexpr int kSkinPrice = 2500;
    static constexpr int kVideoGold = 1000;
    static constexpr int kItemCount = 3;
    static constexpr int kBallLevels = 31;  // every level of the level table
    static constexpr float kBallSize = 2.5f;
    // Three balls 2.3 apart: one leaving past ±4 re-enters 3 × 2.3 further on.
    static constexpr float kWrapX = 4;
    static constexpr float kWrapBy = 6.9f;
    static constexpr float kBallSpacing = 2.3f;
    static constexpr int64_t kQuickSwipeMs = 200;
    static constexpr float kCoastFramesPerUnit = 1000;
    static constexpr float kCoastDivisor = 2000;

    // Set by the scene.
    eng::Ref<eng::Camera> m_camera;  // maps the pointer into the carousel
    eng::Ref<eng::Object> skinListBg;
    eng::Template SkinItem;                      // carries a skinItemManage
    std::array<eng::Ref<eng::Object>, 3> balls;  // left to right; each has a ballControl

    std::vector<eng::Ref<skinItemManage>> skinItemList;
    std::array<int, kItemCount> skinData{2, 1, 0};  // skin id of each item, in list order
    int chooseId = 0;
    int midBallId = 1;
    int midBallLayer = 1;
    float lastClickX = 0;
    int autoMoveTime = 0;  // frames of coasting left
    int dir = 1;
    int64_t tick = 0;  // wall-clock ms of the last press

    void onItemChoose(int itemId);
    void onUnlockClick();
    void onVideoClick();
    void onVideoSuccessCallback();
    void onBackClick();
    void closeMyself();
    void onScrollDown();
    void onScrollDrag();
    void onScrollUp();

    const char* typeName() const override { return "storeManage"; }

protected:
    void onCreate() override { instance.reset(this); }
    void start() override;
    void update() override;

private:
    void initSkinList();
    void setBallLayer();
    void moveBalls(float dx);
    // The pointer's x in the carousel's frame: world x while the carousel is unscaled.
    float pointerX() const;
    skinItemManage* item(int itemId) const;
};

}  // namespace mf
