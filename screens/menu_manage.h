// The main menu of the start scene: starts either mode and opens settings and the store.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "match/board_screens.h"
#include "platform/game_context.h"

namespace mf {

class menuManage : public eng::Component, public matchMenu {
public:
    // The run's one, if any: its slot in the game context in use.
    static menuManage* instance() { return gameContext::current().find<menuManage>(); }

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
    void onCreate() override {
        gameContext::current().place(this);
        // The board shows the menu that is loaded now.
        gameContext::current().placeAs<matchMenu>(this, liveToken());
    }
    void start() override;
};

}  // namespace mf
