// The dragon HUD of "dragonScene": filled in once when it first shows (score, best dragon
// score, player level, the 25-drop bar and the two tool badges) and never refreshed.
#pragma once

#include "match/hud_display.h"
#include "platform/game_context.h"

namespace mf {

class dragonMainManage : public hudDisplay {
public:
    // The run's one, if any: its slot in the game context in use.
    static dragonMainManage* instance() { return gameContext::current().find<dragonMainManage>(); }

    const char* typeName() const override { return "dragonMainManage"; }

    void setNowScore();
    void setMaxScore() override;

protected:
    void onCreate() override;
    void start() override;

private:
    // Silent: no screen opens in dragon mode.
    void levelUp() override;
};

}  // namespace mf
