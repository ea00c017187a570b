/*
 * Boots the game to its start scene, presses buttons by handler name and checks what follows in
 * the screens, the stored record, the banner page count and the calls the host recorded. Tests
 * that need the settings go through openSettings, which presses the menu's button and hands back
 * the screen once its frames have run. played() is read once and dropped before a press, so that a
 * later read holds just the sounds of that press. Several checks come before any frame runs, which
 * pins down what a handler does at once and what waits for a scene to load.
 */
#include <nlohmann/json.hpp>
#include <set>

#include "boot_fixture.h"
#include "economy/my_gold_manage.h"
#include "engine/audio_source.h"
#include "match/game_manage.h"
#include "scenes/art/art.h"
#include "scenes/art/menu_art.h"
#include "screens/language_manage.h"
#include "screens/menu_manage.h"
#include "screens/set_manage.h"

namespace mf::testing_boot {
namespace {

using MenuTest = GameTest;

// A menu that exists but is hidden counts as not active, as does one whose instance is gone, so
// callers need no null check.
bool menuActive() {
    menuManage* m = menuManage::instance.get();
    return m && m->object()->activeInTree();
}

// Reads the picture from the image on the button's own object. A missing button gives null, which
// fails the comparison instead of crashing the test.
eng::SpritePtr switchSprite(const eng::Ref<eng::Button>& b) {
    return b ? b->object()->get<eng::UiImage>()->sprite : nullptr;
}

// False also when there is no game manager or music source, so a test that expects silence first
// asserts that the music was playing.
bool musicPlaying() {
    gameManage* g = gameManage::instance.get();
    return g && g->bgmAudio && g->bgmAudio->isPlaying();
}

// Parses the stored text, not the record in memory, so a setting that was changed but not saved
// shows up as a mismatch.
nlohmann::json storedRecord() {
    return nlohmann::json::parse(GameTest::storedText());
}

// Opens the settings over the menu and lets them start.
setManage* openSettings() {
    // The settings may still be missing after these five frames; the result is then null, so
    // callers assert on it before using it.
    GameTest::press("menuManage.onSetClick");
    GameTest::run(5);
    return setManage::instance.get();
}

TEST_F(MenuTest, SettingsOverTheMenuCountTwoBannerPagesAndLeaveOneOnClosing) {
    bootToStartScene();
    ASSERT_TRUE(menuActive());
    EXPECT_EQ(miniManage::relay().bannerPage, 1);

    eng::LogCapture log;
    setManage* set = openSettings();
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(log.contains("onSetClick"));
    EXPECT_TRUE(menuActive());  // the menu stays under the settings
    EXPECT_EQ(miniManage::relay().bannerPage, 2);
    EXPECT_TRUE(contains(played(), "button"));

    press("setManage.onCloseClick");
    // The page is given back by the press itself; the scene and the instance are only expected to
    // be gone after the next frame.
    EXPECT_EQ(miniManage::relay().bannerPage, 1);
    run(1);
    EXPECT_FALSE(loaded("setScene"));
    EXPECT_EQ(setManage::instance.get(), nullptr);
    // Neither shown again nor hidden: a page stayed counted throughout.
    EXPECT_EQ(calls("showBannerAd").size(), 0u);
}

TEST_F(MenuTest, StoreHidesTheMenuAndShowMyselfBringsItBackWithTheWallet) {
    bootToStartScene();
    press("menuManage.onStoreClick");
    EXPECT_FALSE(menuActive());
    EXPECT_EQ(miniManage::relay().bannerPage, 0);
    auto banners = calls("showBannerAd");
    ASSERT_FALSE(banners.empty());
    EXPECT_EQ(banners.back().args, std::vector<eng::HostArg>{false});
    run(5);
    EXPECT_TRUE(loaded("storeScene"));

    // The wallet is hidden first, so that finding it active below proves showMyself turned it on.
    myGoldManage::instance->hideMyself();
    menuManage::instance->showMyself();
    EXPECT_TRUE(menuActive());
    EXPECT_TRUE(myGoldManage::instance->object()->activeSelf());
    // A lower bound, because the store has not been closed at this point.
    EXPECT_GE(miniManage::relay().bannerPage, 1);
}

// Both start buttons hide the menu (and its banner page) and start the match mode.
TEST_F(MenuTest, StartButtonsHideTheMenuAndStartTheirMode) {
    struct Case {
        const char* handler;
        const char* log;
        const char* mode;
    };
    for (const Case& c : {Case{"menuManage.onStartClick", "onStartClick", "normal"},
                          Case{"menuManage.onDragonClick", "onDragonClick", "dragon"}}) {
        SCOPED_TRACE(c.handler);
        // Each mode needs a boot of its own, as the previous pass ended inside a match.
        bootToStartScene();
        eng::LogCapture log;
        press(c.handler);
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_FALSE(menuActive());
        EXPECT_EQ(miniManage::relay().bannerPage, 0);
        ASSERT_NE(gameManage::instance.get(), nullptr);
        // The mode is already set when the press returns, before mainScene has loaded.
        EXPECT_EQ(gameManage::instance->match().modelName(), c.mode);
        run(5);
        EXPECT_TRUE(loaded("mainScene"));
    }
}

TEST_F(MenuTest, SoundOffIsSilentAndStopsTheMusicSoundOnPlaysBoth) {
    bootToStartScene();
    setManage* set = openSettings();
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(musicPlaying());
    // Drops the click of opening the settings, which would otherwise be taken for the click of the
    // sound switch.
    played();

    press("setManage.onSoundClick");
    EXPECT_FALSE(commonData::record().sound);
    EXPECT_FALSE(storedRecord()["sound"]);
    EXPECT_FALSE(musicPlaying());
    // The setting changes before the click would sound, so switching off is silent and switching
    // on is heard.
    EXPECT_FALSE(contains(played(), "button"));
    // Index 1 is the English picture, so this relies on the fixture booting in English when no
    // language is given.
    EXPECT_EQ(switchSprite(set->soundSwitch), set->offSprites[1]);

    press("setManage.onSoundClick");
    EXPECT_TRUE(commonData::record().sound);
    EXPECT_TRUE(storedRecord()["sound"]);
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(contains(played(), "button"));
    EXPECT_EQ(switchSprite(set->soundSwitch), set->onSprites[1]);
}

TEST_F(MenuTest, VibrationOnGivesOneLongSampleOffGivesNone) {
    bootToStartScene();
    setManage* set = openSettings();
    ASSERT_NE(set, nullptr);
    played();
    // Leaves an empty call list, so the counts below belong to the switch alone.
    host()->clearCalls();

    press("setManage.onVibrateClick");  // on -> off
    EXPECT_FALSE(commonData::record().vibrate);
    EXPECT_FALSE(storedRecord()["vibrate"]);
    EXPECT_TRUE(calls("Vibrate").empty());
    EXPECT_TRUE(contains(played(), "button"));
    EXPECT_EQ(switchSprite(set->vibrateSwitch), set->offSprites[1]);

    press("setManage.onVibrateClick");  // off -> on
    auto vib = calls("Vibrate");
    // Only the change from off to on gives a sample; its single argument, true, asks for the long
    // one.
    ASSERT_EQ(vib.size(), 1u);
    EXPECT_EQ(vib[0].args, std::vector<eng::HostArg>{true});
    EXPECT_TRUE(storedRecord()["vibrate"]);
    EXPECT_EQ(switchSprite(set->vibrateSwitch), set->onSprites[1]);

    // With sound off the switch still works, silently.
    commonData::changeUnsaved().sound = false;
    // Drops the clicks of the two earlier presses, which were made with sound on.
    played();
    press("setManage.onVibrateClick");
    EXPECT_FALSE(contains(played(), "button"));
}

// English devices get index 1 of every two-picture array, any other language index 0.
TEST_F(MenuTest, PicturesFollowTheDeviceLanguage) {
    struct Case {
        const char* lang;
        size_t index;
    };
    for (const Case& c : {Case{"en", 1}, Case{"en-US", 1}, Case{"zh", 0}, Case{"fr", 0}}) {
        SCOPED_TRACE(c.lang);
        // The previous pass left the sound switched off in the stored record, so without this the
        // next boot would show the off picture.
        eng::prefs().deleteAll();  // every device starts with sound on
        bootToStartScene(c.lang);
        EXPECT_EQ(LanguageManage::languageIndex(), int(c.index));
        // The menu's logo.
        std::vector<LanguageManage*> images;
        menuManage::instance->object()->collectInTree(images);
        ASSERT_FALSE(images.empty());
        for (LanguageManage* lm : images) {
            EXPECT_EQ(lm->image->sprite, lm->sprites[c.index]);
            // An image with paint gets only the picture it shows. For "en" the index is 1, so slot
            // 1 - 1 = 0 must be empty.
            if (lm->paint) {
                EXPECT_FALSE(lm->sprites[1 - c.index]) << "painted though not shown";
            }
            EXPECT_EQ(lm->image->object()->get<eng::UiRect>()->rectSize.x,
                      float(lm->sprites[c.index]->image.width));
        }
        // The switches, on and then off.
        setManage* set = openSettings();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(switchSprite(set->soundSwitch), set->onSprites[c.index]);
        EXPECT_EQ(switchSprite(set->vibrateSwitch), set->onSprites[c.index]);
        press("setManage.onSoundClick");
        EXPECT_EQ(switchSprite(set->soundSwitch), set->offSprites[c.index]);
        press("setManage.onCloseClick");
        run(1);
    }
}

// The switch pictures are four different pictures, each with its words.
TEST_F(MenuTest, SwitchPicturesAreDistinctPerStateAndLanguage) {
    // Holds addresses, so two names that led to one shared picture would leave fewer than four
    // entries.
    std::set<const eng::Sprite*> seen;
    for (bool on : {true, false})
        for (bool en : {false, true}) {
            eng::SpritePtr s = art::get(art::switchSpriteName(on, en));
            ASSERT_NE(s, nullptr);
            EXPECT_FALSE(s->image.empty());
            seen.insert(s.get());
        }
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace mf::testing_boot
