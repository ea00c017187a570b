// The real game booted headless with the record host, for the tests of the match HUD
// and the screens around a stage: boot, the menu's start button, frames; saved records
// are crafted by writing the "gameData" key before boot.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "balls/ball_control.h"
#include "balls/boom_control.h"
#include "balls/free_ball_control.h"
#include "data/common_data.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "host/record_host.h"
#include "match/game_manage.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "scenes/game.h"
#include "screens/common_fun.h"
#include "screens/main_manage.h"
#include "screens/menu_manage.h"

namespace mf::screens_testing {

class ScreensTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::setLogQuiet(true);
        eng::EngineConfig cfg;
        cfg.headless = true;
        ASSERT_TRUE(eng::engine().init(cfg));
    }

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("mf_screens_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        eng::engine().setTimeScale(1);
        eng::engine().setScreenSize(750, 1334);
        eng::rng().seed(7);
        // A fresh bridge (no stored video callbacks, the interstitial clock of start-up)
        // and facade, as after a launch.
        if (NativeBridge* b = NativeBridge::Instance()) eng::destroy(b->gameObject());
        miniManage::onOS = true;
        miniManage::bannerPage = 0;
        miniManage::videoSuccessCallback = miniManage::videoFailCallback =
            miniManage::videoErrorCallback = nullptr;
        commonData::m_gameData.reset();
        commonFun::m_audioManage.reset();
        eng::engine().runFrame();
    }
    void TearDown() override {
        eng::engine().setTimeScale(1);
        eng::engine().setScreenSize(750, 1334);
        eng::prefs().close();
        std::filesystem::remove_all(dir_);
    }

    // Boots with `saved` as the stored record (none: a first start) and waits for the menu.
    void boot(const std::optional<gameData>& saved = std::nullopt, const std::string& lang = "en") {
        eng::prefs().open(dir_.string());
        if (saved) eng::prefs().setString("gameData", saved->toJson());
        GameOptions o;
        o.lang = lang;
        o.langGiven = true;
        o.host = "record";
        o.dataDir = dir_.string();
        installGame(o);
        ASSERT_TRUE(runUntil([] { return menuManage::instance.get() != nullptr; }, 900));
        run(2);
        host()->clearCalls();
    }
    // The menu's start button, then frames until the HUD has started.
    void startMatch() {
        press("menuManage.onStartClick");
        ASSERT_TRUE(runUntil([] { return mainManage::instance.get() != nullptr; }, 120));
        run(2);
    }
    void bootAndStart(const std::optional<gameData>& saved = std::nullopt,
                      const std::string& lang = "en") {
        boot(saved, lang);
        startMatch();
    }

    static eng::Button* button(const std::string& handler) {
        auto buttons = eng::UiSystem::buttonsBoundTo(handler);
        return buttons.empty() ? nullptr : buttons[0];
    }
    static void press(const std::string& handler) {
        eng::Button* b = button(handler);
        ASSERT_NE(b, nullptr) << "no live button bound to " << handler;
        b->click();
    }
    static void run(int frames) {
        for (int i = 0; i < frames; ++i) eng::engine().runFrame();
    }
    static void runSeconds(double s) { run(int(std::lround(s * 60))); }
    static bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            eng::engine().runFrame();
        }
        return done();
    }
    static bool runUntilLoaded(const std::string& scene, int maxFrames = 120) {
        return runUntil([&] { return loaded(scene); }, maxFrames);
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

    static gameManage& gm() { return *gameManage::instance.get(); }
    static gameData& live() { return *commonData::m_gameData; }
    static gameData stored() { return readGameData(eng::prefs().getString("gameData")).record; }
    static RecordHost* host() {
        return dynamic_cast<RecordHost*>(eng::engine().android().currentActivity());
    }
    static bool loaded(const std::string& name) {
        return eng::engine().scenes().getScene(name) != nullptr;
    }
    static bool hudShown() {
        mainManage* hud = mainManage::instance.get();
        return hud && hud->gameObject()->activeInHierarchy();
    }
    static float timeScale() { return eng::engine().time().timeScale; }
    static int hostCalls(const std::string& method) {
        auto& calls = host()->calls();
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const HostCall& c) { return c.method == method; }));
    }
    // How many analytics events of this name, page and type went to the host.
    static int posted(const std::string& eventName, const std::string& page,
                      const std::string& type) {
        const std::string params = FlurryParams(page, type).toJson();
        int n = 0;
        for (const HostCall& c : host()->calls())
            if (c.method == "postFlurry" && c.args.size() >= 2 &&
                eng::hostArgToString(c.args[0]) == eventName &&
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

    std::filesystem::path dir_;
};

}  // namespace mf::screens_testing
