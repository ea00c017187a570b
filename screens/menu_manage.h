// The main menu of the start scene: starts either mode and opens settings and the store.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "match/board_screens.h"

namespace mf {

class menuManage : public eng::Component, public matchMenu {
public:
    static inline eng::Ref<menuManage> instance;

    void onStartClick();
    void onDragonClick();
    void onSetClick();
    void onStoreClick();

    void startGame();
    void startDragon();
    // Shown again after a match or the store: the wallet too, and the banner page.
    void showMyself() override;
    void hideMyself();

    const char* typeName() const override { return "menuManage"; }

protected:
    void onCreate() override { instance.reset(this); }
    void start() override;
};

}  // namespace mf
