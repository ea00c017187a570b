// The real game booted headless in a scratch data dir, with the record host, for the
// tests of the boot, the menu, the wallet, the sound, the toast and the share screen.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace mf::testing_boot {

class GameTest : public game_testing::GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(eng::prefs().open(dir_.string()));
        eng::engine().scenes().loadFrames = 3;
        // Nothing of the previous test may start or count itself in from here on.
        eng::engine().scenes().registerScene("bootTestEmpty", [](eng::Scene&) {});
        eng::engine().scenes().loadScene("bootTestEmpty");
        freshLaunch();
    }

    void TearDown() override {
        eng::engine().scenes().loadFrames = 3;
        uninstallGame();
        GameFixture::TearDown();
    }

    // Installs the game with the record host answering in `lang`; the loading screen is up.
    void install(const std::string& lang = "en", const std::string& host = "record") {
        installGame(options(lang, host));
    }
    // Installs and runs until the start scene is in; returns the frames that took. The boot
    // tests time the start scene itself, not the menu it brings. (GameFixture::boot, with
    // a stored record and up to the menu, is the other way in.)
    int bootToStartScene(const std::string& lang = "en", const std::string& host = "record") {
        install(lang, host);
        int n = 0;
        while (!loaded("startScene") && n < 1000) {
            eng::engine().runFrame();
            ++n;
        }
        run(2);  // the start scene's screens have started
        clearLogs();
        return n;
    }

    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // The stored record as written, for the keys a reader would not show.
    static std::string storedText() {
        return eng::prefs().getString(commonData::kStoreKey, "<absent>");
    }
};

}  // namespace mf::testing_boot
