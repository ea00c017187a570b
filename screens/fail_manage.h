// The fail screen: a 10-second countdown back to the menu, or a revive for a video.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui_text.h"

namespace mf {

class failManage : public eng::Component {
public:
    static inline eng::Ref<failManage> instance;
    static constexpr int kCountFrom = 10;

    // Set by the scene.
    eng::Ref<eng::UiText> countNum;
    eng::Ref<eng::UiText> maxScore;
    eng::Ref<eng::UiText> nowScore;

    failManage();
    const char* typeName() const override { return "failManage"; }
    void onCreate() override;
    void start() override;

    void onReviveClick();
    void onBackClick();
    void onReviveVideoCallback();
    void onReviveVideoFailCallback();
    void setCountNum();
    void showInterstitial();
    void closeMyself();

    int count() const { return m_count; }
    bool waitingVideo() const { return waitingVideo_; }
    bool closed() const { return closed_; }

private:
    int m_count = kCountFrom;    // seconds left
    bool waitingVideo_ = false;  // a revive video was asked for and has not answered
    bool closed_ = false;        // left for the menu or revived
};

}  // namespace mf
