// The real game booted headless in a scratch data dir, with the record host, for the
// tests of the boot, the menu, the wallet, the sound, the toast and the share screen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/common_data.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "host/record_host.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "scenes/game.h"
#include "screens/common_fun.h"

namespace mf::testing_boot {

namespace fs = std::filesystem;

class GameTest : public testing::Test {
public:
    static void SetUpTestSuite() {
        eng::setLogQuiet(true);
        eng::EngineConfig cfg;
        cfg.headless = true;
        ASSERT_TRUE(eng::engine().init(cfg));
    }

    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("boot_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(eng::prefs().open(dir_.string()));
        eng::engine().setTimeScale(1);
        eng::engine().setScreenSize(750, 1334);
        eng::engine().scenes().loadFrames = 3;
        // Nothing of the previous test may start or count itself in from here on.
        eng::engine().scenes().registerScene("bootTestEmpty", [](eng::Scene&) {});
        eng::engine().scenes().loadScene("bootTestEmpty");
        // A fresh bridge: no video callbacks and the interstitial clock of start-up.
        if (NativeBridge* b = NativeBridge::Instance()) eng::destroy(b->gameObject());
        miniManage::onOS = true;
        miniManage::onDebug = false;
        miniManage::bannerPage = 0;
        miniManage::toastHook = nullptr;
        miniManage::videoSuccessCallback = miniManage::videoFailCallback =
            miniManage::videoErrorCallback = nullptr;
        commonData::m_gameData.reset();
        commonFun::m_audioManage.reset();
        eng::engine().runFrame();
        eng::engine().audio().takePlayed();
    }

    void TearDown() override {
        eng::engine().setTimeScale(1);
        eng::engine().setScreenSize(750, 1334);
        eng::engine().scenes().loadFrames = 3;
        uninstallGame();
        eng::prefs().close();
        fs::remove_all(dir_);
    }

    // Installs the game with the record host answering in `lang`; the loading screen is up.
    void install(const std::string& lang = "en", const std::string& host = "record") {
        GameOptions o;
        o.lang = lang;
        o.langGiven = true;
        o.host = host;
        o.dataDir = dir_.string();
        installGame(o);
    }
    // Installs and runs until the start scene is in; returns the frames that took.
    int boot(const std::string& lang = "en", const std::string& host = "record") {
        install(lang, host);
        int n = 0;
        while (!loaded("startScene") && n < 1000) {
            eng::engine().runFrame();
            ++n;
        }
        frames(2);  // the start scene's screens have started
        if (RecordHost* h = host_()) h->clearCalls();
        eng::engine().audio().takePlayed();
        return n;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::engine().runFrame();
    }
    static void seconds(double s) { frames(int(s * 60 + 0.5)); }
    static bool loaded(const std::string& scene) {
        return eng::engine().scenes().getScene(scene) != nullptr;
    }
    static eng::Button* button(const std::string& handler) {
        auto b = eng::UiSystem::buttonsBoundTo(handler);
        return b.empty() ? nullptr : b.front();
    }
    static void press(const std::string& handler) {
        eng::Button* b = button(handler);
        ASSERT_NE(b, nullptr) << "no live button bound to " << handler;
        b->click();
    }
    static RecordHost* host_() {
        return dynamic_cast<RecordHost*>(eng::engine().android().currentActivity());
    }
    // The record host's calls of one method, oldest first.
    static std::vector<HostCall> calls(const std::string& method) {
        std::vector<HostCall> out;
        if (RecordHost* h = host_())
            for (const HostCall& c : h->calls())
                if (c.method == method) out.push_back(c);
        return out;
    }
    static std::vector<std::string> played() { return eng::engine().audio().takePlayed(); }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    static std::string stored() {
        return eng::prefs().getString(commonData::kStoreKey, "<absent>");
    }

    fs::path dir_;
};

}  // namespace mf::testing_boot
