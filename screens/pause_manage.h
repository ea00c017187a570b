// The pause screen: an object inside the HUD scene, shown while the match is frozen.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace mf {

class pauseManage : public eng::Component {
public:
    static inline eng::Ref<pauseManage> instance;

    pauseManage();
    const char* typeName() const override { return "pauseManage"; }
    void onCreate() override;
    void start() override;
    void onActivate() override;

    void onCloseClick();
    void onContinueClick();
    void onRePlayClick();
    void onBackClick();
    void closeMyself();

private:
    void resume();  // the HUD back, the match running again
};

}  // namespace mf
