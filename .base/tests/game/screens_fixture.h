// The real game booted headless with the record host, for the tests of the match HUD
// and the screens around a stage: boot, the menu's start button, frames; saved records
// are crafted by writing the "gameData" key before boot.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/free_ball_control.h"
#include "game_fixture.h"

namespace mf::screens_testing {

class ScreensTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        eng::rng().seed(7);
        freshLaunch();
    }

    void bootAndStart(const std::optional<gameData>& saved = std::nullopt,
                      const std::string& lang = "en") {
        boot(saved, lang);
        startMatch();
    }

    // The host activity's answer to the latest rewarded video, delivered next frame.
    static void videoOutcome(const std::string& message) {
        eng::engine().android().sendMessage("NativeBridge", message);
        eng::engine().runFrame();
    }
    // A pointer press and release at a screen pixel, as a tap.
    static void tap(eng::Vec2 px) {
        eng::engine().input().queuePointer(eng::PointerPhase::Down, px);
        eng::engine().input().queuePointer(eng::PointerPhase::Up, px);
        eng::engine().runFrame();
    }

    static float timeScale() { return eng::engine().time().timeScale; }
    // How many analytics events of this name, page and type went to the host.
    static int posted(const std::string& eventName, const std::string& page,
                      const std::string& type) {
        const std::string params = FlurryParams(page, type).toJson();
        int n = 0;
        for (const HostCall& c : calls("postFlurry"))
            if (c.args.size() >= 2 && eng::hostArgToString(c.args[0]) == eventName &&
                eng::hostArgToString(c.args[1]) == params)
                ++n;
        return n;
    }
    static pieceKind nowBallKind() { return gameManage::kindOf(gm().nowBall.get()); }
    static int nowBallLayer() {
        ballControl* b = gm().nowBall ? gm().nowBall->get<ballControl>() : nullptr;
        return b ? b->getLayer() : -1;
    }

    static gameData record(std::function<void(gameData&)> edit = {}) {
        gameData r;
        if (edit) edit(r);
        return r;
    }
};

}  // namespace mf::screens_testing
