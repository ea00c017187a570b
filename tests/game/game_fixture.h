// The real game booted headless on the record host, in a scratch data dir of the test's
// own: what every test of the booted game shares. Suites add their own set-up and helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/common_data.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "host/record_host.h"
#include "match/game_manage.h"
#include "platform/common_fun.h"
#include "platform/game_context.h"
#include "platform/mini_manage.h"
#include "platform/native_bridge.h"
#include "scenes/game.h"
#include "screens/main_manage.h"
#include "screens/menu_manage.h"
#include "tests/headless_test.h"

namespace mf::game_testing {

class GameFixture : public mf_test::HeadlessTest {
public:
    // --- launching -------------------------------------------------------------------------

    // A context of the test's own (a fresh bridge, ads relay and sound player) and no
    // record, as right after a launch: a previous test run in the same process must not
    // leak into this one.
    void freshLaunch() {
        context_ = makeGameContext();
        commonData::setRecord(std::nullopt);
        eng::engine().runFrame();
        eng::engine().audio().takePlayed();
    }
    static void useRecordHost(const std::string& lang) {
        eng::engine().android().setActivity(std::make_unique<RecordHost>(lang));
    }
    // The game on `host` answering in `lang`, saving into the scratch dir.
    GameOptions options(const std::string& lang = "en", const std::string& host = "record") const {
        GameOptions o;
        o.lang = lang;
        o.langGiven = true;
        o.host = host;
        o.ads = ads_;
        o.dataDir = dir_.string();
        return o;
    }
    std::string ads_ = GameOptions().ads;  // the desktop host's --ads
    // Opens the scratch store with `saved` as the stored record (none: a first start).
    void openData(const std::optional<gameData>& saved = std::nullopt) {
        ASSERT_TRUE(eng::prefs().open(dir_.string()));
        if (saved) eng::prefs().setString("gameData", saved->toJson());
    }
    // Boots with `saved` as the stored record and waits for the menu; the host's calls and
    // the play log start empty there.
    void boot(const std::optional<gameData>& saved = std::nullopt, const std::string& lang = "en") {
        useRecordHost(lang);
        openData(saved);
        installGame(options(lang));
        ASSERT_TRUE(runUntil([] { return menuManage::instance.get() != nullptr; }, 900));
        run(2);  // the start scene's first activation
        clearLogs();
    }
    // Ends a run, so that a test may boot again with another record.
    void closeRun() {
        eng::prefs().close();
        std::filesystem::remove_all(dir_);
    }
    // The menu's start button, then frames until the HUD has started.
    static void startMatch() {
        press("menuManage.onStartClick");
        waitForHud();
    }
    static void waitForHud() {
        ASSERT_TRUE(runUntil([] { return mainManage::instance.get() != nullptr; }, 120));
        run(2);
    }
    static void clearLogs() {
        if (RecordHost* h = host()) h->clearCalls();
        eng::engine().audio().takePlayed();
    }

    // --- frames ----------------------------------------------------------------------------

    static bool runUntilLoaded(const std::string& scene, int maxFrames = 120) {
        return runUntil([&] { return loaded(scene); }, maxFrames);
    }

    // --- buttons ---------------------------------------------------------------------------

    // The `index`th live button bound to "CLASS.handler", or null.
    static eng::Button* button(const std::string& handler, size_t index = 0) {
        auto buttons = eng::UiSystem::buttonsBoundTo(handler);
        return index < buttons.size() ? buttons[index] : nullptr;
    }
    static void press(const std::string& handler, size_t index = 0) {
        eng::Button* b = button(handler, index);
        ASSERT_NE(b, nullptr) << "no live button " << index << " bound to " << handler;
        b->click();
    }

    // --- the host and the sound ------------------------------------------------------------

    static RecordHost* host() {
        return dynamic_cast<RecordHost*>(eng::engine().android().currentActivity());
    }
    // The record host's calls of one method, oldest first.
    static std::vector<HostCall> calls(const std::string& method) {
        std::vector<HostCall> out;
        if (RecordHost* h = host())
            for (const HostCall& c : h->calls())
                if (c.method == method) out.push_back(c);
        return out;
    }
    static int hostCalls(const std::string& method) { return int(calls(method).size()); }
    // How many analytics events of this name went to the host for `page`, whatever the type.
    static int postedFor(const std::string& eventName, const std::string& page) {
        int n = 0;
        for (const HostCall& c : calls("postFlurry"))
            if (c.args.size() >= 2 && eng::hostArgToString(c.args[0]) == eventName &&
                eng::hostArgToString(c.args[1]).find("\"page\":\"" + page + "\"") !=
                    std::string::npos)
                ++n;
        return n;
    }
    // The clips played since the last look.
    static std::vector<std::string> played() { return eng::engine().audio().takePlayed(); }
    static int played(const std::vector<std::string>& clips, const std::string& name) {
        return int(std::count(clips.begin(), clips.end(), name));
    }

    // --- game state ------------------------------------------------------------------------

    // A scene that is in and not on its way out.
    static bool loaded(const std::string& scene) {
        return eng::engine().scenes().getScene(scene) != nullptr;
    }
    // A scene the manager still lists, which includes one being unloaded.
    static bool sceneLoaded(const std::string& scene) {
        auto names = eng::engine().scenes().loadedSceneNames();
        return std::find(names.begin(), names.end(), scene) != names.end();
    }
    static gameManage& gm() { return *gameManage::instance.get(); }
    static gameData& live() { return commonData::changeUnsaved(); }
    static gameData stored() { return readGameData(eng::prefs().getString("gameData")).record; }
    static bool hudShown() {
        mainManage* hud = mainManage::instance.get();
        return hud && hud->object()->activeInTree();
    }

protected:
    void SetUp() override {
        // Named after the test and the process, so parallel runs never share a dir.
        const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("mf_" + std::string(t->test_suite_name()) + "_" + std::to_string(getpid()) + "_" +
                t->name());
        std::filesystem::remove_all(dir_);
        eng::engine().setTimeScale(1);
        eng::engine().setScreenSize(750, 1334);
    }
    void TearDown() override {
        eng::engine().setTimeScale(1);
        eng::engine().setScreenSize(750, 1334);
        closeRun();
    }

    std::filesystem::path dir_;
    std::unique_ptr<gameContext> context_;
};

}  // namespace mf::game_testing
