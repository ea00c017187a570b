// The pause screen: an object inside the HUD scene, shown while the match is frozen.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "platform/game_context.h"

namespace mf {

class pauseManage : public eng::Component {
public:
    // The run's one, if any: its slot in the game context in use.
    static pauseManage* instance() { return gameContext::current().find<pauseManage>(); }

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
