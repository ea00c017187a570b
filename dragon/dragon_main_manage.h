// The dragon HUD of "dragonScene": filled in once when it first shows (score, best dragon
// score, player level, the 25-drop bar and the two tool badges) and never refreshed.
#pragma once

#include "match/hud_display.h"

namespace mf {

class dragonMainManage : public hudDisplay {
public:
    static inline eng::Ref<dragonMainManage> instance;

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
